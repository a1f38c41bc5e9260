#include "Core/Extension.h"

#include <algorithm>
#include <cmath>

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
    float length = vector.Length();
    engine::Vec2 n = length > 1e-5f ? vector / length : engine::Vec2{};
    // The angle is measured from +x, whose squared length is 1.
    float d = std::sqrt(n.SqrLength() * 1.0f);
    if (d < 1e-15f) return 0.0f;
    float angle = std::acos(std::clamp(n.x / d, -1.0f, 1.0f)) * Rad2Deg;
    return n.y >= 0.0f ? angle : -angle;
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
    float r = degree * Deg2Rad;
    return {static_cast<float>(std::cos(static_cast<double>(r))), static_cast<float>(std::sin(static_cast<double>(r)))};
}

} // namespace Core
