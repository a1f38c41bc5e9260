/*
 * Checks the tile grid, the conversion between world positions and tiles, and the border walls
 * added to map data. Tiles are reached by coordinate or by row-wise index, and both give the same
 * object, whose address the type lists also hold. Lookups outside the grid give null throughout.
 */
#include <gtest/gtest.h>

#include "Core/MapData.h"
#include "Core/TileExtension.h"
#include "Core/Tilemap.h"

using Core::TileContentType;
using Core::Tilemap;

namespace {

TEST(Tilemap, LooksUpTilesByCoordinateAndIndex)
{
    // Unequal sides make a swap of width and height show up: index 5 is x = 5 % 3 = 2, y = 5 / 3 =
    // 1.
    Tilemap map(2, 3); // height first
    EXPECT_EQ(map.Width(), 3);
    EXPECT_EQ(map.Height(), 2);
    EXPECT_EQ(map.Count(), 6);
    EXPECT_EQ(map.Tile(-1, 0), nullptr);
    EXPECT_EQ(map.Tile(3, 0), nullptr);
    EXPECT_EQ(map.Tile(0, 2), nullptr);
    EXPECT_EQ(map.Tile(6), nullptr);
    EXPECT_EQ(map.Tile(-1), nullptr);
    ASSERT_NE(map.Tile(5), nullptr);
    EXPECT_EQ(map.Tile(5)->X(), 2);
    EXPECT_EQ(map.Tile(5)->Y(), 1);
    EXPECT_EQ(map.Tile(1, 1), map.Tile(4));
    EXPECT_EQ(map.Tile(1, 1)->ConentType(), TileContentType::Empty);
}

TEST(Tilemap, ListsKeepTilesInTheOrderTheyBecameThatType)
{
    Tilemap map(3, 3);
    // The tile with the higher index is set first, so a list sorted by index would fail below.
    map.SetTileContent(2, 2, TileContentType::SpawnPoint);
    map.SetTileContent(0, 0, TileContentType::SpawnPoint);
    map.SetTileContent(0, 0, TileContentType::SpawnPoint); // same type: not listed twice
    map.SetTileContent(2, 2, TileContentType::Road); // stays in the list
    map.SetTileContent(1, 1, TileContentType::Destination);
    map.SetTileContent(9, 9, TileContentType::Destination); // off the grid: ignored
    ASSERT_EQ(map.SpawnPointTiles().size(), 2u);
    EXPECT_EQ(map.SpawnPointTiles()[0], map.Tile(2, 2));
    EXPECT_EQ(map.SpawnPointTiles()[1], map.Tile(0, 0));
    // A list entry therefore doesn't prove a tile's current type; callers have to ask the tile.
    EXPECT_EQ(map.Tile(2, 2)->ConentType(), TileContentType::Road);
    ASSERT_EQ(map.DestinationTiles().size(), 1u);
    EXPECT_EQ(map.DestinationTiles()[0], map.Tile(1, 1));
}

TEST(Tilemap, MovedGridKeepsItsTilePointers)
{
    Tilemap map(2, 2);
    map.SetTileContent(1, 1, TileContentType::Destination);
    Core::Tile* tile = map.Tile(1, 1);
    // The lists hold raw tile pointers, so a move has to carry the tiles over without relocating
    // them.
    Tilemap moved = std::move(map);
    EXPECT_EQ(moved.Tile(1, 1), tile);
    EXPECT_EQ(moved.DestinationTiles()[0], tile);
}

TEST(TileExtension, WorldPositions)
{
    Tilemap map(3, 3);
    EXPECT_EQ(TileExtension::WorldPos(*map.Tile(2, 1)), engine::Vec3(2, 1, 0));
    struct Row {
        engine::Vec3 pos;
        int x, y; // -1: none
    };
    // A tile is centred on its whole coordinates and owns its lower edge but not its upper one:
    // -0.5 belongs to 0, 0.5 to 1, and 2.5 is already off the grid. The z value plays no part.
    // Huge values and NaN must be rejected before any conversion to int, which would be undefined
    // for them.
    const Row rows[] = {
        {{-0.5f, -0.5f, 0}, 0, 0},
        {{-0.51f, 0, 0}, -1, -1},
        {{0.49f, 0.49f, 7}, 0, 0},
        {{0.5f, 0.5f, 0}, 1, 1},
        {{2.49f, 2.49f, 0}, 2, 2},
        {{2.5f, 0, 0}, -1, -1},
        {{1e30f, 0, 0}, -1, -1},
        {{NAN, 0, 0}, -1, -1},
    };
    for (const Row& row : rows) {
        const Core::Tile* tile = TileExtension::GetTileByWorldPos(map, row.pos);
        if (row.x < 0) {
            EXPECT_EQ(tile, nullptr) << row.pos.x << "," << row.pos.y;
        } else {
            EXPECT_EQ(tile, map.Tile(row.x, row.y)) << row.pos.x << "," << row.pos.y;
        }
    }
}

TEST(MapData, AddWallsWallsInTheBorderInOrder)
{
    Core::MapData map;
    map.Width = 3;
    map.Height = 3;
    map.Tiles.push_back({});
    Core::MapData::AddWalls(map);
    // Bottom and top go first for each x, corners included, then left and right for the rows
    // between: 2 * 3 + 2 * 1 = 8 walls, added after the record already present.
    const std::pair<int, int> expected[] = {{0, 0}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 2}, {0, 1}, {2, 1}};
    ASSERT_EQ(map.Tiles.size(), 9u);
    for (std::size_t i = 0; i < 8; ++i) {
        const Core::TileData& wall = map.Tiles[i + 1];
        EXPECT_EQ(wall, Core::TileData::Wall(expected[i].first, expected[i].second));
        EXPECT_EQ(wall.BuildingId, 2);
        EXPECT_FALSE(wall.BuildingDestroyable);
        EXPECT_EQ(wall.BuildingDirection, Core::Direction::None);
    }
    // The first record at (0, 0) is the one already there, not its wall.
    EXPECT_EQ(map.GetTileData(0, 0), &map.Tiles[0]);
    // Inner tiles get no record. A non-null result points into Tiles, so it goes stale if that
    // vector reallocates.
    EXPECT_EQ(map.GetTileData(1, 1), nullptr);
}

} // namespace
