// The playfield: Height x Width tiles, tile (x, y) at index x + y * Width, row 0 first.
//
// The grid owns its tiles for its whole life and never reallocates them, so Tile pointers
// handed out (also those in the spawn-point and destination lists) stay valid as long as the
// grid lives. A tile enters a list when it first becomes that type and is never removed.
#pragma once

#include <cstdint>
#include <vector>

#include "Core/Tile.h"

namespace Core {

class Tilemap {
public:
    // Height first. Sizes below 0 are taken as 0; callers validate levels before this.
    Tilemap(std::int32_t height, std::int32_t width);
    Tilemap(const Tilemap&) = delete;
    Tilemap& operator=(const Tilemap&) = delete;
    Tilemap(Tilemap&&) = default;
    Tilemap& operator=(Tilemap&&) = default;

    std::int32_t Height() const { return m_Height; }
    std::int32_t Width() const { return m_Width; }
    std::int32_t Count() const { return m_Height * m_Width; }

    // No-op outside the grid.
    void SetTileContent(std::int32_t x, std::int32_t y, TileContentType contentType);

    // nullptr outside the grid.
    Core::Tile* Tile(std::int32_t x, std::int32_t y);
    const Core::Tile* Tile(std::int32_t x, std::int32_t y) const;
    Core::Tile* Tile(std::int32_t index);
    const Core::Tile* Tile(std::int32_t index) const;

    // Stores the building (or none) and its catalogue entry on the tile.
    void SetBuilding(Core::Tile& tile, Building* building, const BuildingData* entry = nullptr);
    // A number no other grid of the process has had, renewed whenever a building is set, so a
    // view derived from the buildings knows when to derive it again.
    std::uint64_t Revision() const { return m_Revision; }

    bool IsCoordinateValid(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }

    const std::vector<Core::Tile*>& SpawnPointTiles() const { return m_SpawnPointTiles; }
    const std::vector<Core::Tile*>& DestinationTiles() const { return m_DestinationTiles; }
    std::vector<Core::Tile>& GetTiles() { return m_Tiles; }
    const std::vector<Core::Tile>& GetTiles() const { return m_Tiles; }

private:
    std::int32_t m_Height;
    std::int32_t m_Width;
    std::vector<Core::Tile> m_Tiles;
    std::vector<Core::Tile*> m_SpawnPointTiles;
    std::vector<Core::Tile*> m_DestinationTiles;
    std::uint64_t m_Revision;
    static std::uint64_t s_Revisions;
};

} // namespace Core
