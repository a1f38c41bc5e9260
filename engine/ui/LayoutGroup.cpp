/*
 * Computes where a group's active children go and writes it into their RectTransforms. Arrange
 * reads the group's own rectangle, takes off the padding and gives each child a corner and size
 * through Place, with y measured downward from the top. Place only stores values: the children
 * move when RectTransform::ApplyWithParent, which calls Arrange, goes on to apply them.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

REFRACT_REGISTER_COMPONENT(engine::HorizontalLayoutGroup)
REFRACT_REGISTER_COMPONENT(engine::VerticalLayoutGroup)
REFRACT_REGISTER_COMPONENT(engine::GridLayoutGroup)

namespace engine {

namespace {
// Active children that have a layout rectangle, in sibling order.
template <class F>
void ForEachLaidOutChild(RectTransform& self, F&& f)
{
    for (Transform* child : self.GetTransform().Children()) {
        GameObject& object = child->GetGameObject();
        // Skipped children take up no slot, so the others close the gap.
        if (!object.ActiveSelf() || object.IsDestroying()) continue;
        if (RectTransform* rect = object.GetComponent<RectTransform>()) f(*rect);
    }
}
} // namespace

void LayoutGroup::Reflect(FieldVisitor& v)
{
    v.Field("PaddingLeft", PaddingLeft);
    v.Field("PaddingRight", PaddingRight);
    v.Field("PaddingTop", PaddingTop);
    v.Field("PaddingBottom", PaddingBottom);
}

void LayoutGroup::Place(RectTransform& child, float x, float y, float width, float height)
{
    const Vec2 pivot = child.Pivot();
    // Both anchors sit on the group's upper-left corner, so the size delta is the full size and
    // the position is the pivot's. With x 10, y 20, size 100 by 50 and pivot (0.5, 0.5) it is (60,
    // -45), which puts the top edge at -20.
    child.SetRaw({0, 1}, {0, 1}, pivot, {x + pivot.x * width, -(y + (1.0f - pivot.y) * height)}, {width, height});
}

void HorizontalOrVerticalLayoutGroup::Reflect(FieldVisitor& v)
{
    LayoutGroup::Reflect(v);
    v.Field("Spacing", Spacing);
    v.Field("ChildAlignment", ChildAlignment);
    v.Field("ChildControlWidth", ChildControlWidth);
    v.Field("ChildControlHeight", ChildControlHeight);
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self)
{
    const Rect rect = self.GetRect();
    const float innerW = rect.width - static_cast<float>(PaddingLeft + PaddingRight);
    const float innerH = rect.height - static_cast<float>(PaddingTop + PaddingBottom);
    // ChildAlignment 5 gives column 2 and row 1: right, middle.
    const int column = std::clamp(ChildAlignment, 0, 8) % 3;
    const int row = std::clamp(ChildAlignment, 0, 8) / 3;

    int count = 0;
    float total = 0.0f;
    // The count and total length must be known before the first child can be placed, hence two
    // passes.
    ForEachLaidOutChild(self, [&](RectTransform& child) {
        ++count;
        const Vec2 size = child.Size();
        total += m_Vertical ? size.y : size.x;
    });
    if (count == 0) return;
    const float spacingTotal = Spacing * static_cast<float>(count - 1);
    const bool controlAlong = m_Vertical ? ChildControlHeight : ChildControlWidth;
    // Three children in a length of 320 with spacing 10 get (320 - 20) / 3 = 100 each.
    const float shared = ((m_Vertical ? innerH : innerW) - spacingTotal) / static_cast<float>(count);
    if (controlAlong) total = shared * static_cast<float>(count);
    total += spacingTotal;

    // Row or column 0, 1 or 2 puts none, half or all of the free length before the first child.
    float along = m_Vertical ? PaddingTop + (innerH - total) * 0.5f * static_cast<float>(row)
                             : PaddingLeft + (innerW - total) * 0.5f * static_cast<float>(column);
    ForEachLaidOutChild(self, [&](RectTransform& child) {
        Vec2 size = child.Size();
        if (m_Vertical) {
            if (ChildControlHeight) size.y = shared;
            if (ChildControlWidth) size.x = innerW;
            const float x = PaddingLeft + (innerW - size.x) * 0.5f * static_cast<float>(column);
            Place(child, x, along, size.x, size.y);
            along += size.y + Spacing;
        } else {
            if (ChildControlWidth) size.x = shared;
            if (ChildControlHeight) size.y = innerH;
            const float y = PaddingTop + (innerH - size.y) * 0.5f * static_cast<float>(row);
            Place(child, along, y, size.x, size.y);
            along += size.x + Spacing;
        }
    });
}

void GridLayoutGroup::Reflect(FieldVisitor& v)
{
    LayoutGroup::Reflect(v);
    v.Field("CellSize", CellSize);
    v.Field("Spacing", Spacing);
    v.Field("ConstraintCount", ConstraintCount);
}

void GridLayoutGroup::Arrange(RectTransform& self)
{
    const Rect rect = self.GetRect();
    const float innerW = rect.width - static_cast<float>(PaddingLeft + PaddingRight);
    int columns = ConstraintCount;
    if (columns <= 0) {
        const float step = CellSize.x + Spacing.x;
        // A row of n cells has n - 1 gaps, so one spacing is added to the width: 320 with cells of
        // 100 and spacing 10 gives 330 / 110 = 3 columns, where 320 / 110 would give 2.
        columns = step > 0.0f ? static_cast<int>(std::floor((innerW + Spacing.x) / step)) : 1;
        columns = std::max(columns, 1);
    }
    int index = 0;
    ForEachLaidOutChild(self, [&](RectTransform& child) {
        // With 3 columns, index 4 lands in column 1 of row 1.
        const int col = index % columns;
        const int row = index / columns;
        ++index;
        Place(child, static_cast<float>(PaddingLeft) + static_cast<float>(col) * (CellSize.x + Spacing.x),
            static_cast<float>(PaddingTop) + static_cast<float>(row) * (CellSize.y + Spacing.y), CellSize.x, CellSize.y);
    });
}

} // namespace engine
