// Receiver of the world's collider outlines, for a debug overlay: the world calls it once per
// collider with the shape where the last step (or its enabling) placed it.
#pragma once

#include "engine/core/Vec.h"

namespace engine {

class PhysicsDebugDraw2D {
public:
    virtual ~PhysicsDebugDraw2D() = default;
    virtual void DrawSegment(Vec2 from, Vec2 to, Rgba color) = 0;
    virtual void DrawCircle(Vec2 center, float radius, Rgba color) = 0;

    // Colours the world uses, by kind of collider.
    static constexpr Rgba DynamicColor{0.3f, 1.0f, 0.3f, 1.0f};
    static constexpr Rgba StaticColor{0.6f, 0.6f, 0.6f, 1.0f};
    static constexpr Rgba TriggerColor{1.0f, 0.8f, 0.2f, 1.0f};
};

} // namespace engine
