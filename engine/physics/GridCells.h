// Cell arithmetic shared by the broadphase grids: cells of one world unit, indices clamped into
// a grid's rectangle so that NaN, huge and far-off coordinates land in its border cells.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/physics/Aabb2D.h"

namespace engine {

struct CellRange {
    int x0 = 0;
    int y0 = 0;
    int x1 = -1;
    int y1 = -1;
};

struct GridCells {
    // The cell column (or row) of a coordinate, before the grid's origin is taken off.
    static int Floor(float v)
    {
        // NaN and huge values land in the border cells instead of overflowing.
        if (!(v > -1e9f)) return -1000000000;
        if (!(v < 1e9f)) return 1000000000;
        const int i = static_cast<int>(v);
        return static_cast<float>(i) > v ? i - 1 : i;
    }
    static int Clamp(int v, int size) { return v < 0 ? 0 : (v >= size ? size - 1 : v); }
    // Moves an edge outwards (sign -1 for a lower edge, +1 for an upper one) by `distance` and
    // a little more, so that rounding here and in the other side's sums can never open a gap
    // the exact tests would have closed.
    static float Outward(float v, float sign, float distance)
    {
        return v + sign * (distance + 1.0f / 1024.0f + std::fabs(v) * (1.0f / 1048576.0f));
    }
};

// The rectangle of cells a grid covers.
struct CellFrame {
    int originX = 0;
    int originY = 0;
    int width = 1;
    int height = 1;

    // The cells of `area`, at most maxSide a side (the border cells take the rest).
    static CellFrame Covering(const Aabb2D& area, int maxSide)
    {
        CellFrame f;
        f.originX = GridCells::Floor(area.minX);
        f.originY = GridCells::Floor(area.minY);
        const long long w = static_cast<long long>(GridCells::Floor(area.maxX)) - f.originX + 1;
        const long long h = static_cast<long long>(GridCells::Floor(area.maxY)) - f.originY + 1;
        f.width = static_cast<int>(std::clamp<long long>(w, 1, maxSide));
        f.height = static_cast<int>(std::clamp<long long>(h, 1, maxSide));
        return f;
    }
    int CellX(float x) const { return GridCells::Clamp(GridCells::Floor(x) - originX, width); }
    int CellY(float y) const { return GridCells::Clamp(GridCells::Floor(y) - originY, height); }
    std::size_t Cells() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
    std::size_t Row(int cy) const { return static_cast<std::size_t>(cy) * static_cast<std::size_t>(width); }
};

// Refills a counting array with n copies of value. vector::assign reallocates to exactly n
// whenever n passes the capacity, so an extent creeping to a new peak on every step would
// reach the heap on every step; room is doubled instead and never given back.
template <class T>
void AssignKeepingCapacity(std::vector<T>& v, std::size_t n, const std::type_identity_t<T>& value)
{
    if (n > v.capacity()) v.reserve(std::max(n, 2 * v.capacity()));
    v.assign(n, value);
}

// Turns the counts of a grid's cells into running ends (start[c] becomes the end of cell c,
// start[cells] the total, so filing walks each back to its cell's start) and sizes the
// entries to the total, with room to spare so that a crowd growing a little does not
// reallocate on every new peak.
template <class Entry>
void CountsToEnds(std::vector<std::uint32_t>& start, std::vector<Entry>& entries)
{
    std::uint32_t sum = 0;
    const std::size_t cells = start.size() - 1;
    for (std::size_t c = 0; c < cells; ++c) {
        sum += start[c];
        start[c] = sum;
    }
    start[cells] = sum;
    if (sum > entries.capacity()) entries.reserve(static_cast<std::size_t>(sum) + sum / 2);
    entries.resize(sum);
}

} // namespace engine
