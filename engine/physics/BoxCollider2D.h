// A box collider: a size in the object's local units, scaled by the object's world scale and
// turned with its world rotation.
#pragma once

#include "engine/physics/Collider2D.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class BoxCollider2D : public Collider2D {
    REFRACT_COMPONENT("engine.BoxCollider2D")
public:
    Vec2 Size() const { return m_Size; }
    void SetSize(Vec2 size);

    LocalShape2D LocalShape() const override;
    void Reflect(FieldVisitor& v) override;

private:
    Vec2 m_Size{1, 1};
};

} // namespace engine
