/*
 * Draws levels through the map editor component in a real scene and checks what its Save leaves on
 * disk and in memory. A brush is selected first and then stays in use for the tiles painted after
 * it; the edits gather in the editor's MapData, which Save writes to the level folder under the
 * level's name. One test takes the written text on through the level parser into the game. The
 * others make Save fail through a bad name, a missing folder or a short write, and expect earlier
 * files and the level to stay as they were.
 */
#include "EditorFixture.h"

#include <csignal>
#include <fstream>
#include <set>

#include <sys/resource.h>

#include "Core/GameLogic.h"
#include "Core/LevelFile.h"
#include "engine/core/Log.h"

using Core::TileContentType;
using engine::LogCapture;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {

// The editor and its scene are built anew for each test, over a temporary application folder.
class EditorSaveTest : public editor::EditorFixture {
protected:
    // Every file and folder under the test's temporary folder.
    std::set<fs::path> Tree() const
    {
        // Ordered, so two snapshots can be compared directly; they show added or removed paths,
        // not changed contents.
        std::set<fs::path> paths;
        for (const auto& entry : fs::recursive_directory_iterator(base)) paths.insert(entry.path());
        return paths;
    }
    // Walls round the border, and inside them a spawn point, a road and the heart.
    void DrawPlayableLevel()
    {
        // Adds the 56 border walls of the 19 by 11 level. With the 17 strokes on row 5 that makes
        // 73 records.
        editor->PressButton("SpawnWall");
        editor->SelectBrush(1);
        editor->PaintTile(1, 5);
        editor->SelectBrush(2);
        for (int x = 2; x < 17; ++x) editor->PaintTile(x, 5);
        editor->SelectBrush(3);
        editor->PaintTile(17, 5);
    }
};

TEST_F(EditorSaveTest, WritesTheLevelFileLayoutNamedAfterTheLevel)
{
    // Shrinks the level first, so that the three tiles fill its top row in the expected text.
    editor->SetWidth(3);
    editor->SetHeight(2);
    editor->SelectBrush(1);
    editor->PaintTile(0, 0);
    editor->SelectBrush(2);
    editor->PaintTile(1, 0);
    editor->SelectBrush(3);
    editor->PaintTile(2, 0);
    LogCapture log;
    auto saved = editor->Save();
    ASSERT_TRUE(saved.Saved) << saved.Message;
    EXPECT_EQ(saved.Path, LevelDir() / "Map.json");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Saved level 'Map'"));
    // Brushes 1, 2 and 3 come out as content types 1, 3 and 2: the brush number is not the number
    // stored in the file.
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
}

TEST_F(EditorSaveTest, SavedLevelLoadsInTheGame)
{
    DrawPlayableLevel();
    editor->SetInitialMana(420);
    editor->SetName("Level-7");
    auto saved = editor->Save();
    ASSERT_TRUE(saved.Saved) << saved.Message;
    EXPECT_EQ(saved.Path.filename(), "Level-7.json");

    const std::string text = engine::Files::ReadText(saved.Path).value();
    auto parsed = Core::LevelFile::Parse(text, "Level-7.json");
    EXPECT_TRUE(parsed.Problems.empty());
    // The level read back must equal the one still held by the editor, including its name and
    // mana.
    EXPECT_EQ(parsed.Map, editor->MapData);

    // Load reads the level from these static members, so both are set before the call.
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
    ASSERT_NE(GameLogic::WaveSpawner(), nullptr);
    // The road leads from the spawn point to the heart.
    EXPECT_EQ(GameLogic::PathFind()->TilePathDirection(*GameLogic::Tilemap()->Tile(3, 5)), Core::Direction::Right);
}

TEST_F(EditorSaveTest, UnsafeNamesAreRefusedAndNothingIsWritten)
{
    const std::set<fs::path> before = Tree();
    const char* unsafe[] = {"", "..", ".", "../escape", "../../etc/passwd", "a/b", "a\\b", "/tmp/abs", "C:evil", "CON",
        "nul", "Lpt1.json", "com9", "aux.level", "a.b.c", ".hidden", "trailing.", "a b", "a*b", "tab\tname",
        "new\nline", "\xe5\x90\x8d\xe5\xad\x97"};
    std::vector<std::string> names(std::begin(unsafe), std::end(unsafe));
    // The explicit length keeps the NUL and what follows it inside the name.
    names.push_back(std::string("x\0y", 3));
    names.push_back(std::string(CreateMapGUI::MaxNameLength + 1, 'a'));
    for (const std::string& name : names) {
        // Setting the name does not reject it; the refusal is expected from Save.
        editor->SetName(name);
        LogCapture log;
        auto saved = editor->Save();
        EXPECT_FALSE(saved.Saved) << name;
        EXPECT_TRUE(log.Contains(LogLevel::Info, "is not a safe file name")) << name;
        for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos);
    }
    EXPECT_EQ(Tree(), before);
    EXPECT_FALSE(fs::exists(base / "escape.json"));
    // The place "../escape" would reach from the level folder.
    EXPECT_FALSE(fs::exists(appDir / "Resources/Config/escape.json"));

    // The last name has exactly the greatest length allowed, one less than the longest refused
    // above.
    for (const std::string& safe : std::vector<std::string>{"Map_1", "level-2", "v1.2", "A", std::string(CreateMapGUI::MaxNameLength, 'z')}) {
        EXPECT_EQ(CreateMapGUI::UnsafeNameReason(safe), std::nullopt) << safe;
        editor->SetName(safe);
        EXPECT_TRUE(editor->Save().Saved) << safe;
        EXPECT_TRUE(fs::exists(LevelDir() / (safe + ".json"))) << safe;
    }
}

TEST_F(EditorSaveTest, SaveFailingHalfWayKeepsTheOldFile)
{
    DrawPlayableLevel();
    ASSERT_TRUE(editor->Save().Saved);
    const fs::path path = LevelDir() / "Map.json";
    const std::string old = engine::Files::ReadText(path).value();
    ASSERT_GT(old.size(), 1000u);

    // Pressing the button again appends another 56 walls to the 73 records, so 129 must remain
    // after the failed save.
    const std::size_t records = editor->MapData.Tiles.size() + 56;
    editor->PressButton("SpawnWall");
    // The file system refuses the new text after its first bytes: a real short write.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal would end the process at the size limit; ignored, the write returns
    // an error that Save can report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // The hard limit is left alone so that the soft one can be raised again.
    small.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture log;
    auto result = editor->Save();
    // Lifted before the checks, since the limit applies to the whole process.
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
    EXPECT_EQ(editor->MapData.Tiles.size(), records);
    EXPECT_TRUE(editor->Save().Saved);
}

TEST_F(EditorSaveTest, AMissingFolderIsReportedAsInfoAndChangesNothing)
{
    fs::remove_all(LevelDir());
    const Core::MapData before = editor->MapData;
    LogCapture log;
    auto result = editor->Save();
    EXPECT_FALSE(result.Saved);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Saving level 'Map' failed"));
    // A failed save is told to the user as information, so no error may be logged.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(editor->MapData, before);
    EXPECT_FALSE(fs::exists(LevelDir()));
}

} // namespace
