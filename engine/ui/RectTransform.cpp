/*
 * Turns anchors, pivot, position and size delta into a rectangle and keeps the Transform's local
 * position in step with it. Apply works downward: it places this object, lets its layout group
 * write the children's values, then applies each child. GetRect works upward, computing from the
 * parents' rectangles on every call, so no rectangle is cached. Screen conversions go through the
 * scene's UISystem.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UISystem.h"

REFRACT_REGISTER_COMPONENT(engine::RectTransform)

namespace engine {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
} // namespace

void RectTransform::Reflect(FieldVisitor& v)
{
    v.Field("AnchorMin", m_AnchorMin);
    v.Field("AnchorMax", m_AnchorMax);
    v.Field("Pivot", m_Pivot);
    v.Field("AnchoredPosition", m_AnchoredPosition);
    v.Field("SizeDelta", m_SizeDelta);
}

void RectTransform::SetAnchorMin(Vec2 v)
{
    m_AnchorMin = v;
    Apply();
}
void RectTransform::SetAnchorMax(Vec2 v)
{
    m_AnchorMax = v;
    Apply();
}
void RectTransform::SetPivot(Vec2 v)
{
    m_Pivot = v;
    Apply();
}
void RectTransform::SetAnchoredPosition(Vec2 v)
{
    // The rectangle, and so the children and a layout group's arrangement of them, does not
    // depend on the anchored position: moving the object is all there is to do (floating
    // texts and dragged items move this way every frame).
    m_AnchoredPosition = v;
    const RectTransform* parent = ParentRect();
    PlaceIn(parent != nullptr ? parent->GetRect() : Rect{});
}
void RectTransform::SetSizeDelta(Vec2 v)
{
    m_SizeDelta = v;
    Apply();
}

void RectTransform::Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta)
{
    SetRaw(anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
    Apply();
}

void RectTransform::SetRaw(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta)
{
    // Until the object is applied, GetRect already gives the new rectangle while the Transform
    // still has the old position.
    m_AnchorMin = anchorMin;
    m_AnchorMax = anchorMax;
    m_Pivot = pivot;
    m_AnchoredPosition = anchoredPosition;
    m_SizeDelta = sizeDelta;
}

void RectTransform::Stretch() { Set({0, 0}, {1, 1}, m_Pivot, {0, 0}, {0, 0}); }

void RectTransform::SetSize(Vec2 size)
{
    const RectTransform* parent = ParentRect();
    const Rect parentRect = parent != nullptr ? parent->GetRect() : Rect{};
    // The anchors already give this part of the size and the delta makes up the rest: in a parent
    // 400 wide with anchors 0 to 1, a width of 300 needs a delta of -100.
    const Vec2 anchorSpan = Mul(parentRect.Max() - parentRect.Min(), m_AnchorMax - m_AnchorMin);
    SetSizeDelta(size - anchorSpan);
}

RectTransform* RectTransform::ParentRect() const
{
    const Transform* parent = GetTransform().Parent();
    return parent != nullptr ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ComputeRect(const Rect& parentRect, Vec2& pivotInParent) const
{
    // Along x, take a parent from -200 to 200, anchors 0.25 and 0.75, pivot 0.5 and delta 20. The
    // anchors lie at -100 and 100, the width is 220, the pivot goes to 0 plus the anchored
    // position, and the local rectangle starts at -110.
    const Vec2 parentSize = parentRect.Max() - parentRect.Min();
    const Vec2 anchorMin = parentRect.Min() + Mul(parentSize, m_AnchorMin);
    const Vec2 anchorMax = parentRect.Min() + Mul(parentSize, m_AnchorMax);
    const Vec2 size = (anchorMax - anchorMin) + m_SizeDelta;
    pivotInParent = anchorMin + Mul(anchorMax - anchorMin, m_Pivot) + m_AnchoredPosition;
    return Rect{-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::GetRect() const
{
    const RectTransform* parent = ParentRect();
    const Rect parentRect = parent != nullptr ? parent->GetRect() : Rect{};
    Vec2 pivot;
    return ComputeRect(parentRect, pivot);
}

void RectTransform::Apply()
{
    const RectTransform* parent = ParentRect();
    ApplyWithParent(parent != nullptr ? parent->GetRect() : Rect{});
}

Rect RectTransform::PlaceIn(const Rect& parentRect)
{
    Vec2 pivot;
    const Rect own = ComputeRect(parentRect, pivot);
    Transform& transform = GetTransform();
    const Vec3 old = transform.LocalPosition();
    // The rectangle does not decide depth, so z is kept; an object already in place is not written
    // to.
    if (old.x != pivot.x || old.y != pivot.y) transform.SetLocalPosition({pivot.x, pivot.y, old.z});
    return own;
}

void RectTransform::ApplyWithParent(const Rect& parentRect)
{
    const Rect own = PlaceIn(parentRect);
    Transform& transform = GetTransform();
    // Arrange only stores raw values in the children, so it has to run before the loop below,
    // which puts them in place. With a disabled group the children's current values stay in force.
    if (LayoutGroup* group = GetGameObject().GetComponent<LayoutGroup>(); group != nullptr && group->Enabled())
        group->Arrange(*this);
    // Inactive children are placed too; a child without a RectTransform ends the descent on its
    // branch.
    for (Transform* child : transform.Children())
        if (RectTransform* rect = child->GetGameObject().GetComponent<RectTransform>()) rect->ApplyWithParent(own);
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const
{
    const Rect r = GetRect();
    const Transform& t = GetTransform();
    out[0] = t.TransformPoint({r.x, r.y, 0});
    out[1] = t.TransformPoint({r.x, r.y + r.height, 0});
    out[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = t.TransformPoint({r.x + r.width, r.y, 0});
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& localPoint) const
{
    const UISystem* ui = GetScene().GetSystem<UISystem>();
    if (ui == nullptr) return false;
    const Affine2& m = GetTransform().WorldMatrix();
    const float det = m.a * m.d - m.b * m.c;
    // A determinant this close to zero means a flattened object with no usable inverse; localPoint
    // is then left untouched.
    if (std::fabs(det) < 1e-12f) return false;
    const Vec2 world = ui->ScreenToWorld(screenPoint);
    localPoint = GetTransform().InverseWorldMatrix().Apply({world.x, world.y, 0}).XY();
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const
{
    Vec2 local;
    // The test runs in local space, so rotation and scale are taken into account.
    return ScreenPointToLocalPoint(screenPoint, local) && GetRect().Contains(local);
}

Vec2 RectTransform::LocalPointToScreenPoint(Vec2 localPoint) const
{
    const Vec2 world = GetTransform().TransformPoint({localPoint.x, localPoint.y, 0}).XY();
    const UISystem* ui = GetScene().GetSystem<UISystem>();
    // Without a UI system the world point is returned unconverted.
    return ui != nullptr ? ui->WorldToScreen(world) : world;
}

} // namespace engine
