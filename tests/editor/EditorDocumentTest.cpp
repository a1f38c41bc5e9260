// The editor's document on its own: no scene, no view. Whether a cell holds a building is the
// view's to say, so the tests say it.
#include "EditorFixture.h"

#include <csignal>
#include <fstream>
#include <set>

#include <sys/resource.h>

#include "Constant/Game.h"
#include "Core/GameLogic.h"
#include "Core/LevelFile.h"
#include "EditorDocument.h"
#include "engine/core/Log.h"
#include "support/TileRecord.h"

using Core::TileContentType;
using Core::TileData;
using engine::LogCapture;
using engine::LogLevel;
using Outcome = EditorDocument::Outcome;
namespace fs = std::filesystem;

namespace {

// Uses only the temporary folders of EditorFolders, so a document can be saved for real without
// building a scene or a map view.
class EditorDocumentTest : public editor::EditorFolders {
protected:
    void SetUp() override
    {
        // The base class goes first: it points the resource store at the game's own resources, and
        // the catalogue below is loaded after that.
        EditorFolders::SetUp();
        // The level checker asks the catalogue about building ids.
        if (Constant::Game::BuildingDataDic.Count() == 0) {
            // The catalogue is static and outlives the fixture, so the count check above makes
            // later tests in the same process skip the load. The capture lasts just for this
            // block.
            LogCapture quiet;
            Constant::Game::LoadBuildingData();
        }
    }
    // Every file and folder under the test's temporary folder.
    std::set<fs::path> Tree() const
    {
        // A set is ordered, so two snapshots compare equal whatever order the directory iterator
        // returns. It holds paths, not contents: a file rewritten in place would not show up.
        std::set<fs::path> paths;
        for (const auto& entry : fs::recursive_directory_iterator(base)) paths.insert(entry.path());
        return paths;
    }
    // Walls round the border, and inside them a spawn point, a road and the heart.
    void DrawPlayableLevel()
    {
        // On the new 19 by 11 level this adds 56 wall records. The strokes below add 1 + 15 + 1
        // more on row 5, each on a cell inside the border, which makes 73 records in all.
        doc.SpawnWall();
        doc.Paint(1, 5, EditorDocument::SpawnPoint, false);
        for (int x = 2; x < 17; ++x) doc.Paint(x, 5, EditorDocument::Road, false);
        doc.Paint(17, 5, EditorDocument::Heart, false);
    }

