/*
 * Makes a wall record on Empty ground, with no direction, not destroyable.
 */
#include "Core/TileData.h"

namespace Core {

TileData TileData::Wall(std::int32_t x, std::int32_t y)
{
    TileData wall;
    wall.X = x;
    wall.Y = y;
    wall.BuildingId = WallBuildingId;
    return wall;
}

} // namespace Core
