/*
 * Supplies the box's local shape and reports size changes to the world.
 */
#include "engine/physics/BoxCollider2D.h"

REFRACT_REGISTER_COMPONENT(engine::BoxCollider2D)

namespace engine {

void BoxCollider2D::SetSize(Vec2 size)
{
    m_Size = size;
    ShapeChanged();
}

LocalShape2D BoxCollider2D::LocalShape() const { return {Shape2D::Kind::Box, Offset(), m_Size}; }

void BoxCollider2D::Reflect(FieldVisitor& v)
{
    // Visited before the base call, which ends by reporting the change.
    v.Field("Size", m_Size);
    Collider2D::Reflect(v);
}

} // namespace engine
