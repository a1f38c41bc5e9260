// Base of the layout groups: a component that places the active children (those with a
// RectTransform) of its object every time the object's rectangle is applied. Children are
// anchored at the upper-left corner of the group's rectangle; padding is in local units.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Component {
public:
    int PaddingLeft = 0;
    int PaddingRight = 0;
    int PaddingTop = 0;
    int PaddingBottom = 0;

    // Sets the anchors, positions and (where the group controls them) sizes of the children.
    virtual void Arrange(RectTransform& self) = 0;

    void Reflect(FieldVisitor& v) override;

protected:
    // Places a child's rectangle with its upper-left corner at (x, -y) from the group's
    // upper-left corner.
    static void Place(RectTransform& child, float x, float y, float width, float height);
};

} // namespace engine
