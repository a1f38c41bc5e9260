/*
 * Ties a collider's life to its physics world: enabling registers it, disabling unregisters it,
 * and setters report changes while it is registered. Shape questions are answered from the
 * object's current transform, while casts are passed on to the world.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/PhysicsWorld2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// The derived part is already gone here, so LocalShape, pure in this class, must not be called on
// the way through either notice.
Collider2D::~Collider2D()
{
    // Normally OnDisable has already left the world and OnDestroy let go of the slot kept for
    // it; this covers a collider freed without them.
    if (m_World != nullptr) m_World->ColliderDestroyed(*this);
    if (m_LastWorld != nullptr) m_LastWorld->ColliderFreed(*this);
}

void Collider2D::SetOffset(Vec2 offset)
{
    m_Offset = offset;
    ShapeChanged();
}

void Collider2D::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    ShapeChanged();
}

void Collider2D::SetStatic(bool isStatic)
{
    m_Static = isStatic;
    ShapeChanged();
}

void Collider2D::ShapeChanged()
{
    // Outside a world the new value is simply kept.
    if (m_World != nullptr) m_World->ColliderChanged(*this);
}

Shape2D Collider2D::WorldShape() const { return ComputeShape(GetTransform().WorldMatrix()); }

bool Collider2D::PlacedObject(Vec3& position, int& layer) const
{
    return m_World != nullptr && m_World->PlacedObject(*this, position, layer);
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const { return WorldShape().Contains(worldPoint); }

int Collider2D::Cast(Vec2 direction, float distance, const ContactFilter2D& filter, std::span<RaycastHit2D> results) const
{
    // A collider that is not registered can still cast, through the world found in its scene.
    PhysicsWorld2D* world = m_World != nullptr ? m_World : GetScene().GetSystem<PhysicsWorld2D>();
    return world != nullptr ? world->Cast(*this, direction, distance, filter, results) : 0;
}

int Collider2D::Cast(
    const Shape2D& placed, Vec2 direction, float distance, const ContactFilter2D& filter, std::span<RaycastHit2D> results) const
{
    PhysicsWorld2D* world = m_World != nullptr ? m_World : GetScene().GetSystem<PhysicsWorld2D>();
    return world != nullptr ? world->Cast(*this, placed, direction, distance, filter, results) : 0;
}

void Collider2D::Reflect(FieldVisitor& v)
{
    v.Field("Offset", m_Offset);
    v.Field("IsTrigger", m_IsTrigger);
    v.Field("Static", m_Static);
    // Reported on every visit, since the visitor may have written any field. Subclasses visit
    // their own fields before calling this, so one report covers them too.
    ShapeChanged();
}

void Collider2D::OnEnable()
{
    // Keeps a collider that has already joined from registering twice.
    if (m_World != nullptr) return;
    if (PhysicsWorld2D* world = GetScene().GetSystem<PhysicsWorld2D>()) world->Register(*this);
}

void Collider2D::OnDisable()
{
    if (m_World != nullptr) m_World->Unregister(*this);
}

void Collider2D::OnDestroy()
{
    if (m_LastWorld != nullptr) m_LastWorld->ColliderDestroyed(*this);
}

} // namespace engine
