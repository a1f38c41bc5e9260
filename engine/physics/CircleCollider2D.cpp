#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

REFRACT_REGISTER_COMPONENT(engine::CircleCollider2D)

namespace engine {

void CircleCollider2D::SetRadius(float radius)
{
    m_Radius = radius;
    ShapeChanged();
}

Shape2D CircleCollider2D::ComputeShape(const Affine2& world) const
{
    const Vec3 center = world.Apply(Vec3(Offset()));
    const float sx = std::sqrt(world.a * world.a + world.b * world.b);
    const float sy = std::sqrt(world.c * world.c + world.d * world.d);
    return Shape2D::Circle(center.XY(), std::fabs(m_Radius) * std::max(sx, sy));
}

void CircleCollider2D::Reflect(FieldVisitor& v)
{
    v.Field("Radius", m_Radius);
    Collider2D::Reflect(v);
}

} // namespace engine