    // GoogleTest builds a new fixture object for each test, so this starts as a new level: named
    // "Map", 19 by 11, 300 mana, no tiles and no history.
    EditorDocument doc;
};

// One stroke on cell (3, 4): what was there, which brush is used, what the view would say, and the
// outcome and single record expected afterwards.
struct BrushCase {
    const char* name;
    // Painted on the cell first, with nothing in the way.
    std::vector<std::int32_t> before;
    std::int32_t brush;
    // The view's answer to whether the cell shows a building. It is given separately from the
    // record, since a record can carry a building id that the view could not place.
    bool occupied;
    Outcome outcome;
    TileData record;
};

// The table shows two kinds of brush. Road and SpawnPoint set the content type and keep the
// building id, so a road under the heart gives Road with id 1. Wall and Heart set the building id
// and are refused on an occupied cell. Heart also makes the content Destination, while Wall leaves
// the content alone, which is why a wall over a heart not shown gives Destination with id 2.
TEST_F(EditorDocumentTest, BrushesOnACell)
{
    using D = EditorDocument;
    const BrushCase cases[] = {
        {"RoadOnAnEmptyCell", {}, D::Road, false, Outcome::Changed, TileRecord(3, 4, TileContentType::Road, -1)},
        {"SpawnPointOnAnEmptyCell", {}, D::SpawnPoint, false, Outcome::Changed,
            TileRecord(3, 4, TileContentType::SpawnPoint, -1)},
        {"WallOnAnEmptyCell", {}, D::Wall, false, Outcome::Changed, TileRecord(3, 4, TileContentType::Empty, 2)},
        {"HeartOnAnEmptyCell", {}, D::Heart, false, Outcome::Changed, TileRecord(3, 4, TileContentType::Destination, 1)},
        {"WallOnTheHeart", {D::Heart}, D::Wall, true, Outcome::Refused, TileRecord(3, 4, TileContentType::Destination, 1)},
        {"HeartOnAWall", {D::Wall}, D::Heart, true, Outcome::Refused, TileRecord(3, 4, TileContentType::Empty, 2)},
        {"RoadUnderTheHeart", {D::Heart}, D::Road, true, Outcome::Changed, TileRecord(3, 4, TileContentType::Road, 1)},
        {"SpawnPointUnderAWall", {D::Wall}, D::SpawnPoint, true, Outcome::Changed,
            TileRecord(3, 4, TileContentType::SpawnPoint, 2)},
        {"RoadAgain", {D::Road}, D::Road, false, Outcome::Unchanged, TileRecord(3, 4, TileContentType::Road, -1)},
        // A building the view could not place does not stand in the way.
        {"WallOnAHeartNotShown", {D::Heart}, D::Wall, false, Outcome::Changed, TileRecord(3, 4, TileContentType::Destination, 2)},
    };
    for (const BrushCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditorDocument fresh;
        for (std::int32_t brush : c.before) fresh.Paint(3, 4, brush, false);
        // Copied after the preparing strokes, so the undo below must take back the tested stroke
        // alone and not those before it.
        const Core::MapData before = fresh.MapData();
        EXPECT_EQ(fresh.Paint(3, 4, c.brush, c.occupied), c.outcome);
        // One record even after two strokes: painting a cell that already has a record edits that
        // record and does not append another. The assertion also guards the index on the next
        // line.
        ASSERT_EQ(fresh.MapData().Tiles.size(), 1u);
        EXPECT_EQ(fresh.MapData().Tiles[0], c.record);
        // Only a change enters the history, and undoing it gives the level as it was.
        if (c.outcome == Outcome::Changed) {
            ASSERT_TRUE(fresh.Undo());
            EXPECT_EQ(fresh.MapData(), before);
        } else {
            // A refused or unchanged stroke adds no step, so whether undo is possible depends on
            // the preparing strokes alone. For example, RoadAgain can still undo its first road.
            EXPECT_EQ(fresh.CanUndo(), !c.before.empty());
        }
    }
}

TEST_F(EditorDocumentTest, OffTheGridNothingHappens)
{
    // A new level has x from 0 to 18 and y from 0 to 10. The first four points lie one step beyond
    // each edge in turn, the last beyond two edges at once.
    const std::pair<int, int> outside[] = {{-1, 0}, {19, 0}, {0, -1}, {0, 11}, {19, 11}};
    for (auto [x, y] : outside) {
        EXPECT_EQ(doc.Paint(x, y, EditorDocument::Road, false), Outcome::Refused) << x << "," << y;
        EXPECT_EQ(doc.Erase(x, y), Outcome::Refused) << x << "," << y;
    }
    // Compared with an untouched document, so a refused stroke may not leave a record or alter
    // another field either.
    EXPECT_EQ(doc.MapData(), EditorDocument{}.MapData());
    EXPECT_FALSE(doc.CanUndo());
    // The corners are on it.
    EXPECT_EQ(doc.Paint(0, 0, EditorDocument::Road, false), Outcome::Changed);
    EXPECT_EQ(doc.Paint(18, 10, EditorDocument::Road, false), Outcome::Changed);
}

TEST_F(EditorDocumentTest, ErasingTakesTheFirstRecordOfTheCell)
{
    // With no record on the cell there is nothing to take away, so erasing is refused and does not
    // count as an unchanged edit.
    EXPECT_EQ(doc.Erase(5, 5), Outcome::Refused);
    doc.SpawnWall();
    // SpawnWall appends without looking for walls already there, so the second call gives each
    // border cell a second record. The test needs such duplicates.
    doc.SpawnWall();
    // Two full rows of 19 and two side columns of 9, the corners being counted with the rows: 38 +
    // 18 = 56.
    const std::size_t border = 2 * 19 + 2 * 9;
    ASSERT_EQ(doc.MapData().Tiles.size(), 2 * border);
    EXPECT_EQ(doc.Erase(0, 0), Outcome::Changed);
    // The second copy of the corner's wall is left, now the first record of the cell.
    EXPECT_EQ(doc.MapData().Tiles.size(), 2 * border - 1);
    // The records keep their order when one is removed. The first was the wall at (0, 0), so the
    // one that followed it, at (0, 10), moves to the front.
    EXPECT_EQ(doc.MapData().Tiles[0], TileData::Wall(0, 10));
    ASSERT_NE(doc.MapData().GetTileData(0, 0), nullptr);
    EXPECT_EQ(doc.Erase(0, 0), Outcome::Changed);
    EXPECT_EQ(doc.MapData().GetTileData(0, 0), nullptr);
    // Both copies are gone after two erasures, so the third finds no record.
    EXPECT_EQ(doc.Erase(0, 0), Outcome::Refused);
}

TEST_F(EditorDocumentTest, HistoryKeepsOnlyChangesUpToItsLimit)
{
    // Edits that leave the level as it was are not steps.
    EXPECT_EQ(doc.SetName("Map"), Outcome::Unchanged);
    // These are the values a new level already has, as is the empty tile list cleared below.
    EXPECT_EQ(doc.SetInitialMana(300), Outcome::Unchanged);
    EXPECT_EQ(doc.SetWidth(19), Outcome::Unchanged);
    EXPECT_EQ(doc.ClearTiles(), Outcome::Unchanged);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.Undo());
    EXPECT_FALSE(doc.Redo());

