// One tile record of a level file: a tile that differs from plain empty ground without a
// building.
#pragma once

#include <cstdint>

#include "Core/Direction.h"
#include "Core/TileContentType.h"

namespace Core {

class TileData {
public:
    // Catalogue id written for the level's walls.
    static constexpr std::int32_t WallBuildingId = 2;
    static constexpr std::int32_t NoBuilding = -1;
    // The building every destination carries; only a level places it.
    static constexpr std::int32_t HeartBuildingId = 1;

    std::int32_t X = 0;
    std::int32_t Y = 0;
    TileContentType ContentType = TileContentType::Empty;
    std::int32_t BuildingId = NoBuilding;
    bool BuildingDestroyable = false;
    Direction BuildingDirection = Direction::None;

    static TileData Wall(std::int32_t x, std::int32_t y);

    bool operator==(const TileData&) const = default;
};

} // namespace Core
