/*
 * Tests circles and oriented boxes against a point or each other and sweeps one shape along a
 * direction to its first contact with another. Cast makes the direction a unit vector, so every
 * root or slab time is a travelled distance, then picks a routine by the pair of kinds: LineCircle
 * for two circles, CircleVersusBox for a mixed pair, BoxVersusBox for two boxes. Each sweep finds
 * an entry and an exit distance, rejects a contact past the range or wholly behind the start, and
 * clamps a negative entry to 0. Nothing is shared between calls.
 */
#include "engine/physics/Shape2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float PointTolerance = 1e-5f;
// Compared with a squared length in LineCircle, but with a single component of the direction in
// the box sweeps.
constexpr float ParallelEpsilon = 1e-9f;

Vec2 Perp(Vec2 v) { return {-v.y, v.x}; }

// Half width of a box's shadow on a unit axis.
float ProjectedRadius(const Shape2D& box, Vec2 axis)
{
    return box.half.x * std::fabs(Vec2::Dot(box.axisX, axis)) + box.half.y * std::fabs(Vec2::Dot(box.AxisY(), axis));
}

// Line p + d·t against a circle: both roots, or false when the line misses it.
bool LineCircle(Vec2 p, Vec2 d, Vec2 center, float radius, float& t0, float& t1)
{
    // With the half coefficient b the roots are (-b ± s) / a, without factors of 2 and 4. From p =
    // (-5, 0), d = (1, 0) and radius 2 about the origin: b = -5, c = 21, disc = 4, so t0 = 3 and
    // t1 = 7.
    const Vec2 m = p - center;
    const float a = Vec2::Dot(d, d);
    const float b = Vec2::Dot(m, d);
    const float c = Vec2::Dot(m, m) - radius * radius;
    // Without motion the point stays inside for all t or never gets in; the infinite interval
    // expresses the former and avoids dividing by zero.
    if (a < ParallelEpsilon) {
        if (c > 0.0f) return false;
        t0 = -std::numeric_limits<float>::infinity();
        t1 = std::numeric_limits<float>::infinity();
        return true;
    }
    const float disc = b * b - a * c;
    if (disc < 0.0f) return false;
    const float s = std::sqrt(disc);
    t0 = (-b - s) / a;
    t1 = (-b + s) / a;
    return true;
}

// A circle of radius r at p moving along d (unit, world) against a box; the normal is the
// box's outward normal at the contact.
bool CircleVersusBox(Vec2 p, float r, Vec2 d, float maxDistance, const Shape2D& box, float& t, Vec2& normal)
{
    const Vec2 ax = box.axisX;
    const Vec2 ay = box.AxisY();
    const Vec2 rel = p - box.center;
    const float pl[2] = {Vec2::Dot(rel, ax), Vec2::Dot(rel, ay)};
    const float dl[2] = {Vec2::Dot(d, ax), Vec2::Dot(d, ay)};
    const float inner[2] = {box.half.x, box.half.y};
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 2; ++i) {
        // Growing the box by r lets the circle be swept as a point, in the box's own axes.
        const float h = inner[i] + r;
        // No motion across this slab: a centre outside it never gets in, one inside puts no limit
        // on the interval.
        if (std::fabs(dl[i]) < ParallelEpsilon) {
            if (std::fabs(pl[i]) > h) return false;
            continue;
        }
        float t1 = (-h - pl[i]) / dl[i];
        float t2 = (h - pl[i]) / dl[i];
        if (t1 > t2) std::swap(t1, t2);
        // The latest entry decides the face, and a tie stays with the x axis. The face met looks
        // against the motion, hence the opposite sign.
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
            enterSign = dl[i] > 0.0f ? -1.0f : 1.0f;
        }
        tExit = std::min(tExit, t2);
    }
    if (tEnter > tExit || tExit < 0.0f || tEnter > maxDistance) return false;
    if (enterAxis < 0) return false; // no motion: callers never sweep with a zero direction

    const float qx = pl[0] + dl[0] * tEnter;
    const float qy = pl[1] + dl[1] * tEnter;
    Vec2 localNormal;
    // Half extents (1, 1), r = 1, centre (-5, 1.6) moving along +x: the slabs give 3 and q = (-2,
    // 1.6), beyond both extents. The circle about corner (-1, 1) gives c0 = 3.2 and the normal
    // (-0.8, 0.6).
    if (std::fabs(qx) > inner[0] && std::fabs(qy) > inner[1]) {
        // Came in over a rounded corner of the grown box: meet the corner's circle instead.
        const Vec2 corner{std::copysign(inner[0], qx), std::copysign(inner[1], qy)};
        float c0 = 0.0f;
        float c1 = 0.0f;
        // A path from the square corner region into the rest of the grown box must cross this
        // circle, so missing it means missing the rounded box.
        if (!LineCircle({pl[0], pl[1]}, {dl[0], dl[1]}, corner, r, c0, c1)) return false;
        if (c1 < 0.0f || c0 > maxDistance) return false;
        tEnter = c0;
        localNormal = (Vec2{pl[0] + dl[0] * c0, pl[1] + dl[1] * c0} - corner).Normalized();
        // With r = 0 the contact is the corner itself and has no radial direction, so the normal
        // faces against the motion.
        if (localNormal.SqrLength() == 0.0f) localNormal = (Vec2{-dl[0], -dl[1]}).Normalized();
    } else {
        localNormal = enterAxis == 0 ? Vec2{enterSign, 0.0f} : Vec2{0.0f, enterSign};
    }
    t = std::max(tEnter, 0.0f);
    normal = ax * localNormal.x + ay * localNormal.y;
    return true;
}