    // The oldest steps go beyond the limit.
    const int steps = static_cast<int>(EditorDocument::MaxUndo) + 10;
    // Each value differs from the one before it, the first from the initial 300, so each call is a
    // step of its own.
    for (int i = 1; i <= steps; ++i) EXPECT_EQ(doc.SetInitialMana(i), Outcome::Changed);
    int undone = 0;
    while (doc.Undo()) ++undone;
    EXPECT_EQ(undone, static_cast<int>(EditorDocument::MaxUndo));
    // The steps that set mana to 1 through 10 can no longer be undone as a whole: undoing stops at
    // 10, not at the original 300, and one redo then gives 11.
    EXPECT_EQ(doc.MapData().InitialMana, steps - static_cast<int>(EditorDocument::MaxUndo));
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.MapData().InitialMana, steps - static_cast<int>(EditorDocument::MaxUndo) + 1);

    // A new change drops what could have been redone; opening a level drops the whole history.
    doc.SetName("Other");
    // After a single redo there were still steps ahead, so this shows that the rename discarded
    // them.
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_TRUE(doc.CanUndo());
    ASSERT_TRUE(doc.OpenText(R"({ "Height": 2, "Width": 2 })", "Small.json"));
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(EditorDocumentTest, SizesStayWithinTheLevelLimitsAndDropRecordsOutside)
{
    // The same number is asked for both sides; the expected width and height differ when the cell
    // limit cuts in.
    struct SizeCase {
        std::int32_t asked;
        std::int32_t width;
        std::int32_t height;
    };
    // The width is set first, against the new level's height of 11; the height then stops at
    // the cells left.
    constexpr std::int32_t side = Core::LevelFile::MaxSide;
    // Zero and negative sizes rise to 1. A huge request gives the longest side allowed for the
    // width, then as many rows as fit into MaxCells at that width. A size of 7 is within both
    // limits and is kept.
    for (const SizeCase& c :
        {SizeCase{0, 1, 1}, SizeCase{-4, 1, 1}, SizeCase{1 << 20, side, Core::LevelFile::MaxCells / side}, SizeCase{7, 7, 7}}) {
        EditorDocument fresh;
        fresh.SetWidth(c.asked);
        fresh.SetHeight(c.asked);
        EXPECT_EQ(fresh.MapData().Width, c.width) << c.asked;
        EXPECT_EQ(fresh.MapData().Height, c.height) << c.asked;
    }
    // One record for each fate: x 15 is lost when the width becomes 10, y 10 is lost when the
    // height becomes 10, and (9, 9) sits on the last column and row that remain.
    doc.Paint(15, 1, EditorDocument::Road, false);
    doc.Paint(2, 10, EditorDocument::Road, false);
    doc.Paint(9, 9, EditorDocument::Road, false);
    doc.SetWidth(10);
    doc.SetHeight(10);
    ASSERT_EQ(doc.MapData().Tiles.size(), 1u);
    EXPECT_EQ(doc.MapData().Tiles[0].X, 9);
    // Growing again does not bring them back; undo does.
    doc.SetWidth(19);
    EXPECT_EQ(doc.MapData().Tiles.size(), 1u);
    // Three undos take back the width of 19, the height of 10 and the width of 10, in that order.
    // Each resize is one step that also holds the records it dropped.
    doc.Undo();
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(doc.MapData().Tiles.size(), 3u);
}

