/*
 * Drives the level editor through direct calls, without mouse or GUI, and checks the outcome in
 * the return values, in the records of MapData() and in the grid and view built from those
 * records. The records are the source and the Tilemap with its buildings follows from them, so
 * many tests compare both sides. GoogleTest makes a fresh fixture per test, so each one starts
 * from the new 19 by 11 level. A paint that alters the level returns true and can be undone, while
 * a refused one returns false and leaves no undo step. Saved levels are written to real files and
 * read back with LevelFile::Parse.
 */
#include "EditorFixture.h"

#include <fstream>

#include "Core/LevelFile.h"
#include "Core/TileExtension.h"
#include "GameEntry.h"
#include "engine/core/Log.h"
#include "support/TileRecord.h"

using Core::TileContentType;
using Core::TileData;
using engine::LogCapture;
using engine::LogLevel;

namespace {

using enum EditorDocument::Brush;

class EditorTest : public editor::EditorFixture {};

TEST_F(EditorTest, StartsWithANewLevelShownInTheView)
{
    EXPECT_EQ(editor->MapData().Height, 11);
    EXPECT_EQ(editor->MapData().Width, 19);
    EXPECT_EQ(editor->MapData().Name, "Map");
    EXPECT_EQ(editor->MapData().InitialMana, 300);
    EXPECT_TRUE(editor->MapData().Tiles.empty());
    EXPECT_EQ(editor->Select(), Wall);
    ASSERT_NE(editor->Tilemap, nullptr);
    EXPECT_EQ(GameEntry::Tilemap(), editor->Tilemap.get());
    // One view object per cell: 19 columns times 11 rows make 209. The path arrows are hidden at
    // the start, so their parent has no children yet.
    EXPECT_EQ(Children(map->TileContent), 209u);
    EXPECT_EQ(Children(map->PathContent), 0u);
}

TEST_F(EditorTest, RoadOnAnEmptyCellAddsOneRoadRecordWithoutBuilding)
{
    editor->SelectBrush(Road);
    EXPECT_TRUE(editor->PaintTile(3, 4));
    ASSERT_EQ(editor->MapData().Tiles.size(), 1u);
    // A building id of -1 stands for no building, which is why a road record leaves the building
    // count at zero.
    EXPECT_EQ(editor->MapData().Tiles[0], TileRecord(3, 4, TileContentType::Road, -1));
    EXPECT_EQ(editor->Tilemap->Tile(3, 4)->ConentType(), TileContentType::Road);
    EXPECT_EQ(Buildings(), 0u);
    // The same brush again changes nothing and adds no second record.
    EXPECT_FALSE(editor->PaintTile(3, 4));
    EXPECT_EQ(editor->MapData().Tiles.size(), 1u);
}

TEST_F(EditorTest, BrushesSetContentAndBuildings)
{
    editor->SelectBrush(SpawnPoint);
    editor->PaintTile(0, 5);
    editor->SelectBrush(Heart);
    editor->PaintTile(18, 5);
    editor->SelectBrush(Wall);
    editor->PaintTile(9, 9);
    ASSERT_EQ(editor->MapData().Tiles.size(), 3u);
    EXPECT_EQ(editor->MapData().Tiles[0], TileRecord(0, 5, TileContentType::SpawnPoint, -1));
    // The heart and wall brushes do not map to a content type alone. A heart is a Destination
    // record with building 1, and a wall is an Empty record with building 2, so a wall can only be
    // told from bare ground by its building id.
    EXPECT_EQ(editor->MapData().Tiles[1], TileRecord(18, 5, TileContentType::Destination, 1));
    EXPECT_EQ(editor->MapData().Tiles[2], TileRecord(9, 9, TileContentType::Empty, 2));
    // Three records but two buildings, since the spawn point carries id -1.
    EXPECT_EQ(Buildings(), 2u);
    EXPECT_NE(editor->Tilemap->Tile(18, 5)->Building, nullptr);
    // Shown, not run.
    EXPECT_FALSE(editor->Tilemap->Tile(9, 9)->Building->Enabled());
    // A brush index outside the four is ignored.
    editor->SelectBrush(4);
    EXPECT_EQ(editor->Select(), Wall);
}

TEST_F(EditorTest, WallOnTheHeartChangesNothingAndDoesNotRebuild)
{
    editor->SelectBrush(Heart);
    editor->PaintTile(5, 5);
    // The raw pointers are kept for identity checks: a rebuild would put another Tilemap and
    // another Building in their place, even if the contents came out equal.
    const Core::Tilemap* grid = editor->Tilemap.get();
    const Core::Building* heart = grid->Tile(5, 5)->Building;
    ASSERT_NE(heart, nullptr);
    const Core::MapData before = editor->MapData();

    editor->SelectBrush(Wall);
    // An occupied cell refuses a different brush as well as its own. To change what stands there,
    // the record has to be erased first.
    EXPECT_FALSE(editor->PaintTile(5, 5));
    editor->SelectBrush(Heart);
    EXPECT_FALSE(editor->PaintTile(5, 5));

    EXPECT_EQ(editor->MapData(), before);
    EXPECT_EQ(editor->Tilemap.get(), grid);
    EXPECT_EQ(editor->Tilemap->Tile(5, 5)->Building, heart);
    // Only the heart itself can be undone.
    EXPECT_TRUE(editor->Undo());
    // One undo empties the history, so the two refused paints left no steps of their own that
    // would do nothing when undone.
    EXPECT_FALSE(editor->Document().CanUndo());
}

// Unlike a brush, the button does not look at what already stands on a cell. Duplicate records are
// therefore a legal state of a level, and the view, the save and the parser all have to keep them.
TEST_F(EditorTest, SpawnWallTwiceAddsEveryBorderRecordTwice)
{
    EXPECT_TRUE(editor->PressButton("SpawnWall"));
    EXPECT_TRUE(editor->PressButton("SpawnWall"));
    // Two full rows of 19 and two columns of 9, because the corners already belong to the rows: 38
    // + 18 = 56 records for one press.
    const std::size_t border = 2 * 19 + 2 * 9;
    ASSERT_EQ(editor->MapData().Tiles.size(), 2 * border);
    // Two copies of each record, in the order the border is walked.
    EXPECT_EQ(editor->MapData().Tiles[0], TileData::Wall(0, 0));
    // The walk takes the bottom and the top cell of a column together, so (0, 10) follows (0, 0)
    // directly. The record at index 56 is where the second press starts over.
    EXPECT_EQ(editor->MapData().Tiles[1], TileData::Wall(0, 10));
    EXPECT_EQ(editor->MapData().Tiles[border], TileData::Wall(0, 0));
    EXPECT_EQ(Buildings(), 2 * border);

    auto saved = editor->Save();
    ASSERT_TRUE(saved.Saved) << saved.Message;
    auto read = Core::LevelFile::Parse(engine::Files::ReadText(saved.Path).value(), "Map.json");
    EXPECT_EQ(read.Map.Tiles.size(), 2 * border);
    // Comparing the whole map shows that neither writing nor parsing merges the duplicates or
    // changes the order of the records.
    EXPECT_EQ(read.Map, editor->MapData());
}

TEST_F(EditorTest, ClearTilesEmptiesTheLevel)
{
    editor->PressButton("SpawnWall");
    EXPECT_TRUE(editor->PressButton("ClearTiles"));
    EXPECT_TRUE(editor->MapData().Tiles.empty());
    EXPECT_EQ(Buildings(), 0u);
    // A name that belongs to no button is answered with false.
    EXPECT_FALSE(editor->PressButton("Explode"));
}

TEST_F(EditorTest, BuildingIdZeroIsSavedWithoutItAndReadsBackAsNone)
{
    // The capture has to exist before the level is opened, because the error is logged while the
    // view is being built.
    LogCapture log;
    ASSERT_TRUE(editor->OpenText(R"({ "Height": 11, "Width": 19, "Name": "Map",
        "Tiles": [ { "X": 2, "Y": 3, "ContentType": 3, "BuildingId": 0 } ] })",
        "Zero.json"));
    ASSERT_EQ(editor->MapData().Tiles.size(), 1u);
    // The record keeps the 0 it was read with; only the view leaves the building out.
    EXPECT_EQ(editor->MapData().Tiles[0].BuildingId, 0);
    // The catalogue has no id 0: nothing is placed, the rest of the level shows.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Building 0 is not in the building catalogue"));
    EXPECT_EQ(Buildings(), 0u);
    EXPECT_EQ(editor->Tilemap->Tile(2, 3)->ConentType(), TileContentType::Road);

    auto saved = editor->Save();
    ASSERT_TRUE(saved.Saved) << saved.Message;
    const std::string text = engine::Files::ReadText(saved.Path).value();
    // The id is dropped on saving, so this round trip is not exact: 0 goes out as a missing field
    // and comes back as -1. The road itself survives.
    EXPECT_EQ(text.find("BuildingId"), std::string::npos) << text;
    auto read = Core::LevelFile::Parse(text, "Map.json");
    ASSERT_EQ(read.Map.Tiles.size(), 1u);
    EXPECT_EQ(read.Map.Tiles[0].BuildingId, -1);
    EXPECT_EQ(read.Map.Tiles[0].ContentType, TileContentType::Road);
}

