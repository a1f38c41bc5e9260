// A collider's shape placed in the world: a circle, or a box turned by its object's rotation.
// The narrow-phase tests (point, overlap, swept cast) all work on this one value type, so
// the world can keep a flat array of them.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/Vec.h"
#include "engine/physics/Aabb2D.h"

namespace engine {

// Where a swept shape first touches another.
struct ShapeHit2D {
    float distance = 0.0f; // travel along the cast direction until contact (0 when touching at the start)
    Vec2 point{}; // contact point on the other shape's surface
    Vec2 normal{}; // the other shape's surface normal at the contact, pointing at the caster
};

struct Shape2D {
    enum class Kind : std::uint8_t { Circle, Box };

    Kind kind = Kind::Circle;
    Vec2 center{};
    float radius = 0.0f; // circles
    Vec2 axisX{1, 0}; // boxes: unit vector of the box's local x axis
    Vec2 half{}; // boxes: half extents along axisX and AxisY()

    static Shape2D Circle(Vec2 center, float radius)
    {
        Shape2D s;
        s.kind = Kind::Circle;
        s.center = center;
        s.radius = std::fabs(radius);
        return s;
    }
    static Shape2D Box(Vec2 center, Vec2 halfExtents, Vec2 axisX)
    {
        Shape2D s;
        s.kind = Kind::Box;
        s.center = center;
        s.half = {std::fabs(halfExtents.x), std::fabs(halfExtents.y)};
        s.axisX = UnitAxis(axisX);
        return s;
    }
    // A box's x axis as a unit vector; an axis of no length counts as the world's x.
    static Vec2 UnitAxis(Vec2 axisX)
    {
        const Vec2 unit = axisX.Normalized();
        return unit.SqrLength() > 0.0f ? unit : Vec2{1, 0};
    }

    Vec2 AxisY() const { return {-axisX.y, axisX.x}; }
    Aabb2D Bounds() const { return kind == Kind::Circle ? CircleBounds(center, radius) : BoxBounds(center, half, axisX); }
    static Aabb2D CircleBounds(Vec2 center, float radius)
    {
        return {center.x - radius, center.y - radius, center.x + radius, center.y + radius};
    }
    static Aabb2D BoxBounds(Vec2 center, Vec2 half, Vec2 axisX)
    {
        const float ex = half.x * std::fabs(axisX.x) + half.y * std::fabs(axisX.y);
        const float ey = half.x * std::fabs(axisX.y) + half.y * std::fabs(axisX.x);
        return {center.x - ex, center.y - ey, center.x + ex, center.y + ey};
    }
    // Points on the outline count as inside (with a small tolerance for rounding of rotations).
    bool Contains(Vec2 point) const;
    // Touching outlines count as overlapping.
    bool Overlaps(const Shape2D& other) const
    {
        if (kind == Kind::Circle && other.kind == Kind::Circle) return CirclesOverlap(center, radius, other.center, other.radius);
        return OverlapsWithBox(other);
    }
    static bool CirclesOverlap(Vec2 a, float radiusA, Vec2 b, float radiusB)
    {
        const float r = radiusA + radiusB;
        return (a - b).SqrLength() <= r * r;
    }
    // Overlaps for pairs with at least one box.
    bool OverlapsWithBox(const Shape2D& other) const;
    // Sweeps this shape along the unit vector `direction` for up to `maxDistance` and reports
    // the first contact with `other`. A shape that already overlaps `other` hits at distance
    // 0, and its normal is that of the face it would have come in through moving along the
    // direction (what a bounce off a wall just touched needs). A zero direction only finds
    // overlaps; the normal then points from the other shape's centre towards this one.
    bool Cast(Vec2 direction, float maxDistance, const Shape2D& other, ShapeHit2D& hit) const;
    // The four corners of a box, counter-clockwise.
    void Corners(Vec2 out[4]) const;
};

} // namespace engine
