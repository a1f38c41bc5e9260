// A uniform grid of one-world-unit cells over a rectangle of cells, rebuilt in bulk: every item
// goes into each cell its box touches, stored as one flat array sorted by cell (a counting
// sort), so building and walking it touches memory in order and allocates nothing once its
// arrays have grown to the scene's size.
//
// Boxes beyond the rectangle are clamped into its border cells: queries stay exact (callers
// test the boxes themselves), only slower out there.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/Aabb2D.h"
#include "engine/physics/GridCells.h"

namespace engine {

// An item in a cell, with its box alongside so a query rejects it without a second lookup.
struct GridEntry {
    Aabb2D box;
    std::uint32_t item = 0;
    std::uint32_t layerBit = 0;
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
    int CellX(float x) const { return m_Frame.CellX(x); }
    int CellY(float y) const { return m_Frame.CellY(y); }
    CellRange Range(const Aabb2D& box) const { return {CellX(box.minX), CellY(box.minY), CellX(box.maxX), CellY(box.maxY)}; }
    // Range of a box given as the Floor of its edges: what a query of several grids of one
    // cell size computes once.
    CellRange RangeOfFloors(const CellRange& floors) const
    {
        const CellFrame& f = m_Frame;
        return {Clamp(floors.x0 - f.originX, f.width), Clamp(floors.y0 - f.originY, f.height),
            Clamp(floors.x1 - f.originX, f.width), Clamp(floors.y1 - f.originY, f.height)};
    }
    static CellRange Floors(const Aabb2D& box) { return {Floor(box.minX), Floor(box.minY), Floor(box.maxX), Floor(box.maxY)}; }
    std::span<const GridEntry> Cell(int cx, int cy) const
    {
        const std::size_t c = m_Frame.Row(cy) + static_cast<std::size_t>(cx);
        return {m_Items.data() + m_Start[c], m_Items.data() + m_Start[c + 1]};
    }

private:
    static int Floor(float v) { return GridCells::Floor(v); }
    static int Clamp(int v, int size) { return GridCells::Clamp(v, size); }
    void SetArea(const Aabb2D& area);
    void Count(const CellRange& r);
    void Insert(const CellRange& r, const GridEntry& entry);

    CellFrame m_Frame;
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
    CountsToEnds(m_Start, m_Items);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Record& r = records[items[i]];
        Insert(m_Ranges[i], GridEntry{r.box, items[i], r.layerBit});
    }
}

} // namespace engine