TEST_F(EditorTest, ErasingRemovesTheFirstRecordWithItsBuilding)
{
    // Right-click on a cell without a record: nothing.
    EXPECT_FALSE(editor->EraseTile(2, 2));
    EXPECT_FALSE(editor->Document().CanUndo());

    editor->SelectBrush(Heart);
    editor->PaintTile(4, 4);
    // The heart at (4, 4) lies inside the border, so the walls do not touch it. The total is 56
    // walls and one heart, 57 buildings.
    editor->PressButton("SpawnWall");
    editor->PaintTile(0, 0); // occupied by a wall: nothing
    ASSERT_EQ(Buildings(), 57u);

    EXPECT_TRUE(editor->EraseTile(4, 4));
    EXPECT_EQ(editor->MapData().GetTileData(4, 4), nullptr);
    EXPECT_EQ(editor->Tilemap->Tile(4, 4)->ConentType(), TileContentType::Empty);
    EXPECT_EQ(editor->Tilemap->Tile(4, 4)->Building, nullptr);
    EXPECT_EQ(Buildings(), 56u);
    // Off the grid nothing happens.
    EXPECT_FALSE(editor->EraseTile(-1, 0));
    // Columns run from 0 to 18 on a level 19 wide, so 19 is the first one past the edge.
    EXPECT_FALSE(editor->EraseTile(19, 0));
}