TEST_F(EditorDocumentTest, UnsafeNamesAreRefusedAndNothingIsWritten)
{
    const std::set<fs::path> before = Tree();
    // Covers the empty name, dot names, path separators, a drive prefix, Windows device names in
    // either case and with an extension, a leading or trailing dot, two dots, spaces, a wildcard,
    // control characters and bytes outside ASCII.
    const char* unsafe[] = {"", "..", ".", "../escape", "../../etc/passwd", "a/b", "a\\b", "/tmp/abs", "C:evil", "CON", "nul",
        "Lpt1.json", "com9", "aux.level", "a.b.c", ".hidden", "trailing.", "a b", "a*b", "tab\tname", "new\nline",
        "\xe5\x90\x8d\xe5\xad\x97"};
    std::vector<std::string> names(std::begin(unsafe), std::end(unsafe));
    // The length is passed explicitly, since building the string from the pointer alone would stop
    // at the NUL and give the acceptable name "x".
    names.push_back(std::string("x\0y", 3));
    // One character over the limit; the accepted names further down include one of exactly
    // MaxNameLength.
    names.push_back(std::string(EditorDocument::MaxNameLength + 1, 'a'));
    for (const std::string& name : names) {
        EXPECT_NE(EditorDocument::UnsafeNameReason(name), std::nullopt) << name;
        EXPECT_FALSE(EditorDocument::Exists(name)) << name;
        // The document takes the name as given and the refusal comes from Save. Were the old name
        // kept here, the save would succeed under it.
        doc.SetName(name);
        LogCapture log;
        auto saved = doc.Save();
        EXPECT_FALSE(saved.Saved) << name;
        EXPECT_TRUE(log.Contains(LogLevel::Info, "is not a safe file name")) << name;
        // A line break in a name must not reach the log as it is, or one message would read as
        // two.
        for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos);
    }
    EXPECT_EQ(Tree(), before);
    // Where "../escape" would land if it were resolved from the application folder; the next check
    // is for the same name resolved from the level folder.
    EXPECT_FALSE(fs::exists(base / "escape.json"));
    EXPECT_FALSE(fs::exists(appDir / "Resources/Config/escape.json"));

    for (const std::string& safe :
        std::vector<std::string>{"Map_1", "level-2", "v1.2", "A", std::string(EditorDocument::MaxNameLength, 'z')}) {
        EXPECT_EQ(EditorDocument::UnsafeNameReason(safe), std::nullopt) << safe;
        // The same query is made before and after the save, so it must follow what is on disk and
        // not merely whether the name is acceptable.
        EXPECT_FALSE(EditorDocument::Exists(safe)) << safe;
        doc.SetName(safe);
        EXPECT_TRUE(doc.Save().Saved) << safe;
        EXPECT_TRUE(fs::exists(LevelDir() / (safe + ".json"))) << safe;
        EXPECT_TRUE(EditorDocument::Exists(safe)) << safe;
    }
}

