/*
 * Checks the level file format from both sides: LevelFile::Write and LevelFile::Parse on text in
 * memory, and LevelTool::Check and LevelTool::Format on files on disk. Parse returns a map
 * together with a list of problems; errors make the level unloadable, while warnings do not. The
 * building catalogue is replaced by the HasBuilding predicate, so these tests need no loaded
 * catalogue. The tool tests write into a temporary folder of their own and compare return values,
 * printed lines and file contents.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "Core/LevelFile.h"
#include "Core/LevelTool.h"
#include "engine/core/Files.h"
#include "support/TileRecord.h"

using Core::LevelFile;
using Core::LevelProblemSeverity;
using Core::MapData;
using Core::TileContentType;
using Core::TileData;

namespace {

// The build has to define REFRACT_TEST_DATA_DIR; Map_Example.json is expected in its "map" folder.
const std::filesystem::path kData = std::filesystem::path(REFRACT_TEST_DATA_DIR) / "map";

// Ids 1 (heart) and 2 (wall) exist; nothing else does.
bool HasBuilding(std::int32_t id) { return id == 1 || id == 2; }

// The in-memory twin of Map_Example.json. The two are compared byte for byte through the writer,
// so a change to one needs the same change in the other. Id -1 means no building, and the
// destination carries the heart, which keeps Parse free of warnings.
MapData Example()
{
    MapData map;
    map.Height = 2;
    map.Width = 3;
    map.Name = "Map";
    map.InitialMana = 300;
    map.Tiles = {TileRecord(0, 0, TileContentType::SpawnPoint, -1), TileRecord(1, 0, TileContentType::Road, -1),
        TileRecord(2, 0, TileContentType::Destination, 1)};
    return map;
}

TEST(LevelFile, WritesTheExampleInTheFileLayoutAndReadsItBack)
{
    std::string text = LevelFile::Write(Example());
    EXPECT_EQ(text, engine::Files::ReadText(kData / "Map_Example.json").value());
    auto result = LevelFile::Parse(text, "Map_Example.json", HasBuilding);
    // Stricter than IsLoadable: the example must not even raise a warning.
    EXPECT_TRUE(result.Problems.empty());
    EXPECT_EQ(result.Map, Example());
}

// Members at zero are left out, even Height, Width and Name of the map, while X and Y stay so that
// each record shows its cell. An absent BuildingId reads back as -1, so a record with id 0 does
// not survive a round trip unchanged.
TEST(LevelFile, LeavesOutZeroValuesButAlwaysWritesXAndY)
{
    MapData map;
    map.Tiles.push_back(TileRecord(0, 0, TileContentType::Empty, 0)); // id 0 is never written
    TileData full = TileRecord(4, 5, TileContentType::Road, 2);
    full.BuildingDestroyable = true;
    full.BuildingDirection = Core::Direction::UpLeft;
    map.Tiles.push_back(full);
    EXPECT_EQ(LevelFile::Write(map),
        "{\n  \"Tiles\": [\n    {\n      \"X\": 0,\n      \"Y\": 0\n    },\n    {\n      \"X\": 4,\n      \"Y\": 5,\n"
        "      \"ContentType\": 3,\n      \"BuildingId\": 2,\n      \"BuildingDestroyable\": true,\n"
        "      \"BuildingDirection\": 8\n    }\n  ]\n}\n");
}

TEST(LevelFile, RoundTripsEveryFieldAndUtf8Names)
{
    MapData map;
    map.Height = 11;
    map.Width = 19;
    map.Name = "第一关";
    map.InitialMana = -5;
    // The remainders make the fields vary independently and cover all four content types and all
    // nine directions. For i = 7 the tile is X 7, Y 7, type 3, building 1 + 1 = 2, direction 7. No
    // cell repeats, since X and Y recur together only after 19 * 11 = 209 steps, and the ids stay
    // within what HasBuilding knows.
    for (int i = 0; i < 40; ++i) {
        TileData t = TileRecord(i % 19, i % 11, static_cast<TileContentType>(i % 4), i % 3 == 0 ? -1 : 1 + i % 2);
        t.BuildingDestroyable = i % 2 == 0;
        t.BuildingDirection = static_cast<Core::Direction>(i % 9);
        map.Tiles.push_back(t);
    }
    auto result = LevelFile::Parse(LevelFile::Write(map), "x.json", HasBuilding);
    // Only loadability is checked, because some of the generated destinations lack the heart and
    // raise a warning.
    EXPECT_TRUE(result.IsLoadable());
    EXPECT_EQ(result.Map, map);
}

// An absent or null member takes its default: 0 for X, Y, ContentType and InitialMana, -1 for
// BuildingId, "" for Name. Height, Width and Tiles have no such default; kBroken shows a missing
// Height or Tiles refused.
TEST(LevelFile, ReaderFillsDefaultsAndIgnoresUnknownMembers)
{
    auto result = LevelFile::Parse(R"({"Height":1,"Width":2,"Extra":[1,2],"Name":null,
        "Tiles":[{"X":1,"Y":0,"Comment":"hi"},{"X":0,"ContentType":2,"BuildingId":null}]})",
        "a.json", HasBuilding);
    ASSERT_TRUE(result.IsLoadable());
    ASSERT_EQ(result.Map.Tiles.size(), 2u);
    EXPECT_EQ(result.Map.Tiles[0], TileRecord(1, 0, TileContentType::Empty, -1));
    EXPECT_EQ(result.Map.Tiles[1], TileRecord(0, 0, TileContentType::Destination, -1));
    EXPECT_EQ(result.Map.InitialMana, 0);
    EXPECT_EQ(result.Map.Name, "");
}

// An empty Tiles array is valid. Both gaps are warnings, reported in a fixed order with the spawn
// point first.
TEST(LevelFile, WarnsAboutMissingSpawnPointAndDestinationButStillLoads)
{
    auto result = LevelFile::Parse(R"({"Height":1,"Width":1,"Tiles":[]})", "Empty.json", HasBuilding);
    EXPECT_TRUE(result.IsLoadable());
    ASSERT_EQ(result.Problems.size(), 2u);
    EXPECT_EQ(result.Problems[0].Severity, LevelProblemSeverity::Warning);
    EXPECT_EQ(result.Problems[0].Message, "Empty.json: no spawn point; no enemies will come");
    EXPECT_EQ(result.Problems[1].Message, "Empty.json: no destination; enemies have nowhere to go");
}

TEST(LevelFile, DestinationsWithoutTheHeartAreOneWarningButStillLoad)
{
    // An enemy that walks to a bare destination never leaves play, so its wave never ends.
    auto result = LevelFile::Parse(R"({"Height":1,"Width":5,"Tiles":[{"X":0,"ContentType":1},
        {"X":2,"ContentType":2,"BuildingId":1},{"X":3,"ContentType":2},{"X":4,"ContentType":2,"BuildingId":2}]})",
        "m.json", HasBuilding);
    EXPECT_TRUE(result.IsLoadable());
    // Of three destinations only the one at X 2 holds building 1. X 3 has no building and X 4 has
    // the wall, so the count is 2, the first is X 3, and they share one message.
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_EQ(result.Problems[0].Severity, LevelProblemSeverity::Warning);
    EXPECT_EQ(result.Problems[0].Message, "m.json: 2 destinations without the heart (BuildingId 1), the first at X 3, Y 0; "
                                          "enemies that reach one stay there and their wave never ends");
}

// A level text that must be refused and the start of its first problem. The rows mark the limits:
// a side of 1 to 1024 and at most 131072 cells, so 1024 x 128 passes while 1024 x 129 = 132096
// does not. Coordinates run from 0 to side - 1, so Width 19 allows X up to 18. Syntax errors count
// bytes from 1 and may point one past the end: 12 bytes of cut-off text give byte 13.
struct BrokenLevel {
    const char* text;
    const char* message; // the first problem reported
};

// Every level here has a spawn point and a destination, so the first problem is the fault.
const BrokenLevel kBroken[] = {
    {R"({"Height":2,)", "Map_1.json: JSON syntax error at byte 13: "},
    {"", "Map_1.json: JSON syntax error at byte 1: "},
    {R"([1,2])", "Map_1.json: the root is an array, not an object"},
    {R"("level")", "Map_1.json: the root is a string, not an object"},
    {R"({"Height":"2","Width":3,"Tiles":[]})", "Map_1.json: Height: expected an integer, got a string"},
    {R"({"Height":2.5,"Width":3,"Tiles":[]})", "Map_1.json: Height: expected an integer, got a fractional number"},
    {R"({"Height":2,"Width":3,"Name":7,"Tiles":[]})", "Map_1.json: Name: expected a string, got an integer"},
    {R"({"Height":2,"Width":3,"InitialMana":true,"Tiles":[]})", "Map_1.json: InitialMana: expected an integer, got a boolean"},
    {R"({"Height":2,"Width":3,"InitialMana":4294967296,"Tiles":[]})",
        "Map_1.json: InitialMana: 4294967296 does not fit a 32-bit integer"},
    {R"({"Width":3,"Tiles":[]})", "Map_1.json: Height missing (a level needs at least 1)"},
    {R"({"Height":0,"Width":3,"Tiles":[]})", "Map_1.json: Height 0 below 1"},
    {R"({"Height":2,"Width":-4,"Tiles":[]})", "Map_1.json: Width -4 below 1"},
    {R"({"Height":2,"Width":1025,"Tiles":[]})", "Map_1.json: Width 1025 above the largest level side 1024"},
    {R"({"Height":2000000000,"Width":2000000000,"Tiles":[]})", "Map_1.json: Height 2000000000 above the largest level side 1024"},
    {R"({"Height":1024,"Width":1024,"Tiles":[]})",
        "Map_1.json: Width 1024 x Height 1024 is 1048576 cells, above the largest level of 131072 cells"},
    {R"({"Height":129,"Width":1024,"Tiles":[]})",
        "Map_1.json: Width 1024 x Height 129 is 132096 cells, above the largest level of 131072 cells"},
    {R"({"Height":1,"Width":2,"Tiles":[{"ContentType":1},{"X":1,"ContentType":2},{}]})",
        "Map_1.json: Tiles: 3 records for 2 cells; a level has at most one record per cell"},
    {R"({"Height":2,"Width":3})", "Map_1.json: Tiles: missing; a level needs a \"Tiles\" array, even an empty one"},
    {R"({"Height":2,"Width":3,"Tiles":{}})", "Map_1.json: Tiles: expected an array, got an object"},
    {R"({"Height":2,"Width":3,"Tiles":[5]})", "Map_1.json: Tiles[0]: expected an object, got an integer"},
    {R"({"Height":11,"Width":19,"Tiles":[{"ContentType":1},{"X":1,"ContentType":2},{},{},{"X":19}]})",
        "Map_1.json: Tiles[4]: X 19 outside 0..18"},
    {R"({"Height":2,"Width":3,"Tiles":[{"ContentType":1},{"X":1,"ContentType":2},{"Y":-1}]})",
        "Map_1.json: Tiles[2]: Y -1 outside 0..1"},
    {R"({"Height":2,"Width":3,"Tiles":[{"X":"1","ContentType":1},{"X":1,"ContentType":2}]})",
        "Map_1.json: Tiles[0]: X: expected an integer, got a string"},
    {R"({"Height":2,"Width":3,"Tiles":[{"ContentType":4},{"X":1,"ContentType":2}]})",
        "Map_1.json: Tiles[0]: ContentType 4 outside 0..3"},
    {R"({"Height":2,"Width":3,"Tiles":[{"ContentType":1},{"X":1,"ContentType":2,"BuildingId":7}]})",
        "Map_1.json: Tiles[1]: BuildingId 7 is not in the building catalogue"},
    {R"({"Height":2,"Width":3,"Tiles":[{"ContentType":1},{"X":1,"ContentType":2,"BuildingId":0}]})",
        "Map_1.json: Tiles[1]: BuildingId 0 is not in the building catalogue"},
    {R"({"Height":2,"Width":3,"Tiles":[{"ContentType":1},{"X":1,"ContentType":2,"BuildingDestroyable":1}]})",
        "Map_1.json: Tiles[1]: BuildingDestroyable: expected true or false, got an integer"},
    {R"({"Height":2,"Width":3,"Tiles":[{"ContentType":1},{"X":1,"ContentType":2,"BuildingDirection":9}]})",
        "Map_1.json: Tiles[1]: BuildingDirection 9 outside 0..8"},
};

TEST(LevelFile, ReportsBrokenLevelsOneLinePerProblem)
{
    for (const BrokenLevel& broken : kBroken) {
        SCOPED_TRACE(broken.text);
        auto result = LevelFile::Parse(broken.text, "Map_1.json", HasBuilding);
        EXPECT_FALSE(result.IsLoadable());
        ASSERT_FALSE(result.Problems.empty());
        EXPECT_EQ(result.Problems[0].Severity, LevelProblemSeverity::Error);
        EXPECT_EQ(result.Problems[0].Message.rfind(broken.message, 0), 0u) << result.Problems[0].Message;
        // The check covers the whole list, including text passed on from the JSON parser, because
        // output is printed one line per problem.
        for (const auto& problem : result.Problems) EXPECT_EQ(problem.Message.find('\n'), std::string::npos);
    }
}

TEST(LevelFile, ReportsEveryProblemButCapsTheFlood)
{
    auto two = LevelFile::Parse(R"({"Height":2,"Width":2,"Tiles":[{"X":5},{"Y":5}]})", "m.json", HasBuilding);
    // Both bad records are reported, so reading goes on after the first error. Neither is a spawn
    // point or a destination, yet the size of 2 shows that those warnings are not added to a level
    // that already has errors.
    ASSERT_EQ(two.Problems.size(), 2u);
    EXPECT_EQ(two.Problems[1].Message, "m.json: Tiles[1]: Y 5 outside 0..1");

    std::string many = R"({"Height":40,"Width":40,"Tiles":[)";
    // 1000 records fit the 40 x 40 = 1600 cells, so the record limit is not hit and each record
    // fails on X 50 alone.
    for (int i = 0; i < 1000; ++i) many += std::string(i ? "," : "") + R"({"X":50})";
    many += "]}";
    auto flood = LevelFile::Parse(many, "m.json", HasBuilding);
    EXPECT_FALSE(flood.IsLoadable());
    // 50 problems are kept and one closing line counts the rest: 1000 - 50 = 950.
    EXPECT_LE(flood.Problems.size(), 51u);
    EXPECT_EQ(flood.Problems.back().Message, "m.json: 950 more problems not shown");
}

TEST(LevelFile, ARepeatedCellIsAWarningNamingBothRecords)
{
    auto result = LevelFile::Parse(R"({"Height":1,"Width":5,"Tiles":[{"X":0,"ContentType":1},{"X":2,"ContentType":2,"BuildingId":1},
        {"X":0,"ContentType":3},{"X":0,"BuildingId":2}]})",
        "m.json", HasBuilding);
    EXPECT_TRUE(result.IsLoadable());
    // Each repeat is matched with the first record of the cell, so Tiles[3] names Tiles[0] and not
    // Tiles[2].
    ASSERT_EQ(result.Problems.size(), 2u);
    EXPECT_EQ(result.Problems[0].Severity, LevelProblemSeverity::Warning);
    EXPECT_EQ(result.Problems[0].Message, "m.json: Tiles[2]: the same cell (X 0, Y 0) as Tiles[0]; the later wins");
    EXPECT_EQ(result.Problems[1].Message, "m.json: Tiles[3]: the same cell (X 0, Y 0) as Tiles[0]; the later wins");
    // The largest accepted level, one record per cell.
    EXPECT_TRUE(LevelFile::Parse(R"({"Height":128,"Width":1024,"Tiles":[]})", "m.json", HasBuilding).IsLoadable());
}

TEST(LevelFile, OversizedLevelIsRefusedBeforeItsRecordsAreRangeChecked)
{
    // The side check fails first; records are not held against a grid that is never built.
    auto result =
        LevelFile::Parse(R"({"Height":5000,"Width":5000,"Tiles":[{"X":4000,"ContentType":1}]})", "big.json", HasBuilding);
    // One problem per side and nothing more: neither the cell count nor the missing destination is
    // reported once a side is too long.
    ASSERT_EQ(result.Problems.size(), 2u);
    EXPECT_EQ(result.Problems[1].Message, "big.json: Width 5000 above the largest level side 1024");
}

// Gives each test its own folder, named after the process id and the test, so that parallel runs
// do not touch each other's files. The folder is removed afterwards with everything in it.
class LevelToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Dir = std::filesystem::temp_directory_path() /
            ("refract_map_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }
    std::string Put(const std::string& name, const std::string& text)
    {
        auto path = m_Dir / name;
        // WriteAtomic returns a value only on failure. EXPECT is needed here because ASSERT can
        // return only from a function without a result.
        EXPECT_FALSE(engine::Files::WriteAtomic(path, text).has_value());
        return path.string();
    }
    std::filesystem::path m_Dir;
};

TEST_F(LevelToolTest, CheckFailsOnlyForFilesWithErrors)
{
    std::string good = Put("good.json", LevelFile::Write(Example()));
    std::string warned = Put("warned.json", R"({"Height":1,"Width":1,"Tiles":[]})");
    std::ostringstream out;
    // Check returns 0 although the second file has warnings; only an error in a file makes it 1.
    EXPECT_EQ(Core::LevelTool::Check({good, warned}, HasBuilding, out), 0);
    EXPECT_NE(out.str().find(good + ": ok"), std::string::npos);
    EXPECT_NE(out.str().find("warning: " + warned + ": no spawn point"), std::string::npos);

    std::string bad = Put("bad.json", R"({"Height":1,"Width":1,"Tiles":[{"X":1}]})");
    std::ostringstream out2;
    // The good file does not outweigh the others, and checking continues after the first failure:
    // both the bad file and the missing one appear in the output.
    EXPECT_EQ(Core::LevelTool::Check({good, bad, (m_Dir / "missing.json").string()}, HasBuilding, out2), 1);
    EXPECT_NE(out2.str().find("error: " + bad + ": Tiles[0]: X 1 outside 0..0"), std::string::npos);
    EXPECT_NE(out2.str().find("error: cannot open " + (m_Dir / "missing.json").string()), std::string::npos);

    // Neither a folder nor an endless device is read; each is one error line at once.
    std::ostringstream out3;
    // Reading /dev/zero would never reach an end, so the file type has to be tested before opening
    // it for reading. Comparing the whole output proves there is one line for each path.
    EXPECT_EQ(Core::LevelTool::Check({m_Dir.string(), "/dev/zero"}, HasBuilding, out3), 1);
    EXPECT_EQ(out3.str(), "error: " + m_Dir.string() + " is not a regular file\nerror: /dev/zero is not a regular file\n");
}

TEST_F(LevelToolTest, FormatRewritesIntoTheWriterLayoutAndLeavesBrokenFilesAlone)
{
    // Members stand in another order than the writer's, and "Note" is unknown to the format.
    // Formatting reorders the known members and drops the unknown one, since the file is written
    // anew from the parsed map.
    std::string compact =
        R"({"Tiles":[{"BuildingId":1,"X":2,"ContentType":2},{"X":0,"ContentType":1,"Note":1}],"Width":3,"Height":2})";
    std::string file = Put("compact.json", compact);
    std::ostringstream out;
    EXPECT_EQ(Core::LevelTool::Format({file}, HasBuilding, out), 0);
    std::string once = engine::Files::ReadText(file).value();
    EXPECT_EQ(once.rfind("{\n  \"Height\": 2,\n  \"Width\": 3,\n  \"Tiles\": [\n", 0), 0u) << once;
    EXPECT_EQ(once.find("Note"), std::string::npos);

    // A file already in the layout stays byte for byte.
    std::string example = Put("example.json", engine::Files::ReadText(kData / "Map_Example.json").value());
    // Equal bytes alone would not show whether the file was written again; the unchanged time
    // does.
    auto before = std::filesystem::last_write_time(example);
    std::ostringstream out2;
    EXPECT_EQ(Core::LevelTool::Format({file, example}, HasBuilding, out2), 0);
    // Formatting a file twice gives the same text as formatting it once, and a file that needs no
    // change prints nothing.
    EXPECT_EQ(engine::Files::ReadText(file).value(), once);
    EXPECT_EQ(engine::Files::ReadText(example).value(), engine::Files::ReadText(kData / "Map_Example.json").value());
    EXPECT_EQ(std::filesystem::last_write_time(example), before);
    EXPECT_EQ(out2.str(), "");

    // X 1 lies outside a level of width 1, so parsing fails. A rewrite would have dropped
    // "Custom", so finding "keep me" afterwards shows that the author's text was left in place.
    std::string broken = Put("broken.json", R"({"Height":1,"Width":1,"Tiles":[{"X":1,"Custom":"keep me"}]})");
    std::ostringstream out3;
    EXPECT_EQ(Core::LevelTool::Format({broken}, HasBuilding, out3), 1);
    EXPECT_NE(engine::Files::ReadText(broken).value().find("keep me"), std::string::npos);
    EXPECT_NE(out3.str().find("not rewritten"), std::string::npos);
}

} // namespace