TEST_F(EditorTest, PointsOutsideTheGridDoNothing)
{
    editor->SelectBrush(Road);
    EXPECT_FALSE(editor->PaintTile(-1, 0));
    EXPECT_FALSE(editor->PaintTile(19, 0));
    EXPECT_FALSE(editor->PaintTile(0, 11));
    // Cells are centred on whole coordinates and reach half a unit to each side. Thus -0.51 falls
    // outside, -0.5 still belongs to cell 0, and (18.49, 10.49) belongs to the last cell, (18,
    // 10).
    EXPECT_FALSE(editor->PaintAt({-0.51f, 0, 0}));
    EXPECT_TRUE(editor->MapData().Tiles.empty());
    EXPECT_TRUE(editor->PaintAt({-0.5f, -0.5f, 0}));
    EXPECT_TRUE(editor->PaintAt({18.49f, 10.49f, 0}));
    ASSERT_EQ(editor->MapData().Tiles.size(), 2u);
    EXPECT_EQ(editor->MapData().Tiles[0].X, 0);
    EXPECT_EQ(editor->MapData().Tiles[1].X, 18);
    EXPECT_EQ(editor->MapData().Tiles[1].Y, 10);
}

TEST_F(EditorTest, ScreenPointsGoThroughTheMainCamera)
{
    editor->SelectBrush(SpawnPoint);
    // Projects the centre of a known tile to the screen, so that painting has to find the way back
    // to the same cell through the camera. Depth is dropped, as a mouse position has none.
    const engine::Vec3 screen = camera->WorldToScreenPoint(TileExtension::WorldPos(*editor->Tilemap->Tile(7, 3)));
    EXPECT_TRUE(editor->PaintAtScreen({screen.x, screen.y}));
    ASSERT_NE(editor->MapData().GetTileData(7, 3), nullptr);
    EXPECT_EQ(editor->MapData().GetTileData(7, 3)->ContentType, TileContentType::SpawnPoint);
    EXPECT_TRUE(editor->EraseAtScreen({screen.x, screen.y}));
    EXPECT_TRUE(editor->MapData().Tiles.empty());
}