// The feature of a box furthest along dir: a corner, or an edge when dir is square to it.
void SupportFeature(const Shape2D& box, Vec2 dir, Vec2& a, Vec2& b)
{
    const Vec2 ax = box.axisX * box.half.x;
    const Vec2 ay = box.AxisY() * box.half.y;
    const float sx = Vec2::Dot(box.axisX, dir);
    const float sy = Vec2::Dot(box.AxisY(), dir);
    // Compared with the cosine between dir and an axis, so dir must be of unit length. A nearly
    // square face still yields an edge rather than one of its corners.
    constexpr float flat = 1e-4f;
    const Vec2 base = box.center;
    if (std::fabs(sx) < flat) {
        const Vec2 edge = base + ay * (sy >= 0.0f ? 1.0f : -1.0f);
        a = edge - ax;
        b = edge + ax;
    } else if (std::fabs(sy) < flat) {
        const Vec2 edge = base + ax * (sx >= 0.0f ? 1.0f : -1.0f);
        a = edge - ay;
        b = edge + ay;
    } else {
        // Equal ends make the feature a span of zero length, which BoxVersusBox handles like an
        // edge.
        a = b = base + ax * (sx >= 0.0f ? 1.0f : -1.0f) + ay * (sy >= 0.0f ? 1.0f : -1.0f);
    }
}

// Separating axes in motion: the boxes overlap only while their shadows overlap on all four axes,
// so contact begins at the latest entry and ends at the earliest exit. Unit-half boxes aligned to
// the axes, the caster 5 to the left and moving right: reach = 2 and gap = -5 give entry 3, exit 7
// and normal (-1, 0).
bool BoxVersusBox(const Shape2D& caster, Vec2 d, float maxDistance, const Shape2D& target, ShapeHit2D& hit)
{
    // The other box's axes first, so that for parallel boxes the hit face is the other's.
    const Vec2 axes[4] = {target.axisX, target.AxisY(), caster.axisX, caster.AxisY()};
    const Vec2 s = caster.center - target.center;
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    Vec2 normal{};
    bool moving = false;
    for (const Vec2& n : axes) {
        const float reach = ProjectedRadius(caster, n) + ProjectedRadius(target, n);
        const float gap = Vec2::Dot(s, n);
        const float v = Vec2::Dot(d, n);
        if (std::fabs(v) < ParallelEpsilon) {
            if (std::fabs(gap) > reach) return false;
            continue;
        }
        float t1 = (-reach - gap) / v;
        float t2 = (reach - gap) / v;
        if (t1 > t2) std::swap(t1, t2);
        // The margin keeps a caster axis that ties with a target axis, but for rounding, from
        // taking over the normal.
        if (t1 > tEnter + 1e-6f || !moving) {
            tEnter = t1;
            normal = v > 0.0f ? -n : n;
            moving = true;
        }
        tExit = std::min(tExit, t2);
    }
    if (!moving || tEnter > tExit || tExit < 0.0f || tEnter > maxDistance) return false;
    hit.distance = std::max(tEnter, 0.0f);
    hit.normal = normal;

    // The features are compared at the contact position, not where the sweep began.
    Shape2D moved = caster;
    moved.center = caster.center + d * hit.distance;
    Vec2 ca;
    Vec2 cb;
    Vec2 ta;
    Vec2 tb;
    // The normal points from the target to the caster, so the caster's facing feature lies along
    // its negative.
    SupportFeature(moved, -normal, ca, cb);
    SupportFeature(target, normal, ta, tb);
    // Middle of the overlap of the two touching features along the contact face.
    const Vec2 tangent = Perp(normal);
    float cLo = Vec2::Dot(ca, tangent);
    float cHi = Vec2::Dot(cb, tangent);
    float tLo = Vec2::Dot(ta, tangent);
    float tHi = Vec2::Dot(tb, tangent);
    if (cLo > cHi) std::swap(cLo, cHi);
    if (tLo > tHi) std::swap(tLo, tHi);
    const float lo = std::max(cLo, tLo);
    const float hi = std::min(cHi, tHi);
    // Spans 0 to 4 and 3 to 9 overlap from 3 to 4, giving 3.5. If the spans miss each other, as a
    // corner may by rounding, the middle of the caster's own feature serves.
    const float along = lo <= hi ? (lo + hi) * 0.5f : (cLo + cHi) * 0.5f;
    // Measured on the target, so the point lies on the line of its touched feature.
    const float across = Vec2::Dot(ta, normal);
    hit.point = tangent * along + normal * across;
    return true;
}

} // namespace

