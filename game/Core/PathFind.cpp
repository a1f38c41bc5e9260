#include "Core/PathFind.h"

#include <algorithm>

#include "Core/Building/BuildingData.h"

void PathFind::SetTilemap(const Core::Tilemap& tilemap)
{
    m_Height = tilemap.Height();
    m_Width = tilemap.Width();
    auto count = static_cast<std::size_t>(tilemap.Count());
    m_Weights.assign(count, GroundWeight);
    m_Paths.assign(count, Unreached);
    m_Directions.assign(count, Core::Direction::None);
    m_Destinations.clear();
    const std::vector<Core::Tile>& tiles = tilemap.GetTiles();
    for (std::size_t i = 0; i < count; ++i) {
        const Core::Tile& tile = tiles[i];
        if (tile.ConentType() == Core::TileContentType::Destination) m_Destinations.push_back(static_cast<std::int32_t>(i));
        if (tile.ConentType() == Core::TileContentType::Road) m_Weights[i] = RoadWeight;
        else if (tile.Building != nullptr && tile.BuildingEntry != nullptr && tile.BuildingEntry->Uncrossable) m_Weights[i] = UncrossableWeight;
    }
}

void PathFind::SetCanPass(std::int32_t x, std::int32_t y, bool canPass)
{
    if (!IsInside(x, y)) return;
    m_Weights[static_cast<std::size_t>(x + y * m_Width)] = canPass ? RoadWeight : ImpassableWeight;
}

void PathFind::Find()
{
    std::fill(m_Paths.begin(), m_Paths.end(), Unreached);
    std::fill(m_Directions.begin(), m_Directions.end(), Core::Direction::None);

    std::int32_t maxWeight = 0;
    for (std::int32_t w : m_Weights) maxWeight = std::max(maxWeight, w);
    // Pending costs always lie within [current, current + maxWeight], so this many buckets
    // tell them apart.
    std::size_t ringSize = static_cast<std::size_t>(maxWeight) + 1;
    if (m_Buckets.size() < ringSize) m_Buckets.resize(ringSize);
    for (auto& bucket : m_Buckets) bucket.clear();

    std::size_t pending = 0;
    for (std::int32_t d : m_Destinations) {
        m_Buckets[0].push_back(d);
        m_Paths[static_cast<std::size_t>(d)] = DestinationPath;
        ++pending;
    }

    const std::int32_t width = m_Width;
    const std::int32_t height = m_Height;
    std::int32_t* paths = m_Paths.data();
    Core::Direction* directions = m_Directions.data();
    const std::int32_t* weights = m_Weights.data();

    std::size_t slot = 0;
    while (pending > 0) {
        std::vector<std::int32_t>& bucket = m_Buckets[slot];
        // Zero-weight steps append to the bucket being drained; they come after every entry
        // of the same cost already in it, as in a list kept in order of arrival.
        for (std::size_t k = 0; k < bucket.size(); ++k) {
            std::int32_t i = bucket[k];
            --pending;
            std::int32_t y = i / width;
            std::int32_t x = i - y * width;
            auto visit = [&](const Dir& dir) {
                std::int32_t nx = x + dir.dx;
                std::int32_t ny = y + dir.dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) return;
                std::int32_t n = nx + ny * width;
                if (paths[n] != Unreached) return;
                std::int32_t w = weights[n];
                if (w < 0) return;
                paths[n] = i;
                directions[n] = dir.direction;
                std::size_t target = slot + static_cast<std::size_t>(w);
                if (target >= ringSize) target -= ringSize;
                m_Buckets[target].push_back(n);
                ++pending;
            };
            if (((x + y) & 1) != 0) {
                visit(Dirs[0]);
                visit(Dirs[1]);
                visit(Dirs[2]);
                visit(Dirs[3]);
            } else {
                visit(Dirs[3]);
                visit(Dirs[2]);
                visit(Dirs[1]);
                visit(Dirs[0]);
            }
        }
        bucket.clear();
        if (++slot == ringSize) slot = 0;
    }
}

std::int32_t PathFind::NextTileIndex(std::int32_t x, std::int32_t y) const
{
    if (!IsInside(x, y)) return Unreached;
    std::int32_t path = m_Paths[static_cast<std::size_t>(x + y * m_Width)];
    return path >= 0 ? path : Unreached;
}

Core::Tile* PathFind::NextTile(Core::Tilemap& tilemap, std::int32_t x, std::int32_t y) const
{
    std::int32_t next = NextTileIndex(x, y);
    return next >= 0 ? tilemap.Tile(next) : nullptr;
}

Core::Tile* PathFind::NextTile(Core::Tilemap& tilemap, const Core::Tile& tile) const { return NextTile(tilemap, tile.X(), tile.Y()); }

Core::Direction PathFind::TilePathDirection(const Core::Tile& tile) const
{
    return IsInside(tile.X(), tile.Y()) ? m_Directions[static_cast<std::size_t>(tile.X() + tile.Y() * m_Width)] : Core::Direction::None;
}

Core::Direction PathFind::TilePathDirection(std::int32_t index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_Directions.size() ? m_Directions[static_cast<std::size_t>(index)]
                                                                                 : Core::Direction::None;
}
