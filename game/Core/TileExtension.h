// Tiles <-> world positions. A tile's centre lies on its integer coordinates times the cell
// size; tile (X, Y) covers [X - s/2, X + s/2) on both axes.
#pragma once

#include "Core/Tile.h"
#include "Core/Tilemap.h"
#include "engine/core/Vec.h"

class TileExtension {
public:
    // World units per tile; the map view draws with the same size.
    static constexpr float CellSize = 1.0f;

    static engine::Vec3 WorldPos(const Core::Tile& tile);
    // nullptr off the grid (also for non-finite positions).
    static Core::Tile* GetTileByWorldPos(Core::Tilemap& tilemap, engine::Vec3 worldPos);
    static const Core::Tile* GetTileByWorldPos(const Core::Tilemap& tilemap, engine::Vec3 worldPos);
};
