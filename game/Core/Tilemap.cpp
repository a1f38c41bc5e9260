/*
 * Keeps the grid in one row-by-row array and hands out pointers into it, with nullptr for a cell
 * or index outside. Content changes feed the spawn-point and destination lists, and building
 * changes renew the revision, which tells derived views to refresh.
 */
#include "Core/Tilemap.h"

#include <algorithm>

namespace Core {

std::uint64_t Tilemap::s_Revisions = 0;

Tilemap::Tilemap(std::int32_t height, std::int32_t width)
    : m_Height(std::max(height, 0)), m_Width(std::max(width, 0)), m_Revision(++s_Revisions)
{
    // Each factor is widened before multiplying, so the product is not formed in 32 bits.
    m_Tiles.reserve(static_cast<std::size_t>(m_Height) * static_cast<std::size_t>(m_Width));
    for (std::int32_t y = 0; y < m_Height; ++y)
        for (std::int32_t x = 0; x < m_Width; ++x) m_Tiles.emplace_back(x, y);
}

void Tilemap::SetTileContent(std::int32_t x, std::int32_t y, TileContentType contentType)
{
    Core::Tile* tile = Tile(x, y);
    if (tile == nullptr || tile->ConentType() == contentType) return;
    tile->SetContentType(contentType);
    if (contentType == TileContentType::Destination)
        m_DestinationTiles.push_back(tile);
    else if (contentType == TileContentType::SpawnPoint)
        m_SpawnPointTiles.push_back(tile);
}

Tile* Tilemap::Tile(std::int32_t x, std::int32_t y)
{
    return IsCoordinateValid(x, y) ? &m_Tiles[static_cast<std::size_t>(x + y * m_Width)] : nullptr;
}

const Tile* Tilemap::Tile(std::int32_t x, std::int32_t y) const
{
    // With a width of 10, tile (3, 2) is at index 23.
    return IsCoordinateValid(x, y) ? &m_Tiles[static_cast<std::size_t>(x + y * m_Width)] : nullptr;
}

Tile* Tilemap::Tile(std::int32_t index)
{
    return index >= 0 && index < Count() ? &m_Tiles[static_cast<std::size_t>(index)] : nullptr;
}

const Tile* Tilemap::Tile(std::int32_t index) const
{
    return index >= 0 && index < Count() ? &m_Tiles[static_cast<std::size_t>(index)] : nullptr;
}

void Tilemap::SetBuilding(Core::Tile& tile, Building* building, const BuildingData* entry)
{
    tile.Building = building;
    // Clearing the building drops its entry too, so no reader finds a catalogue entry without a
    // building.
    tile.BuildingEntry = building != nullptr ? entry : nullptr;
    m_Revision = ++s_Revisions;
}

} // namespace Core