TEST_F(EditorDocumentTest, SavesTheLevelFileLayoutAndOpensItBack)
{
    doc.SetWidth(3);
    doc.SetHeight(2);
    doc.Paint(0, 0, EditorDocument::SpawnPoint, false);
    doc.Paint(1, 0, EditorDocument::Road, false);
    doc.Paint(2, 0, EditorDocument::Heart, false);
    LogCapture log;
    auto saved = doc.Save();
    ASSERT_TRUE(saved.Saved) << saved.Message;
    EXPECT_EQ(saved.Path, LevelDir() / "Map.json");
    EXPECT_EQ(doc.SavePath(), saved.Path);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Saved level 'Map'"));
    // An exact comparison pins key order, indentation, the final newline and the order of the
    // tiles, which is the order they were painted in. The road and the spawn point have no
    // building, written as -1.
    EXPECT_EQ(engine::Files::ReadText(saved.Path).value(), R"({
  "Height": 2,
  "Width": 3,
  "Name": "Map",
  "InitialMana": 300,
  "Tiles": [
    {
      "X": 0,
      "Y": 0,
      "ContentType": 1,
      "BuildingId": -1
    },
    {
      "X": 1,
      "Y": 0,
      "ContentType": 3,
      "BuildingId": -1
    },
    {
      "X": 2,
      "Y": 0,
      "ContentType": 2,
      "BuildingId": 1
    }
  ]
}
)");

    // A second document reads the file, so equality cannot come from state left in the first one.
    EditorDocument opened;
    ASSERT_TRUE(opened.Open(saved.Path));
    EXPECT_EQ(opened.MapData(), doc.MapData());
    EXPECT_TRUE(opened.Problems().empty());
}

TEST_F(EditorDocumentTest, ALevelWithoutANameTakesItsFileName)
{
    // A file, its text, and the level name expected after opening it.
    struct NameCase {
        const char* file;
        const char* text;
        const char* name;
    };
    // The file's stem is used when the text has no name, and a name inside the text wins over it.
    // A stem that is not acceptable as a level name, such as one with a space, leaves the name
    // empty.
    for (const NameCase& c : {NameCase{"Plain.json", R"({ "Height": 2, "Width": 2 })", "Plain"},
             NameCase{"Named.json", R"({ "Height": 2, "Width": 2, "Name": "Inner" })", "Inner"},
             NameCase{"has space.json", R"({ "Height": 2, "Width": 2 })", ""}}) {
        // The stream is a temporary that is destroyed at the end of this statement, so the text is
        // flushed and the file closed before Open reads it.
        std::ofstream(base / c.file) << c.text;
        EditorDocument fresh;
        ASSERT_TRUE(fresh.Open(base / c.file)) << c.file;
        EXPECT_EQ(fresh.MapData().Name, c.name) << c.file;
        // Taking the file's name is no step of the history.
        EXPECT_FALSE(fresh.CanUndo()) << c.file;
    }
}

