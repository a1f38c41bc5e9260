// Conversions between directions, angles and vectors, all in single precision.
//
// Angles are degrees about the screen normal, counter-clockwise positive, 0 along +x.
// `ToDegree(Vec2)` answers in (-180, 180]; `DegreeToVector2` wraps into [-180, 180] first and
// gives the four axis angles exactly.
#pragma once

#include "Core/Direction.h"
#include "engine/core/Vec.h"

namespace Core {

class Extension {
public:
    static constexpr float Rad2Deg = 57.29578f;
    static constexpr float Deg2Rad = 0.017453292f;
    // The single-precision value nearest to sqrt(2) / 2.
    static constexpr float HalfSqrt2 = 0.70710677f;

    static float ToDegree(Direction direction);
    static engine::Vec3 ToVector3(Direction direction);
    static float ToDegree(engine::Vec2 vector);
    static engine::Vec2 DegreeToVector2(float degree);
};

} // namespace Core