bool Shape2D::Contains(Vec2 point) const
{
    const Vec2 rel = point - center;
    if (kind == Kind::Circle) {
        // The tolerance keeps points on the outline inside despite rounding; boxes get the same
        // margin on each axis.
        const float r = radius + PointTolerance;
        return rel.SqrLength() <= r * r;
    }
    return std::fabs(Vec2::Dot(rel, axisX)) <= half.x + PointTolerance &&
        std::fabs(Vec2::Dot(rel, AxisY())) <= half.y + PointTolerance;
}

// At least one of the two must be a box: with two circles the second would be read as one.
// Touching counts as overlap.
bool Shape2D::OverlapsWithBox(const Shape2D& other) const
{
    if (kind == Kind::Box && other.kind == Kind::Box) {
        const Vec2 s = center - other.center;
        const Vec2 axes[4] = {axisX, AxisY(), other.axisX, other.AxisY()};
        for (const Vec2& n : axes)
            if (std::fabs(Vec2::Dot(s, n)) > ProjectedRadius(*this, n) + ProjectedRadius(other, n)) return false;
        return true;
    }
    const Shape2D& circle = kind == Kind::Circle ? *this : other;
    const Shape2D& box = kind == Kind::Circle ? other : *this;
    const Vec2 rel = circle.center - box.center;
    // Clamping in the box's axes gives its nearest point to the centre; a centre inside the box is
    // its own nearest point, at distance 0.
    const float lx = std::clamp(Vec2::Dot(rel, box.axisX), -box.half.x, box.half.x);
    const float ly = std::clamp(Vec2::Dot(rel, box.AxisY()), -box.half.y, box.half.y);
    const Vec2 closest = box.center + box.axisX * lx + box.AxisY() * ly;
    return (circle.center - closest).SqrLength() <= circle.radius * circle.radius;
}

bool Shape2D::Cast(Vec2 direction, float maxDistance, const Shape2D& other, ShapeHit2D& hit) const
{
    Vec2 d = direction.Normalized();
    if (d.SqrLength() == 0.0f) {
        // No motion: an overlap test, with the normal taken along the line of centres.
        if (!Overlaps(other)) return false;
        // The sweeps need a unit direction even for a standing shape, so one towards the other is
        // made up, with no range to travel. Coinciding centres get a fixed direction.
        d = (other.center - center).Normalized();
        if (d.SqrLength() == 0.0f) d = {-1.0f, 0.0f};
        maxDistance = 0.0f;
    }
    if (maxDistance < 0.0f) maxDistance = 0.0f;

    if (kind == Kind::Circle && other.kind == Kind::Circle) {
        float t0 = 0.0f;
        float t1 = 0.0f;
        if (!LineCircle(center, d, other.center, radius + other.radius, t0, t1)) return false;
        if (t1 < 0.0f || t0 > maxDistance) return false;
        hit.distance = std::max(t0, 0.0f);
        // Taken at the unclamped t0, so circles overlapping at the start get the normal of their
        // first touch further back. Unit circles with the other 1 ahead: t0 = -1, distance 0, and
        // the normal points straight back.
        Vec2 n = (center + d * t0 - other.center).Normalized();
        if (n.SqrLength() == 0.0f) n = -d;
        hit.normal = n;
        hit.point = other.center + n * other.radius;
        return true;
    }
    if (kind == Kind::Circle) {
        float t = 0.0f;
        Vec2 n;
        if (!CircleVersusBox(center, radius, d, maxDistance, other, t, n)) return false;
        hit.distance = t;
        hit.normal = n;
        // Stepping back from the moved centre by the radius, against the normal, reaches the side
        // of the circle facing the box.
        hit.point = center + d * t - n * radius;
        return true;
    }
    if (other.kind == Kind::Circle) {
        // A box moving onto a circle is the circle moving the other way onto the box.
        float t = 0.0f;
        Vec2 n;
        if (!CircleVersusBox(other.center, other.radius, -d, maxDistance, *this, t, n)) return false;
        hit.distance = t;
        // The routine's normal points out of the caster's box; the result must point from the
        // other shape to the caster. The point uses the circle's real centre, as only the box
        // moves.
        hit.normal = -n;
        hit.point = other.center - n * other.radius;
        return true;
    }
    return BoxVersusBox(*this, d, maxDistance, other, hit);
}

// Consecutive corners share an edge, and so do the last and the first; DrawColliders joins them in
// this order to draw the outline.
void Shape2D::Corners(Vec2 out[4]) const
{
    const Vec2 ax = axisX * half.x;
    const Vec2 ay = AxisY() * half.y;
    out[0] = center - ax - ay;
    out[1] = center + ax - ay;
    out[2] = center + ax + ay;
    out[3] = center - ax + ay;
}

} // namespace engine