TEST_F(EditorDocumentTest, OpeningReportsTheLevelsProblems)
{
    // Two of the four records have errors: x 9 lies outside a width of 5, and building 77 is not
    // in the catalogue.
    std::ofstream(base / "Broken.json") << R"({ "Height": 4, "Width": 5, "InitialMana": 120, "Tiles": [
        { "X": 0, "Y": 0, "ContentType": 1, "BuildingId": -1 },
        { "X": 9, "Y": 0, "ContentType": 3 },
        { "X": 2, "Y": 1, "BuildingId": 77 },
        { "X": 4, "Y": 3, "ContentType": 2, "BuildingId": 1 } ] })";
    std::ofstream(base / "Junk.json") << "{ not json";
    std::ofstream(base / "Flat.json") << R"({ "Height": 0, "Width": 5 })";
    // The problems are fragments of the expected messages, in the order they are reported.
    struct OpenCase {
        const char* file;
        bool opened;
        std::vector<const char*> problems;
    };
    const OpenCase cases[] = {
        // Edited as read, errors and all, so they can be fixed.
        {"Broken.json", true, {"Broken.json: Tiles[1]: X 9 outside 0..4", "BuildingId 77"}},
        {"Junk.json", false, {"JSON syntax error"}}, {"Flat.json", false, {"Height"}},
        {"Missing.json", false, {"Missing.json: No such file or directory"}},
        {"", false, {" is not a regular file"}}, // the folder itself
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.file);
        EditorDocument fresh;
        // Marks the document and puts one step in its history, so a failed open can be seen to
        // leave both alone.
        fresh.SetName("Before");
        LogCapture log;
        EXPECT_EQ(fresh.Open(base / c.file), c.opened);
        // The table may list fewer problems than are reported. At least as many are needed before
        // the loop indexes them.
        ASSERT_GE(fresh.Problems().size(), c.problems.size());
        for (std::size_t i = 0; i < c.problems.size(); ++i) {
            EXPECT_NE(fresh.Problems()[i].Message.find(c.problems[i]), std::string::npos) << fresh.Problems()[i].Message;
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.problems[i]));
        }
        if (c.opened) {
            EXPECT_EQ(fresh.MapData().Width, 5);
            EXPECT_EQ(fresh.MapData().InitialMana, 120);
            // The record outside the grid is kept too, unlike on a resize, which drops such
            // records.
            EXPECT_EQ(fresh.MapData().Tiles.size(), 4u);
        } else {
            // The level being drawn stays as it was.
            EXPECT_EQ(fresh.MapData().Name, "Before");
            EXPECT_EQ(fresh.MapData().Width, EditorDocument::NewWidth);
            // The rename is still undoable, whereas a successful open clears the history.
            EXPECT_TRUE(fresh.CanUndo());
        }
    }
}

TEST_F(EditorDocumentTest, WarnsOfAMissingSpawnPointOrDestination)
{
    // Brushes to paint and the exact warnings they leave; the list is compared in order, spawn
    // point before destination.
    struct WarningCase {
        std::vector<std::int32_t> brushes;
        std::vector<std::string> warnings;
    };
    const std::string noSpawn = "no spawn point; no enemies will come";
    const std::string noDestination = "no destination; enemies have nowhere to go";
    const WarningCase cases[] = {
        {{}, {noSpawn, noDestination}},
        {{EditorDocument::Wall, EditorDocument::Road}, {noSpawn, noDestination}},
        {{EditorDocument::SpawnPoint}, {noDestination}},
        {{EditorDocument::Heart}, {noSpawn}},
        {{EditorDocument::SpawnPoint, EditorDocument::Heart}, {}},
    };
    for (const WarningCase& c : cases) {
        EditorDocument fresh;
        // Brush i goes to cell (i, 0), so no stroke lands on the record of another.
        for (std::size_t i = 0; i < c.brushes.size(); ++i) fresh.Paint(static_cast<int>(i), 0, c.brushes[i], false);
        EXPECT_EQ(fresh.Warnings(), c.warnings) << c.brushes.size();
        // Saving logs them and still saves.
        LogCapture log;
        EXPECT_TRUE(fresh.Save().Saved);
        // The count rules out extra warnings, which matters for the last case, where none may be
        // logged.
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings.size());
        for (const std::string& warning : c.warnings) EXPECT_TRUE(log.Contains(LogLevel::Warning, "Level 'Map': " + warning));
    }
}

