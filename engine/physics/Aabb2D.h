// An axis-aligned box in world units, as the broadphase and the cast queries use it.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

struct Aabb2D {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;

    bool Overlaps(const Aabb2D& o) const { return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY; }
    bool Contains(float x, float y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }
    Aabb2D Union(const Aabb2D& o) const
    {
        return {std::min(minX, o.minX), std::min(minY, o.minY), std::max(maxX, o.maxX), std::max(maxY, o.maxY)};
    }
    // Empty (IsEmpty) when the two do not meet.
    Aabb2D Intersection(const Aabb2D& o) const
    {
        return {std::max(minX, o.minX), std::max(minY, o.minY), std::min(maxX, o.maxX), std::min(maxY, o.maxY)};
    }
    bool IsEmpty() const { return !(minX <= maxX && minY <= maxY); }
    Aabb2D Grown(float d) const { return {minX - d, minY - d, maxX + d, maxY + d}; }
    Aabb2D Translated(float dx, float dy) const { return {minX + dx, minY + dy, maxX + dx, maxY + dy}; }
    bool IsFinite() const { return std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY); }
};

} // namespace engine
