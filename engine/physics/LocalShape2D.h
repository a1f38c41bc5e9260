// A collider's shape in its object's local space: what the world keeps per collider so a step
// can place every shape from the transform alone, without asking the collider. Colliders place
// their own shape through the same function, so both always agree to the bit.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Vec.h"
#include "engine/physics/Shape2D.h"
#include "engine/scene/Transform.h"

namespace engine {

struct LocalShape2D {
    Shape2D::Kind kind = Shape2D::Kind::Circle;
    Vec2 offset{};
    Vec2 size{}; // circles: the radius in x; boxes: width and height

    // A circle scales by the larger axis of the world scale; a box scales per axis and turns
    // with its x axis (with a sheared parent it keeps its x edge and takes the height square
    // to it).
    Shape2D Place(const Affine2& world) const
    {
        Shape2D shape;
        PlaceInto(world, shape);
        return shape;
    }
    // The same, written field by field into `out`, and its bounds (out.Bounds(), to the bit)
    // from the values in hand: a shape placed into a record is never read back through a copy
    // made in pieces of other sizes than the stores that wrote it, which waits for them all.
    Aabb2D PlaceInto(const Affine2& world, Shape2D& out) const;
};

inline Aabb2D LocalShape2D::PlaceInto(const Affine2& world, Shape2D& out) const
{
    const Vec3 center = world.Apply(Vec3(offset));
    if (kind == Shape2D::Kind::Circle) {
        // The square root of the larger square is the larger root, to the bit; and an
        // object neither scaled nor turned needs none.
        const float square = std::max(world.a * world.a + world.b * world.b, world.c * world.c + world.d * world.d);
        const float scale = square == 1.0f ? 1.0f : std::sqrt(square);
        const float radius = std::fabs(std::fabs(size.x) * scale);
        // As Shape2D::Circle makes it.
        out.kind = Shape2D::Kind::Circle;
        out.center = center.XY();
        out.radius = radius;
        out.axisX = {1, 0};
        out.half = {};
        return Shape2D::CircleBounds(center.XY(), radius);
    }
    const Vec2 col0{world.a, world.b};
    const Vec2 col1{world.c, world.d};
    const float len0 = col0.Length();
    const Vec2 turned = len0 > 1e-12f ? col0 / len0 : Vec2{1, 0};
    const Vec2 turnedY{-turned.y, turned.x};
    const float halfX = std::fabs(size.x) * 0.5f * len0;
    const float halfY = std::fabs(size.y) * 0.5f * std::fabs(Vec2::Dot(col1, turnedY));
    // As Shape2D::Box makes it.
    const Vec2 axisX = Shape2D::UnitAxis(turned);
    const Vec2 half{std::fabs(halfX), std::fabs(halfY)};
    out.kind = Shape2D::Kind::Box;
    out.center = center.XY();
    out.radius = 0.0f;
    out.axisX = axisX;
    out.half = half;
    return Shape2D::BoxBounds(center.XY(), half, axisX);
}

} // namespace engine
