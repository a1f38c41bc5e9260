/*
 * Checks the flow field that leads tiles towards a destination, on small grids drawn as text and
 * on random ones. Grid turns a drawing into a tilemap, hands it to the path finder, applies the
 * impassable marks and runs the search, so a test mostly just reads the result. The results are
 * parallel vectors indexed by tile: the weight, the index of the next tile and the direction to
 * it. In the next-tile vector, -2 means arrived and -1 means no route. The last test compares
 * whole fields with a separate reference search.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Core/Building/BuildingData.h"
#include "Core/PathFind.h"
#include "Core/Tilemap.h"
#include "support/ReferencePathFind.h"

using Core::Direction;
using Core::TileContentType;
using Core::Tilemap;

namespace {

// Stands in for a placed scene object; the grid never looks behind the pointer.
struct FakeBuilding {
} s_Building;
Core::Building* AnyBuilding() { return reinterpret_cast<Core::Building*>(&s_Building); }

Core::BuildingData UncrossableEntry()
{
    Core::BuildingData wall;
    wall.Id = 2;
    wall.Uncrossable = true;
    return wall;
}
// Grids are given the address of this entry, not a value, so it has static lifetime and outlives
// every test's map.
const Core::BuildingData s_Wall = UncrossableEntry();
const Core::BuildingData s_Crossable{};

// Rows from the top (highest y) down: '.' ground, 'r' road, 'D' destination, 'S' spawn point,
// '#' uncrossable building placed by the level, 'c' crossable building, 'x' marked impassable.
struct Grid {
    Tilemap map;
    PathFind path;

    // The map takes height before width. The first row sets the width, so the drawing needs at
    // least one row and no row may be longer than the first.
    explicit Grid(const std::vector<std::string>& rows) : map(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()))
    {
        // Impassable marks belong to the path finder rather than the map, so they wait here until
        // SetTilemap has set it up for this grid.
        std::vector<std::pair<int, int>> blocked;
        int height = static_cast<int>(rows.size());
        for (int row = 0; row < height; ++row) {
            // Drawings read top down while y grows upwards: with two rows, row 0 becomes y = 1.
            int y = height - 1 - row;
            for (int x = 0; x < static_cast<int>(rows[row].size()); ++x) {
                switch (rows[row][x]) {
                case 'r': map.SetTileContent(x, y, TileContentType::Road); break;
                case 'D': map.SetTileContent(x, y, TileContentType::Destination); break;
                case 'S': map.SetTileContent(x, y, TileContentType::SpawnPoint); break;
                case '#': map.SetBuilding(*map.Tile(x, y), AnyBuilding(), &s_Wall); break;
                case 'c': map.SetBuilding(*map.Tile(x, y), AnyBuilding(), &s_Crossable); break;
                case 'x': blocked.emplace_back(x, y); break;
                default: break;
                }
            }
        }
        // The order matters: tile contents are complete before the path finder receives the map,
        // marks come after it, and Find runs last because it works from both.
        path.SetTilemap(map);
        for (auto [x, y] : blocked) path.SetCanPass(x, y, false);
        path.Find();
    }

    // Tiles are numbered row by row from the bottom: on a grid 3 wide, (1, 1) is 1 + 1 * 3 = 4.
    int Index(int x, int y) const { return x + y * map.Width(); }
    int PathOf(int x, int y) const { return path.Paths()[static_cast<std::size_t>(Index(x, y))]; }
    Direction DirOf(int x, int y) const { return path.TilePathDirection(*map.Tile(x, y)); }
};

TEST(PathFind, WorkedExampleOnOneRow)
{
    Grid g({"SrD"});
    // Spawn point and destination weigh 3 like ground, and road weighs 0.
    EXPECT_EQ(g.path.Weights(), (std::vector<int>{3, 0, 3}));
    EXPECT_EQ(g.path.Paths(), (std::vector<int>{1, 2, -2}));
    EXPECT_EQ(g.path.Directions(), (std::vector<Direction>{Direction::Right, Direction::Right, Direction::None}));
}

TEST(PathFind, EqualCostsLeaveInTheOrderTheyWereAdded)
{
    Grid g({"..", "D."});
    EXPECT_EQ(g.DirOf(1, 0), Direction::Left);
    EXPECT_EQ(g.DirOf(0, 1), Direction::Down);
    // The corner can go through (1, 0) or (0, 1) at the same cost. Down pins the choice to (1, 0),
    // so a change in the order neighbours are queued shows up here.
    EXPECT_EQ(g.DirOf(1, 1), Direction::Down);
    EXPECT_EQ(g.PathOf(1, 1), g.Index(1, 0));
}

TEST(PathFind, WithoutDestinationsNothingLeadsAnywhere)
{
    Grid g({"S.r", "..."});
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(g.path.Paths()[static_cast<std::size_t>(i)], -1);
        EXPECT_EQ(g.path.TilePathDirection(i), Direction::None);
        EXPECT_EQ(g.path.NextTile(g.map, *g.map.Tile(i)), nullptr);
    }
}

TEST(PathFind, NextTileIsASingleLookupAndNoneAtADestination)
{
    Grid g({"SrD"});
    EXPECT_EQ(g.PathOf(2, 0), -2);
    EXPECT_EQ(g.path.NextTile(g.map, 2, 0), nullptr);
    EXPECT_EQ(g.path.NextTile(g.map, 0, 0), g.map.Tile(1, 0));
    EXPECT_EQ(g.path.NextTile(g.map, *g.map.Tile(1, 0)), g.map.Tile(2, 0));
    EXPECT_EQ(g.path.NextTile(g.map, 5, 0), nullptr);
    // Positions off the grid get an answer instead of an error: a null tile, index -1 or no
    // direction, depending on the call.
    EXPECT_EQ(g.path.NextTileIndex(-1, 0), -1);
    EXPECT_EQ(g.path.TilePathDirection(99), Direction::None);
    EXPECT_EQ(g.path.TilePathDirection(-1), Direction::None);
}

TEST(PathFind, EachTileLeadsToTheCheaperDestination)
{
    // The road to the far destination costs 0; the near one is 3 tiles of ground away.
    Grid g({
        "D...Srrrrrrrrrrrr",
        "................D",
    });
    EXPECT_EQ(g.DirOf(4, 1), Direction::Right);
    // Three tiles of ground from the near destination (cost 9) but two from the road (cost 6).
    EXPECT_EQ(g.DirOf(3, 1), Direction::Right);
    // Counting the tile itself, two ground tiles lie before the near destination (cost 6) and
    // three before the road (cost 9), so the split falls between x = 2 and x = 3.
    EXPECT_EQ(g.DirOf(2, 1), Direction::Left);
    // Ground next to the road joins it rather than walking to the nearer destination.
    EXPECT_EQ(g.DirOf(5, 0), Direction::Up);
}

TEST(PathFind, LevelWallIsEnteredAtItsWeightWhenItIsTheOnlyWay)
{
    Grid g({
        "S#D",
    });
    EXPECT_EQ(g.path.Weights()[1], 10);
    EXPECT_EQ(g.DirOf(0, 0), Direction::Right);
    EXPECT_EQ(g.DirOf(1, 0), Direction::Right);
    // A crossable building weighs like ground.
    Grid c({"ScD"});
    EXPECT_EQ(c.path.Weights()[1], 3);
}

TEST(PathFind, RoutesAroundAWallWhenTheDetourIsCheaper)
{
    Grid g({
        "rrr",
        "S#D",
    });
    // The road above costs nothing to cross, against 10 for going through the wall.
    EXPECT_EQ(g.DirOf(0, 0), Direction::Up);
}

TEST(PathFind, MarkedTilesAreNeverEnteredAndUnmarkingRestoresTheRoute)
{
    Grid g({
        "...",
        "SxD",
        "...",
    });
    EXPECT_EQ(g.PathOf(1, 1), -1);
    EXPECT_EQ(g.DirOf(1, 1), Direction::None);
    // The ways above and below the mark cost the same, so the test accepts either and only rules
    // out the marked tile and having no route.
    EXPECT_NE(g.DirOf(0, 1), Direction::Right);
    EXPECT_NE(g.DirOf(0, 1), Direction::None);

    // Walled off completely: no next step.
    Grid closed({"SxD"});
    EXPECT_EQ(closed.PathOf(0, 0), -1);
    EXPECT_EQ(closed.path.NextTile(closed.map, 0, 0), nullptr);
    closed.path.SetCanPass(1, 0, true);
    closed.path.SetCanPass(7, 7, false); // off the grid: ignored
    closed.path.Find();
    // Unmarking leaves the tile at weight 0, not at the 3 it would have as plain ground.
    EXPECT_EQ(closed.path.Weights()[1], 0);
    EXPECT_EQ(closed.DirOf(0, 0), Direction::Right);
}

TEST(PathFind, SetTilemapReplacesEverythingFromBefore)
{
    Grid g({"SrD"});
    Tilemap other(2, 1);
    other.SetTileContent(0, 1, TileContentType::Destination);
    g.path.SetTilemap(other);
    EXPECT_EQ(g.path.Destinations(), (std::vector<int>{1}));
    // SetTilemap alone lists the destinations and resets the paths to the new size; routes appear
    // only after Find.
    EXPECT_EQ(g.path.Paths(), (std::vector<int>{-1, -1}));
    g.path.Find();
    EXPECT_EQ(g.path.Paths(), (std::vector<int>{1, -2}));
    // The new map is 2 high and 1 wide, so index 1 lies above index 0.
    EXPECT_EQ(g.path.TilePathDirection(0), Direction::Up);
}

TEST(PathFind, AgreesWithThePlainSearchOnRandomGrids)
{
    // A fixed seed with plain remainders gives the same grids on each run, so a reported round can
    // be repeated.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 300; ++round) {
        int width = 1 + static_cast<int>(rng() % 24);
        int height = 1 + static_cast<int>(rng() % 16);
        std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
        const char kinds[] = {'.', '.', 'r', 'r', 'r', '#', 'x', 'c', 'S'};
        for (auto& row : rows)
            for (char& c : row) c = kinds[rng() % sizeof(kinds)];
        int destinations = static_cast<int>(rng() % 4); // also none at all
        for (int d = 0; d < destinations; ++d)
            rows[rng() % static_cast<unsigned>(height)][rng() % static_cast<unsigned>(width)] = 'D';
        Grid g(rows);
        test::ReferenceFlowField reference = test::ReferencePathFind(g.path);
        // Comparing the vectors exactly means ties have to be broken as in the reference, not just
        // that the costs agree.
        ASSERT_EQ(g.path.Paths(), reference.Paths) << "round " << round;
        ASSERT_EQ(g.path.Directions(), reference.Directions) << "round " << round;
        // A second search over the same weights gives the same field.
        g.path.Find();
        ASSERT_EQ(g.path.Paths(), reference.Paths) << "round " << round;
    }
}

} // namespace
