// Conveniences for game code: queries that find the world through a collider or the scene.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/Vec.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/scene/Layers.h"

namespace engine {

class Collider2D;
class Scene;

class Physics2D {
public:
    // Sweeps `caster` (as placed now) along `direction` over `distance` against the colliders
    // on `layerMask`; see PhysicsWorld2D::Cast. 0 when the scene has no physics world.
    static int ShapeCast(const Collider2D& caster, Vec2 direction, float distance, std::uint32_t layerMask,
        std::span<RaycastHit2D> results, bool includeTriggers = true);
    static int ShapeCast(
        const Collider2D& caster, Vec2 direction, float distance, const ContactFilter2D& filter, std::span<RaycastHit2D> results);
    // The collider (lowest instance id) holding the point, or null.
    static Collider2D* OverlapPoint(Scene& scene, Vec2 point, std::uint32_t layerMask = Layers::AllMask);
};

} // namespace engine
