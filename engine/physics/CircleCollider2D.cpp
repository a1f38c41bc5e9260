/*
 * Supplies the circle's local shape and reports radius changes to the world.
 */
#include "engine/physics/CircleCollider2D.h"

REFRACT_REGISTER_COMPONENT(engine::CircleCollider2D)

namespace engine {

void CircleCollider2D::SetRadius(float radius)
{
    m_Radius = radius;
    ShapeChanged();
}

// The radius goes in the first size value; the second stays zero.
LocalShape2D CircleCollider2D::LocalShape() const { return {Shape2D::Kind::Circle, Offset(), {m_Radius, 0.0f}}; }

void CircleCollider2D::Reflect(FieldVisitor& v)
{
    v.Field("Radius", m_Radius);
    Collider2D::Reflect(v);
}

} // namespace engine
