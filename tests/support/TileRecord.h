// A level's tile record in one line, for tests that build levels by hand.
#pragma once

#include <cstdint>

#include "Core/TileData.h"

inline Core::TileData TileRecord(int x, int y, Core::TileContentType content, std::int32_t building)
{
    Core::TileData t;
    t.X = x;
    t.Y = y;
    t.ContentType = content;
    t.BuildingId = building;
    return t;
}
