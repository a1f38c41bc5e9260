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
    // The same, written field by field into `out`: a circle placed into a record is then read
    // back from the stores that wrote it, never from a copy made in pieces of other sizes.
    void PlaceInto(const Affine2& world, Shape2D& out) const;
};

inline void LocalShape2D::PlaceInto(const Affine2& world, Shape2D& out) const
{
    const Vec3 center = world.Apply(Vec3(offset));
    if (kind == Shape2D::Kind::Circle) {
        // The square root of the larger square is the larger root, to the bit; and an
        // object neither scaled nor turned needs none.
        const float square = std::max(world.a * world.a + world.b * world.b, world.c * world.c + world.d * world.d);
        const float scale = square == 1.0f ? 1.0f : std::sqrt(square);
        // As Shape2D::Circle makes it.
        out.kind = Shape2D::Kind::Circle;
        out.center = center.XY();
        out.radius = std::fabs(std::fabs(size.x) * scale);
        out.axisX = {1, 0};
        out.half = {};
        return;
    }
    const Vec2 col0{world.a, world.b};
    const Vec2 col1{world.c, world.d};
    const float len0 = col0.Length();
    const Vec2 axisX = len0 > 1e-12f ? col0 / len0 : Vec2{1, 0};
    const Vec2 axisY{-axisX.y, axisX.x};
    const Vec2 half{std::fabs(size.x) * 0.5f * len0, std::fabs(size.y) * 0.5f * std::fabs(Vec2::Dot(col1, axisY))};
    out = Shape2D::Box(center.XY(), half, axisX);
}

} // namespace engine
