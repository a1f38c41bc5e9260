/*
 * Looks up tile records by scanning the list in order, so a lookup costs time in proportion to the
 * records, and appends the border walls.
 */
#include "Core/MapData.h"

namespace Core {

const TileData* MapData::GetTileData(std::int32_t x, std::int32_t y) const
{
    for (const TileData& tile : Tiles)
        if (tile.X == x && tile.Y == y) return &tile;
    return nullptr;
}

TileData* MapData::GetTileData(std::int32_t x, std::int32_t y)
{
    for (TileData& tile : Tiles)
        if (tile.X == x && tile.Y == y) return &tile;
    return nullptr;
}

void MapData::AddWalls(MapData& mapData)
{
    for (std::int32_t x = 0; x < mapData.Width; ++x) {
        mapData.Tiles.push_back(TileData::Wall(x, 0));
        mapData.Tiles.push_back(TileData::Wall(x, mapData.Height - 1));
    }
    // The column loop has already placed the corners, so rows 0 and Height - 1 are skipped: 4 x 3
    // gives 8 + 2 = 10 records.
    for (std::int32_t y = 1; y < mapData.Height - 1; ++y) {
        mapData.Tiles.push_back(TileData::Wall(0, y));
        mapData.Tiles.push_back(TileData::Wall(mapData.Width - 1, y));
    }
}

} // namespace Core
