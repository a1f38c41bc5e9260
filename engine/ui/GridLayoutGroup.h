// Children in cells of CellSize, filled row by row from the upper-left corner. ConstraintCount
// fixes the number of columns; 0 fits as many columns as the width holds (at least one).
#pragma once

#include "engine/core/Vec.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
    REFRACT_COMPONENT("engine.GridLayoutGroup")
public:
    Vec2 CellSize{100.0f, 100.0f};
    Vec2 Spacing{};
    int ConstraintCount = 0;

    void Arrange(RectTransform& self) override;
    void Reflect(FieldVisitor& v) override;
};

} // namespace engine
