// A level record: the grid's size, a name, the starting mana and the tiles that are not plain
// empty ground. LevelFile reads and writes it as JSON.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Core/TileData.h"

namespace Core {

class MapData {
public:
    std::int32_t Height = 0;
    std::int32_t Width = 0;
    // Empty means none; the editor uses it as the file name.
    std::string Name;
    std::int32_t InitialMana = 0;
    std::vector<TileData> Tiles;

    // The first record at (x, y), or nullptr.
    const TileData* GetTileData(std::int32_t x, std::int32_t y) const;
    TileData* GetTileData(std::int32_t x, std::int32_t y);

    // Appends wall records around the whole border, without looking at the records already
    // there: (x, 0) and (x, Height - 1) for every column, then (0, y) and (Width - 1, y) for
    // the rows in between.
    static void AddWalls(MapData& mapData);

    bool operator==(const MapData&) const = default;
};

} // namespace Core
