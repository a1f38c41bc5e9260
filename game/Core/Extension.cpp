#include "Core/Extension.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FloatTrig.h"

namespace Core {

float Extension::ToDegree(Direction direction)
{
    switch (direction) {
    case Direction::Up: return 90.0f;
    case Direction::UpRight: return 45.0f;
    case Direction::Right: return 0.0f;
    case Direction::DownRight: return -45.0f;
    case Direction::Down: return -90.0f;
    case Direction::DownLeft: return -135.0f;
    case Direction::Left: return 180.0f;
    case Direction::UpLeft: return 135.0f;
    default: return 0.0f;
    }
}

engine::Vec3 Extension::ToVector3(Direction direction)
{
    constexpr float h = HalfSqrt2;
    switch (direction) {
    case Direction::Up: return {0.0f, 1.0f, 0.0f};
    case Direction::UpRight: return {h, h, 0.0f};
    case Direction::Right: return {1.0f, 0.0f, 0.0f};
    case Direction::DownRight: return {h, -h, 0.0f};
    case Direction::Down: return {0.0f, -1.0f, 0.0f};
    case Direction::DownLeft: return {-h, -h, 0.0f};
    case Direction::Left: return {-1.0f, 0.0f, 0.0f};
    case Direction::UpLeft: return {-h, h, 0.0f};
    default: return {0.0f, 0.0f, 0.0f};
    }
}

float Extension::ToDegree(engine::Vec2 vector)
{
    // Vectors too short to have a direction (and ones that are not a number) face +x.
    if (!(vector.Length() > 1e-5f)) return 0.0f;
    // One arctangent of the vector itself, in double precision and rounded once to float: the
    // same bits in every build, and a last-place difference between maths libraries all but
    // never survives the rounding (FloatTrig gives the library's float, faster). Straight left
    // is +180, never -180.
    constexpr double Degrees = 180.0 / 3.14159265358979323846;
    const float angle = engine::FloatTrig::Atan2Scaled(vector.y, vector.x, Degrees);
    return angle <= -180.0f ? 180.0f : angle;
}

engine::Vec2 Extension::DegreeToVector2(float degree)
{
    if (!std::isfinite(degree)) {
        // Wrapping by steps of 360 would never end; the result is as undefined as the input.
        float nan = std::nanf("");
        return {nan, nan};
    }
    // Stepping by 360 keeps the exact results of ordinary angles; far-off values are first
    // brought near the range so the loops stay short.
    if (std::fabs(degree) > 36000.0f) degree = std::fmod(degree, 360.0f);
    while (degree > 180.0f) degree -= 360.0f;
    while (degree < -180.0f) degree += 360.0f;
    if (degree == 0.0f) return {1.0f, 0.0f};
    if (degree == 90.0f) return {0.0f, 1.0f};
    if (degree == -90.0f) return {0.0f, -1.0f};
    if (degree == 180.0f) return {-1.0f, 0.0f};
    // The double-precision cosine and sine rounded to float, as FloatTrig gives them.
    float sine = 0.0f;
    float cosine = 0.0f;
    engine::FloatTrig::SinCos(degree * Deg2Rad, sine, cosine);
    return {cosine, sine};
}

} // namespace Core
