/*
 * Carries out the counting sort behind Build: SetArea zeroes the counters, Count tallies entries
 * per cell, and Insert fills each cell's run backwards.
 */
#include "engine/physics/UniformGrid2D.h"

namespace engine {

void UniformGrid2D::SetArea(const Aabb2D& area)
{
    m_Frame = CellFrame::Covering(area, MaxSide);
    AssignKeepingCapacity(m_Start, m_Frame.Cells() + 1, 0u);
    m_Items.clear();
}

void UniformGrid2D::Count(const CellRange& r)
{
    for (int y = r.y0; y <= r.y1; ++y) {
        const std::size_t row = m_Frame.Row(y);
        for (int x = r.x0; x <= r.x1; ++x) ++m_Start[row + static_cast<std::size_t>(x)];
    }
}

void UniformGrid2D::Insert(const CellRange& r, const GridEntry& entry)
{
    for (int y = r.y0; y <= r.y1; ++y) {
        const std::size_t row = m_Frame.Row(y);
        // An end of 5 with two entries fills slots 4 and 3, leaving 3, where Cell starts reading.
        for (int x = r.x0; x <= r.x1; ++x) m_Items[--m_Start[row + static_cast<std::size_t>(x)]] = entry;
    }
}

void UniformGrid2D::Clear()
{
    m_Frame = {};
    m_Start.assign(2, 0u);
    m_Items.clear();
}

} // namespace engine
