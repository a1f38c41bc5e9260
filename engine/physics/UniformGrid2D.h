// A uniform grid of one-world-unit cells over a rectangle of cells, rebuilt in bulk: every item
// goes into each cell its box touches, stored as one flat array sorted by cell (a counting
// sort), so building and walking it touches memory in order and allocates nothing once its
// arrays have grown to the scene's size.
//
// Boxes beyond the rectangle are clamped into its border cells: queries stay exact (callers
// test the boxes themselves), only slower out there.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/physics/Aabb2D.h"

namespace engine {

// Refills a counting array with n copies of value. vector::assign reallocates to exactly n
// whenever n passes the capacity, so an extent creeping to a new peak on every step would
// reach the heap on every step; room is doubled instead and never given back.
template <class T>
void AssignKeepingCapacity(std::vector<T>& v, std::size_t n, const std::type_identity_t<T>& value)
{
    if (n > v.capacity()) v.reserve(std::max(n, 2 * v.capacity()));
    v.assign(n, value);
}

// An item in a cell, with its box alongside so a query rejects it without a second lookup.
struct GridEntry {
    Aabb2D box;
    std::uint32_t item = 0;
    std::uint32_t layerBit = 0;
};

struct CellRange {
    int x0 = 0;
    int y0 = 0;
    int x1 = -1;
    int y1 = -1;
};

class UniformGrid2D {
public:
    // The largest side in cells; beyond it the border cells take the rest.
    static constexpr int MaxSide = 512;

    // Covers the given box (grown to whole cells, capped at MaxSide a side) and fills the grid
    // with every item, its box and layer bit read from records[item].box and .layerBit.
    template <class Record>
    void Build(const Aabb2D& area, std::span<const std::uint32_t> items, const Record* records);
    void Clear();

    bool Empty() const { return m_Items.empty(); }
    int CellX(float x) const { return Clamp(Floor(x) - m_OriginX, m_Width); }
    int CellY(float y) const { return Clamp(Floor(y) - m_OriginY, m_Height); }
    CellRange Range(const Aabb2D& box) const { return {CellX(box.minX), CellY(box.minY), CellX(box.maxX), CellY(box.maxY)}; }
    // Range of a box given as the Floor of its edges: what a query of several grids of one
    // cell size computes once.
    CellRange RangeOfFloors(const CellRange& floors) const
    {
        return {Clamp(floors.x0 - m_OriginX, m_Width), Clamp(floors.y0 - m_OriginY, m_Height),
                Clamp(floors.x1 - m_OriginX, m_Width), Clamp(floors.y1 - m_OriginY, m_Height)};
    }
    static CellRange Floors(const Aabb2D& box) { return {Floor(box.minX), Floor(box.minY), Floor(box.maxX), Floor(box.maxY)}; }
    std::span<const GridEntry> Cell(int cx, int cy) const
    {
        const std::size_t c = static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(cx);
        return {m_Items.data() + m_Start[c], m_Items.data() + m_Start[c + 1]};
    }

private:
    static int Floor(float v)
    {
        // NaN and huge values land in the border cells instead of overflowing.
        if (!(v > -1e9f)) return -1000000000;
        if (!(v < 1e9f)) return 1000000000;
        const int i = static_cast<int>(v);
        return static_cast<float>(i) > v ? i - 1 : i;
    }
    static int Clamp(int v, int size) { return v < 0 ? 0 : (v >= size ? size - 1 : v); }
    void SetArea(const Aabb2D& area);
    void Count(const CellRange& r);
    void Insert(const CellRange& r, const GridEntry& entry);
    void FinishCounting();

    int m_OriginX = 0;
    int m_OriginY = 0;
    int m_Width = 1;
    int m_Height = 1;
    std::vector<std::uint32_t> m_Start{0, 0};
    std::vector<GridEntry> m_Items;
    std::vector<CellRange> m_Ranges; // of the items being inserted
};

template <class Record>
void UniformGrid2D::Build(const Aabb2D& area, std::span<const std::uint32_t> items, const Record* records)
{
    SetArea(area);
    m_Ranges.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        m_Ranges[i] = Range(records[items[i]].box);
        Count(m_Ranges[i]);
    }
    FinishCounting();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Record& r = records[items[i]];
        Insert(m_Ranges[i], GridEntry{r.box, items[i], r.layerBit});
    }
}

} // namespace engine
