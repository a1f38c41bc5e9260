// Where the game's camera shows a world point or a tile now, in screen pixels: what a finger
// must touch to reach it.
#pragma once

#include "Core/TileExtension.h"
#include "GameEntry.h"
#include "engine/core/Vec.h"
#include "engine/render/Camera.h"

inline engine::Vec2 ScreenOfWorld(engine::Vec3 world)
{
    const engine::Vec3 s = GameEntry::Camera()->WorldToScreenPoint(world);
    return {s.x, s.y};
}

inline engine::Vec2 ScreenOfTile(int x, int y)
{
    return ScreenOfWorld(TileExtension::WorldPos(*GameEntry::Tilemap()->Tile(x, y)));
}
