#include "Core/TileExtension.h"

namespace {
// Cell coordinates under a position, or false when it lies left of / below the grid or past
// any int32 (the grid decides about the upper edges).
bool CellOf(const Core::Tilemap& tilemap, engine::Vec3 worldPos, std::int32_t& x, std::int32_t& y)
{
    constexpr float s = TileExtension::CellSize;
    float fx = (worldPos.x + s / 2.0f) / s;
    float fy = (worldPos.y + s / 2.0f) / s;
    if (!(fx >= 0.0f) || !(fy >= 0.0f)) return false;
    if (fx >= static_cast<float>(tilemap.Width()) || fy >= static_cast<float>(tilemap.Height())) return false;
    x = static_cast<std::int32_t>(fx);
    y = static_cast<std::int32_t>(fy);
    return true;
}
} // namespace

engine::Vec3 TileExtension::WorldPos(const Core::Tile& tile)
{
    return {static_cast<float>(tile.X()) * CellSize, static_cast<float>(tile.Y()) * CellSize, 0.0f};
}

Core::Tile* TileExtension::GetTileByWorldPos(Core::Tilemap& tilemap, engine::Vec3 worldPos)
{
    std::int32_t x = 0, y = 0;
    return CellOf(tilemap, worldPos, x, y) ? tilemap.Tile(x, y) : nullptr;
}

const Core::Tile* TileExtension::GetTileByWorldPos(const Core::Tilemap& tilemap, engine::Vec3 worldPos)
{
    std::int32_t x = 0, y = 0;
    return CellOf(tilemap, worldPos, x, y) ? tilemap.Tile(x, y) : nullptr;
}