TEST_F(EditorDocumentTest, SavedLevelLoadsInTheGame)
{
    DrawPlayableLevel();
    doc.SetInitialMana(420);
    doc.SetName("Level-7");
    auto saved = doc.Save();
    ASSERT_TRUE(saved.Saved) << saved.Message;
    EXPECT_EQ(saved.Path.filename(), "Level-7.json");

    // The text comes from disk, so the parser and the game both get what was really written.
    const std::string text = engine::Files::ReadText(saved.Path).value();
    auto parsed = Core::LevelFile::Parse(text, "Level-7.json");
    EXPECT_TRUE(parsed.Problems.empty());
    EXPECT_EQ(parsed.Map, doc.MapData());

    // Load takes no arguments: the level text and its name are handed over through these static
    // members, which must be set first.
    GameLogic::MapJson = text;
    GameLogic::MapName = "Level-7.json";
    {
        LogCapture quiet; // no map view here: the buildings are only reported
        ASSERT_TRUE(GameLogic::Load().Ok());
    }
    EXPECT_EQ(GameLogic::Mana(), 420);
    ASSERT_EQ(GameLogic::Tilemap()->SpawnPointTiles().size(), 1u);
    EXPECT_EQ(GameLogic::Tilemap()->SpawnPointTiles()[0]->X(), 1);
    EXPECT_EQ(GameLogic::Tilemap()->Tile(17, 5)->ConentType(), TileContentType::Destination);
    // At (3, 5) the next road cell is to the right, towards the heart at x 17.
    ASSERT_NE(GameLogic::WaveSpawner(), nullptr);
    // The road leads from the spawn point to the heart.
    EXPECT_EQ(GameLogic::PathFind()->TilePathDirection(*GameLogic::Tilemap()->Tile(3, 5)), Core::Direction::Right);
}

TEST_F(EditorDocumentTest, SaveFailingHalfWayKeepsTheOldFile)
{
    DrawPlayableLevel();
    ASSERT_TRUE(doc.Save().Saved);
    const fs::path path = LevelDir() / "Map.json";
    const std::string old = engine::Files::ReadText(path).value();
    // Far more than the 256 bytes allowed below, so the write is sure to be cut short.
    ASSERT_GT(old.size(), 1000u);

    // The count expected once the border is walled a second time: 73 + 56 = 129. The extra records
    // also make the new text differ from the old.
    const std::size_t records = doc.MapData().Tiles.size() + 56;
    doc.SpawnWall();
    // The file system refuses the new text after its first bytes: a real short write.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error instead, so it must be set before the limit is lowered.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Just the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without privileges.
    small.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture log;
    auto result = doc.Save();
    // Restored before any check runs, because the limit holds for the whole process and a failed
    // assertion would otherwise leave it in force for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(result.Saved);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Saving level 'Map' failed")) << result.Message;
    EXPECT_EQ(engine::Files::ReadText(path).value(), old);
    // No temporary file is left behind.
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(LevelDir())) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
    // The level in memory is untouched and the next save goes through.
    EXPECT_EQ(doc.MapData().Tiles.size(), records);
    EXPECT_TRUE(doc.Save().Saved);
}

TEST_F(EditorDocumentTest, AMissingFolderIsReportedAsInfoAndChangesNothing)
{
    // Takes away the folder the fixture made, so the save has nowhere to write.
    fs::remove_all(LevelDir());
    const Core::MapData before = doc.MapData();
    LogCapture log;
    auto result = doc.Save();
    EXPECT_FALSE(result.Saved);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Saving level 'Map' failed"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(doc.MapData(), before);
    // Save does not create the missing folder by itself.
    EXPECT_FALSE(fs::exists(LevelDir()));
    EXPECT_FALSE(EditorDocument::Exists("Map"));
}

} // namespace
