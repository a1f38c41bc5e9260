// A grid of one-world-unit cells where every item is filed once, in the cell of its centre,
// with the circle it is (or a mark that it is not one) alongside. Made for the many small
// movers of a step: filing them is one counting sort, nothing is met twice, and an item's
// circle answers most tests without reaching for its record.
//
// A query reads the cells of its box grown by the largest half extent among the items (their
// reach): only there can an overlapping item have its centre. Items reaching further than
// MaxReach are not filed but handed back, so one large item cannot widen every query.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/physics/Aabb2D.h"
#include "engine/physics/GridCells.h"
#include "engine/physics/Shape2D.h"

namespace engine {

struct CenterEntry {
    Vec2 center{};
    float radius = -1.0f; // below zero: not a circle (the caller's record holds its shape)
    std::uint32_t item = 0;
};

class CenterGrid2D {
public:
    // The largest side in cells; beyond it the border cells take the rest.
    static constexpr int MaxSide = 512;
    // The largest half extent an item may have and still be filed.
    static constexpr float MaxReach = 0.5f;

    static bool Fits(const Aabb2D& box)
    {
        return (box.maxX - box.minX) * 0.5f <= MaxReach && (box.maxY - box.minY) * 0.5f <= MaxReach;
    }

    // Covers `area` (the items' boxes; capped at MaxSide cells a side) and files every item
    // that Fits; the others go into `oversize`, in order. Items are given as the entries they
    // become; those that are not circles have their boxes read from records[item].box.
    template <class Record>
    void Build(
        const Aabb2D& area, std::span<const CenterEntry> items, const Record* records, std::vector<std::uint32_t>& oversize);
    // Whether an item is filed: circles by their radius, other shapes by their boxes.
    static bool Fits(const Shape2D& shape, const Aabb2D& box)
    {
        return shape.kind == Shape2D::Kind::Circle ? shape.radius <= MaxReach : Fits(box);
    }
    static CenterEntry EntryOf(const Shape2D& shape, std::uint32_t item)
    {
        return {shape.center, shape.kind == Shape2D::Kind::Circle ? shape.radius : -1.0f, item};
    }

    bool Empty() const { return m_Entries.empty(); }
    // The cells where items overlapping `box` can have their centres.
    CellRange Reach(const Aabb2D& box) const
    {
        return {CellX(GridCells::Outward(box.minX, -1.0f, m_ReachX)), CellY(GridCells::Outward(box.minY, -1.0f, m_ReachY)),
            CellX(GridCells::Outward(box.maxX, 1.0f, m_ReachX)), CellY(GridCells::Outward(box.maxY, 1.0f, m_ReachY))};
    }
    // The items of cells x0 to x1 of row cy: one run, since a row's cells are stored in turn.
    std::span<const CenterEntry> Row(int cy, int x0, int x1) const
    {
        const std::size_t row = m_Frame.Row(cy);
        return {m_Entries.data() + m_Start[row + static_cast<std::size_t>(x0)],
            m_Entries.data() + m_Start[row + static_cast<std::size_t>(x1) + 1]};
    }

private:
    static constexpr std::uint32_t NotFiled = ~0u;

    int CellX(float x) const { return m_Frame.CellX(x); }
    int CellY(float y) const { return m_Frame.CellY(y); }
    void SetArea(const Aabb2D& area);

    CellFrame m_Frame;
    float m_ReachX = 0.0f;
    float m_ReachY = 0.0f;
    std::vector<std::uint32_t> m_Start{0, 0};
    std::vector<CenterEntry> m_Entries;
    std::vector<std::uint32_t> m_ItemCell; // of the items being filed
};

template <class Record>
void CenterGrid2D::Build(
    const Aabb2D& area, std::span<const CenterEntry> items, const Record* records, std::vector<std::uint32_t>& oversize)
{
    SetArea(area);
    oversize.clear();
    m_ItemCell.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const CenterEntry& e = items[i];
        if (e.radius >= 0.0f && e.radius <= MaxReach) {
            m_ReachX = std::max(m_ReachX, e.radius);
            m_ReachY = std::max(m_ReachY, e.radius);
        } else if (e.radius < 0.0f && Fits(records[e.item].box)) {
            const Aabb2D& box = records[e.item].box;
            m_ReachX = std::max(m_ReachX, (box.maxX - box.minX) * 0.5f);
            m_ReachY = std::max(m_ReachY, (box.maxY - box.minY) * 0.5f);
        } else {
            m_ItemCell[i] = NotFiled;
            oversize.push_back(e.item);
            continue;
        }
        const auto cell =
            static_cast<std::uint32_t>(m_Frame.Row(CellY(e.center.y)) + static_cast<std::size_t>(CellX(e.center.x)));
        m_ItemCell[i] = cell;
        ++m_Start[cell];
    }
    CountsToEnds(m_Start, m_Entries);
    // Backwards, so that each cell ends up holding its items in the order given.
    for (std::size_t i = items.size(); i-- > 0;)
        if (m_ItemCell[i] != NotFiled) m_Entries[--m_Start[m_ItemCell[i]]] = items[i];
}

} // namespace engine