TEST_F(EditorTest, UndoAndRedoWalkEveryChange)
{
    // Holds a copy of the level before the first change and after each of the five, six in all.
    // Undo number n must give back the copy n places before the last.
    std::vector<Core::MapData> states{editor->MapData()};
    editor->SelectBrush(Road);
    editor->PaintTile(15, 1);
    states.push_back(editor->MapData());
    editor->PressButton("SpawnWall");
    states.push_back(editor->MapData());
    editor->SetName("Level_2");
    states.push_back(editor->MapData());
    editor->SetInitialMana(450);
    states.push_back(editor->MapData());
    editor->SetWidth(10); // the road and the right half of the walls go
    states.push_back(editor->MapData());
    EXPECT_EQ(editor->MapData().GetTileData(15, 1), nullptr);
    EXPECT_EQ(editor->Tilemap->Width(), 10);

    // The index is unsigned, so the loop ends at 1 and reads i - 1. It compares with states[4]
    // first and with states[0] last.
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(editor->Undo());
        EXPECT_EQ(editor->MapData(), states[i - 1]) << i;
    }
    EXPECT_FALSE(editor->Undo());
    EXPECT_EQ(editor->Tilemap->Width(), 19);
    // The view has followed the records back: full width, and no walls left.
    EXPECT_EQ(Buildings(), 0u);

    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(editor->Redo());
        EXPECT_EQ(editor->MapData(), states[i]) << i;
    }
    EXPECT_FALSE(editor->Redo());
    EXPECT_EQ(editor->Tilemap->Width(), 10);
    // Ten columns times eleven rows.
    EXPECT_EQ(Children(map->TileContent), 110u);

    // A new change after an undo drops what could have been redone.
    editor->Undo();
    editor->SelectBrush(Heart);
    editor->PaintTile(5, 5);
    EXPECT_FALSE(editor->Document().CanRedo());
}

TEST_F(EditorTest, PathArrowsFollowTheLevelWhenShown)
{
    editor->SelectBrush(SpawnPoint);
    editor->PaintTile(0, 5);
    editor->SelectBrush(Heart);
    editor->PaintTile(18, 5);
    editor->SetPathVisible(true);
    EXPECT_TRUE(map->PathVisible());
    EXPECT_EQ(Children(map->PathContent), 209u);
    // The spawn point's arrow shows the way.
    EXPECT_TRUE(map->GetPathSprite(0 + 5 * 19)->Enabled());
    // Rebuilt with every change.
    editor->SelectBrush(Wall);
    editor->PaintTile(1, 5);
    // The count stays at one arrow per cell, which shows that the old arrows are removed before
    // the new ones are made.
    EXPECT_EQ(Children(map->PathContent), 209u);
    editor->SetPathVisible(false);
    EXPECT_FALSE(map->PathVisible());
    EXPECT_EQ(Children(map->PathContent), 0u);
}

