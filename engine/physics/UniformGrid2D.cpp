#include "engine/physics/UniformGrid2D.h"

#include <algorithm>

namespace engine {

void UniformGrid2D::SetArea(const Aabb2D& area)
{
    const int x0 = Floor(area.minX);
    const int y0 = Floor(area.minY);
    const long long w = static_cast<long long>(Floor(area.maxX)) - x0 + 1;
    const long long h = static_cast<long long>(Floor(area.maxY)) - y0 + 1;
    m_OriginX = x0;
    m_OriginY = y0;
    m_Width = static_cast<int>(std::clamp<long long>(w, 1, MaxSide));
    m_Height = static_cast<int>(std::clamp<long long>(h, 1, MaxSide));
    const std::size_t cells = static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height);
    AssignKeepingCapacity(m_Start, cells + 1, 0u);
    m_Items.clear();
}

void UniformGrid2D::Count(const CellRange& r)
{
    for (int y = r.y0; y <= r.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width);
        for (int x = r.x0; x <= r.x1; ++x) ++m_Start[row + static_cast<std::size_t>(x)];
    }
}

void UniformGrid2D::FinishCounting()
{
    // Running sums: m_Start[c] becomes the end of cell c; inserting walks it back to the start.
    std::uint32_t sum = 0;
    const std::size_t cells = m_Start.size() - 1;
    for (std::size_t c = 0; c < cells; ++c) {
        sum += m_Start[c];
        m_Start[c] = sum;
    }
    m_Start[cells] = sum;
    // Room to spare, so a crowd that grows a little does not reallocate on every new peak.
    if (sum > m_Items.capacity()) m_Items.reserve(static_cast<std::size_t>(sum) + sum / 2);
    m_Items.resize(sum);
}

void UniformGrid2D::Insert(const CellRange& r, const GridEntry& entry)
{
    for (int y = r.y0; y <= r.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width);
        for (int x = r.x0; x <= r.x1; ++x) m_Items[--m_Start[row + static_cast<std::size_t>(x)]] = entry;
    }
}

void UniformGrid2D::Clear()
{
    m_OriginX = 0;
    m_OriginY = 0;
    m_Width = 1;
    m_Height = 1;
    m_Start.assign(2, 0u);
    m_Items.clear();
}

} // namespace engine
