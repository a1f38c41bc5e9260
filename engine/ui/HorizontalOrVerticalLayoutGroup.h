// A row or column of children: each keeps its own width and height unless the group controls
// that axis (then it fills the group's inner size across the row or column, or shares the
// length along it evenly). ChildAlignment picks where the row sits in the free space:
// 0 upper-left, 1 upper-centre, 2 upper-right, 3 middle-left ... 8 lower-right.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing = 0.0f;
    int ChildAlignment = 0;
    bool ChildControlWidth = false;
    bool ChildControlHeight = false;

    void Arrange(RectTransform& self) override;
    void Reflect(FieldVisitor& v) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_Vertical(vertical) {}

private:
    bool m_Vertical;
};

} // namespace engine
