// One result of a shape cast.
#pragma once

#include "engine/core/Vec.h"
#include "engine/scene/Handle.h"

namespace engine {

class Collider2D;

struct RaycastHit2D {
    Handle<Collider2D> collider; // the collider hit
    Vec2 point{}; // contact point on its surface
    Vec2 normal{}; // its surface normal there, pointing back at the caster
    float distance = 0.0f; // travel of the caster until contact; 0 when already touching
    float fraction = 0.0f; // distance over the cast's whole distance
    Vec2 centroid{}; // the caster's centre at the contact
};

} // namespace engine
