/*
 * Forwards each query to whatever can answer it: sweeps go to the caster's own Cast, with both
 * overloads ending in a ContactFilter2D, and point tests go to the scene's PhysicsWorld2D.
 */
#include "engine/physics/Physics2D.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/scene/Scene.h"

namespace engine {

int Physics2D::ShapeCast(const Collider2D& caster, Vec2 direction, float distance, std::uint32_t layerMask,
    std::span<RaycastHit2D> results, bool includeTriggers)
{
    return caster.Cast(direction, distance, ContactFilter2D{layerMask, includeTriggers}, results);
}

int Physics2D::ShapeCast(
    const Collider2D& caster, Vec2 direction, float distance, const ContactFilter2D& filter, std::span<RaycastHit2D> results)
{
    return caster.Cast(direction, distance, filter, results);
}

Collider2D* Physics2D::OverlapPoint(Scene& scene, Vec2 point, std::uint32_t layerMask)
{
    // A scene without a physics world gives null, the same answer as a point no collider holds.
    PhysicsWorld2D* world = scene.GetSystem<PhysicsWorld2D>();
    return world != nullptr ? world->OverlapPoint(point, layerMask) : nullptr;
}

} // namespace engine
