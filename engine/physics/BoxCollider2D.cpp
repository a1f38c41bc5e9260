#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/scene/Transform.h"

REFRACT_REGISTER_COMPONENT(engine::BoxCollider2D)

namespace engine {

void BoxCollider2D::SetSize(Vec2 size)
{
    m_Size = size;
    ShapeChanged();
}

Shape2D BoxCollider2D::ComputeShape(const Affine2& world) const
{
    const Vec3 center = world.Apply(Vec3(Offset()));
    const Vec2 col0{world.a, world.b};
    const Vec2 col1{world.c, world.d};
    const float len0 = col0.Length();
    const Vec2 axisX = len0 > 1e-12f ? col0 / len0 : Vec2{1, 0};
    const Vec2 axisY{-axisX.y, axisX.x};
    // With a sheared parent the box keeps its x edge and takes the height square to it.
    const Vec2 half{std::fabs(m_Size.x) * 0.5f * len0, std::fabs(m_Size.y) * 0.5f * std::fabs(Vec2::Dot(col1, axisY))};
    return Shape2D::Box(center.XY(), half, axisX);
}

void BoxCollider2D::Reflect(FieldVisitor& v)
{
    v.Field("Size", m_Size);
    Collider2D::Reflect(v);
}

} // namespace engine