TEST_F(EditorTest, AnOpenedLevelIsShownAsReadAndFramed)
{
    const auto path = base / "Broken.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Open reads it. On the 5 by 4 grid the record at x = 9 is off the edge, and building
    // 77 is not in the catalogue.
    std::ofstream(path) << R"({ "Height": 4, "Width": 5, "InitialMana": 120, "Tiles": [
        { "X": 0, "Y": 0, "ContentType": 1, "BuildingId": -1 },
        { "X": 9, "Y": 0, "ContentType": 3 },
        { "X": 2, "Y": 1, "BuildingId": 77 },
        { "X": 4, "Y": 3, "ContentType": 2, "BuildingId": 1 } ] })";
    // Gives the old level an undo step, so that the refused Undo further down proves that opening
    // a file starts a new history.
    editor->PressButton("SpawnWall");
    {
        LogCapture quiet;
        ASSERT_TRUE(editor->Open(path));
    }
    EXPECT_EQ(editor->MapData().Width, 5);
    EXPECT_EQ(editor->Tilemap->Width(), 5);
    EXPECT_EQ(editor->Tilemap->Height(), 4);
    EXPECT_EQ(Children(map->TileContent), 20u);
    EXPECT_EQ(Buildings(), 1u); // the heart; the record off the grid and the unknown id are left out
    EXPECT_FALSE(editor->Undo());
    // The camera looks at the middle of the new grid.
    EXPECT_FLOAT_EQ(camera->GetTransform().Position().y, 1.5f * TileExtension::CellSize);

    // Text that is no level leaves the level and its view as they were.
    {
        LogCapture quiet;
        EXPECT_FALSE(editor->OpenText("{ not json", "Junk.json"));
    }
    EXPECT_EQ(editor->Tilemap->Width(), 5);
    EXPECT_EQ(Buildings(), 1u);
}

// A save over a file this editor neither opened nor saved waits for the panel's confirmation.
TEST_F(EditorTest, SavingOverAnotherLevelFileAsksFirst)
{
    const std::filesystem::path path = LevelDir() / "Map_1.json";
    {
        // The inner scope closes the file before the editor looks for it.
        std::ofstream out(path);
        out << "shipped level";
    }
    editor->SetName("Map_1");
    auto asked = editor->Save();
    EXPECT_FALSE(asked.Saved);
    EXPECT_TRUE(editor->AwaitingOverwrite());
    EXPECT_NE(asked.Message.find("already exists"), std::string::npos) << asked.Message;
    EXPECT_EQ(engine::Files::ReadText(path).value(), "shipped level");

    EXPECT_TRUE(editor->PressButton("Cancel"));
    EXPECT_FALSE(editor->AwaitingOverwrite());
    EXPECT_FALSE(editor->PressButton("Overwrite")) << "nothing waits any more";
    EXPECT_EQ(engine::Files::ReadText(path).value(), "shipped level");

    // Cancelling has dropped the earlier request, so Save has to ask again before Overwrite has
    // anything to confirm.
    editor->Save();
    EXPECT_TRUE(editor->PressButton("Overwrite"));
    EXPECT_EQ(Core::LevelFile::Parse(engine::Files::ReadText(path).value(), "Map_1.json").Map.Name, "Map_1");
    // Its own file again: no question.
    editor->PressButton("SpawnWall");
    EXPECT_TRUE(editor->Save().Saved);

    // Opened from a file, it saves back over that file without asking too.
    ASSERT_TRUE(editor->Open(path));
    EXPECT_TRUE(editor->Save().Saved);
}

TEST_F(EditorTest, ATypedJsonEndingIsNotDoubled)
{
    for (const char* typed : {"a.json", "b.JSON"}) {
        editor->SetName(typed);
        auto saved = editor->Save();
        ASSERT_TRUE(saved.Saved) << saved.Message;
        // The ending is recognised in either case and taken off the level's name; the file gets a
        // lower-case one. So "b.JSON" becomes the name "b" and the file "b.json".
        EXPECT_EQ(saved.Path.filename().string(), std::string(typed).substr(0, 1) + ".json");
        EXPECT_EQ(editor->MapData().Name, std::string(typed).substr(0, 1));
    }
}

} // namespace
