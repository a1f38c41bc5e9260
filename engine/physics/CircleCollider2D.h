// A circle collider: a radius in the object's local units, scaled by the larger axis of the
// object's world scale.
#pragma once

#include "engine/physics/Collider2D.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class CircleCollider2D : public Collider2D {
    REFRACT_COMPONENT("engine.CircleCollider2D")
public:
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);

    LocalShape2D LocalShape() const override;
    void Reflect(FieldVisitor& v) override;

private:
    float m_Radius = 0.5f;
};

} // namespace engine
