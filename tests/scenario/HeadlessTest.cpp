// Whole runs of the headless game on the shipped levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Constant/Setting.h"
#include "Manager/Localization/Localization.h"
#include "Manager/Setting/SettingManager.h"
#include "Play/HeadlessRunner.h"
#include "Play/HeadlessScript.h"
#include "Play/Journal.h"
#include "Play/LevelRecords.h"
#include "Play/RunJournal.h"
#include "engine/core/Files.h"
#include "support/ScratchDataDir.h"

namespace {

// Points at the levels the game ships with, so changes to those files can change the results
// below.
std::string LevelPath(const char* name)
{
    return (engine::Files::ApplicationDataPath() / "Resources" / "Config" / "Map" / name).string();
}

// Three launchers along the first level's road, bought with its 400 mana.
const char* const s_DefenceScript = R"(# launchers beside the road of Map_1
0.5 build 3 5 6 Down      # across the second leg
0.5 build 3 9 6 Down      # across the second leg
1   build 5 12 4 Up       # fan across the second leg
)";

// Two launchers from the start, a divider bought with extra mana at 20 s.
const char* const s_Map2Script = "0 build 3 5 6 Up\n0 build 5 10 4 Down\n20 mana 300\n20 build 19 7 5 Up\n";

// Every test has a folder of its own, also as the game's data folder: the same test of another
// checkout may run beside it and write a script of the same name with other lines.
class HeadlessRun : public ::testing::Test {
protected:
    // The stream is a temporary that closes with its statement, so the file is complete before the
    // runner opens it. The same name written twice is replaced.
    std::string WriteTemp(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = m_Folder.Path() / name;
        std::ofstream(path) << text;
        return path.string();
    }

    // Level, speed, seed and script are all fixed, as the tests that compare reports need. Each
    // call writes the script file again with the same text.
    HeadlessRunner::Options Map2Run() const
    {
        HeadlessRunner::Options options;
        options.LevelPath = LevelPath("Map_2.json");
        options.Seconds = 60.0;
        options.Speed = 2.0f;
        options.Seed = 1234;
        options.ScriptPath = WriteTemp("map2.txt", s_Map2Script);
        return options;
    }

    // Created anew with the fixture for each test, so files left by one test are not seen by the
    // next.
    ScratchDataDir m_Folder{"refract_headless"};
};

} // namespace

TEST_F(HeadlessRun, ADefendedLevelKillsEnemiesAndReportsTheRun)
{
    HeadlessRunner::Options options;
    options.LevelPath = LevelPath("Map_1.json");
    options.Seconds = 180.0;
    options.Speed = 3.0f;
    options.Seed = 42;
    options.ScriptPath = WriteTemp("defence.txt", s_DefenceScript);
    HeadlessRunner::Result result = HeadlessRunner::Run(options);
    // Shows the runner's first error when there is no report. The check for an empty list keeps
    // the message itself from reading past its end.
    ASSERT_TRUE(result.Run.has_value()) << (result.Errors.empty() ? "" : result.Errors[0]);
    const HeadlessRunner::Report& r = *result.Run;
    EXPECT_EQ(r.Level, "Map_1.json");
    // One action for each of the three script lines. None refused means that the places were free
    // and the mana was enough.
    EXPECT_EQ(r.ActionsApplied, 3);
    EXPECT_EQ(r.ActionsRefused, 0);
    EXPECT_GE(r.Waves, 3);
    EXPECT_GT(r.EnemiesKilled, 10);
    EXPECT_GT(r.BulletsFired, 100);
    EXPECT_GT(r.PeakBullets, 3);
    EXPECT_GT(r.PeakEnemies, 0);
    EXPECT_GT(r.Mana, 0) << "kills pay";
    // The run is given 180 seconds and reports the same time at triple speed, so both are measured
    // in game time and speed does not divide them.
    EXPECT_NEAR(r.UsedTime, 180.0f, 0.1f);
    // Holds for either outcome: the game is over exactly when no hit points are left.
    EXPECT_EQ(r.Hp > 0, !r.GameOver);

    nlohmann::json j = nlohmann::json::parse(r.ToJson());
    for (const char* key :
        {"waves", "enemiesKilled", "hp", "mana", "gameOver", "usedTime", "bulletsFired", "peakBullets", "peakEnemies"})
        EXPECT_TRUE(j.contains(key)) << key;
    // The keys alone could carry wrong values, so one of them is compared with the report.
    EXPECT_EQ(j["enemiesKilled"], r.EnemiesKilled);
}

TEST_F(HeadlessRun, AnUndefendedLevelFallsAndEnemiesReachTheHeart)
{
    HeadlessRunner::Options options;
    options.LevelPath = LevelPath("Map_4.json");
    // The starting mana is read from the level file, so the last check still holds when the level
    // is rebalanced.
    const auto level = nlohmann::json::parse(std::ifstream(options.LevelPath));
    options.Seconds = 240.0;
    options.Speed = 3.0f;
    HeadlessRunner::Result result = HeadlessRunner::Run(options);
    ASSERT_TRUE(result.Run.has_value());
    EXPECT_TRUE(result.Run->GameOver);
    // The hit that ends the game may take more than what was left, so the value can drop below
    // zero.
    EXPECT_LE(result.Run->Hp, 0);
    // No script is given, so nothing is built that could fire or kill.
    EXPECT_EQ(result.Run->EnemiesKilled, 0);
    EXPECT_EQ(result.Run->BulletsFired, 0);
    EXPECT_EQ(result.Run->Mana, level["InitialMana"].get<int>()) << "nothing was spent";
}

TEST_F(HeadlessRun, TheDemoPlaysItselfWithoutLevelArgument)
{
    HeadlessRunner::Options options;
    options.Seconds = 60.0;
    HeadlessRunner::Result result = HeadlessRunner::Run(options);
    ASSERT_TRUE(result.Run.has_value());
    // With no level path the runner plays the menu's demo and reports its resource path, where a
    // level given by path is reported by its file name.
    EXPECT_EQ(result.Run->Level, "Config/Map_Menu");
    EXPECT_GT(result.Run->EnemiesKilled, 10);
    EXPECT_FALSE(result.Run->GameOver);
}

TEST_F(HeadlessRun, IdenticalRunsGiveIdenticalReports)
{
    const HeadlessRunner::Options options = Map2Run();
    HeadlessRunner::Result first = HeadlessRunner::Run(options);
    HeadlessRunner::Result second = HeadlessRunner::Run(options);
    ASSERT_TRUE(first.Run.has_value());
    ASSERT_TRUE(second.Run.has_value());
    // Comparing the whole text covers each field that the report writes, also ones added later.
    EXPECT_EQ(first.Run->ToJson(), second.Run->ToJson());
    // Two runs in which nothing happened would be equal as well, so the run must show kills and
    // all four script actions.
    EXPECT_GT(first.Run->EnemiesKilled, 0);
    EXPECT_EQ(first.Run->ActionsApplied, 4);
}

// What an earlier run leaves in the process (grown pools, serial numbers, a heap laid out
// otherwise) and what other runs leave in the data folder (a run to continue, a record,
// settings) change nothing in a run of the same level, seed and script.
TEST_F(HeadlessRun, NeitherAnEarlierRunNorTheDataFolderChangesAReport)
{
    const HeadlessRunner::Options options = Map2Run();
    // The baseline must come first, before the other run has left anything behind.
    HeadlessRunner::Result clean = HeadlessRunner::Run(options);
    ASSERT_TRUE(clean.Run.has_value());

    // Differs from the baseline in level, length, speed, seed and script, so whatever it leaves
    // behind does not fit the run that follows.
    HeadlessRunner::Options other;
    other.LevelPath = LevelPath("Map_1.json");
    other.Seconds = 45.0;
    other.Speed = 3.0f;
    other.Seed = 99;
    other.ScriptPath = WriteTemp("defence.txt", s_DefenceScript);
    // The journal goes to the place where the game looks for a run to continue, which leaves such
    // a run in the data folder.
    other.JournalPath = (engine::Files::PersistentDataPath() / RunJournal::RunFileName).string();
    HeadlessRunner::Result between = HeadlessRunner::Run(other);
    ASSERT_TRUE(between.Run.has_value());
    Journal::ParseResult left = Journal::Load(other.JournalPath);
    ASSERT_TRUE(left.Value.has_value()) << left.Error;
    // Asserted because the record has to be accepted for the data folder to hold one.
    ASSERT_TRUE(LevelRecords::Offer(*left.Value, between.Run->Waves, between.Run->EnemiesKilled, "2020-02-02"));
    {
        // Saved explicitly, and the manager is gone at the end of the block, so a later run can
        // meet these values only through the data folder.
        SettingManager settings;
        settings.SetSetting(Constant::Setting::SoundVolume, "0");
        settings.SetSetting(Constant::Setting::MusicVolume, "1");
        settings.SetSetting(Localization::SettingKey, "en");
        settings.Save();
    }
    // Checks the set-up itself: without a run to continue, the comparison below would prove less
    // than it claims.
    ASSERT_TRUE(RunJournal::ResumableRun().has_value()) << "the menu offers to continue the other run";

    HeadlessRunner::Result after = HeadlessRunner::Run(options);
    ASSERT_TRUE(after.Run.has_value());
    EXPECT_EQ(clean.Run->ToJson(), after.Run->ToJson());
}

TEST_F(HeadlessRun, BadInputStopsTheRunWithAMessage)
{
    // An empty level or script leaves that option unset. The message is a part of the expected
    // error, not its full text.
    struct Row {
        std::string level;
        std::string script;
        std::string message;
    };
    // The device and the folder exist, so they must be refused for their kind and not as missing.
    // Reading /dev/zero would never reach an end. The broken level lacks most of its tiles and
    // puts one outside its width of 3.
    const std::vector<Row> table = {
        {"/no/such/level.json", "", "no such level"},
        {WriteTemp("broken.json", R"({"Height":2,"Width":3,"Tiles":[{"X":9}]})"), "", "could not be loaded"},
        {"", WriteTemp("bad.txt", "1 build 3 x 4\n"), "bad.txt:1: build: ID, X and Y must be integers"},
        {"", "/no/such/script.txt", "cannot open /no/such/script.txt"},
        {"", "/dev/zero", "/dev/zero is not a regular file"},
        {"", std::filesystem::temp_directory_path().string(), " is not a regular file"},
        {"/dev/zero", "", "/dev/zero is not a regular file"},
    };
    for (const Row& row : table) {
        HeadlessRunner::Options options;
        options.LevelPath = row.level;
        options.ScriptPath = row.script;
        // Keeps the test short should a bad input be accepted after all.
        options.Seconds = 1.0;
        HeadlessRunner::Result result = HeadlessRunner::Run(options);
        EXPECT_FALSE(result.Run.has_value()) << row.message;
        // Asserted, because the next line reads the first error.
        ASSERT_FALSE(result.Errors.empty()) << row.message;
        EXPECT_NE(result.Errors[0].find(row.message), std::string::npos) << result.Errors[0];
    }
}

TEST(HeadlessScriptFile, ParsesActionsInTimeOrderAndNamesEveryBadLine)
{
    HeadlessScript::ParseResult ok =
        HeadlessScript::Parse("# c\n\n5 mana 10\n1.5 build 3 4 5 Right # a comment\n1.5 demolish 4 5\n3 build 4 1 1 6\n", "s");
    ASSERT_TRUE(ok.Ok());
    ASSERT_EQ(ok.Actions.size(), 4u);
    // The file begins with the action at 5 s, but the two at 1.5 s and the one at 3 s come before
    // it.
    EXPECT_EQ(ok.Actions[0].Kind, HeadlessScript::Verb::Build);
    EXPECT_EQ(ok.Actions[0].Facing, Core::Direction::Right);
    EXPECT_EQ(ok.Actions[1].Kind, HeadlessScript::Verb::Demolish); // same time: file order
    // A direction can be given as a number: the last field of the line for 3 s is 6, which is
    // DownLeft.
    EXPECT_EQ(ok.Actions[2].Facing, Core::Direction::DownLeft);
    EXPECT_EQ(ok.Actions[3].Amount, 10);
    for (const auto& a : ok.Actions) EXPECT_TRUE(a.Timed);

    // 20000 opening and 20000 closing brackets make the 40000 characters named in the expected
    // message, which quotes only the beginning of the pattern.
    const std::string deep = "expect text A ~" + std::string(20000, '(') + std::string(20000, ')');
    const std::pair<std::string, const char*> bad[] = {
        {"x build 1 2 3", "s:1: unknown action 'x'"},
        {"-1 mana 3", "s:1: time '-1'"},
        {"1.5s mana 3", "s:1: time '1.5s'"},
        {"1", "s:1: missing action"},
        {"1 fly 2 3", "s:1: unknown action 'fly'"},
        {"1 build 3 4", "s:1: build takes"},
        {"1 build 3 4 5 Sideways", "s:1: build: unknown direction 'Sideways'"},
        {"1 build 3 4 5 9", "s:1: build: unknown direction '9'"},
        {"1 demolish 4", "s:1: demolish takes"},
        {"1 mana lots", "s:1: mana takes"},
        {"\n\n2 mana 1 2", "s:3: mana takes"},
        {"press", "s:1: press takes"},
        {"press A B", "s:1: press takes"},
        {"tap 10", "s:1: tap takes"},
        {"tap tile 1 x", "s:1: tap tile takes"},
        {"drag 1 2 3", "s:1: drag takes"},
        {"drag 1 2 3 4 0", "s:1: drag takes"},
        {"pinch 1 2 0", "s:1: pinch takes"},
        {"slide X 1.5", "s:1: slide takes"},
        {"wait", "s:1: wait takes"},
        {"wait soon", "s:1: wait takes"},
        {"waitfor 5", "s:1: waitfor takes"},
        {"expect", "s:1: missing condition"},
        {"expect form Nope open", "s:1: unknown form 'Nope'"},
        {"expect form InGameForm shut", "s:1: form takes"},
        {"expect mana ~ 3", "s:1: unknown comparison '~'"},
        {"expect hp many", "s:1: hp: 'many' is not a number"},
        {"expect gameover maybe", "s:1: gameover takes"},
        {"expect dimmed InGameForm maybe", "s:1: dimmed takes: PATH yes|no"},
        {"expect text A ~([", "s:1: text: '([' is not a pattern that can be used (missing ]"},
        {"expect text A ~(a)\\1", "s:1: text: '(a)\\1' is not a pattern that can be used (invalid escape"},
        {"expect text A ~(?=a)a", "s:1: text: '(?=a)a' is not a pattern that can be used"},
        {deep,
            "s:1: text: '((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((...' is not a pattern that can be used "
            "(the pattern is 40000 characters long, above the limit of 1000)"},
        {"mana 1 \xff", "s:1: the line is not valid UTF-8"},
        {"# \xC0\x80 in a comment", "s:1: the line is not valid UTF-8"},
        {"expect weather sunny", "s:1: unknown condition 'weather'"},
        {"screenshot", "s:1: screenshot takes"},
    };
    for (const auto& [text, message] : bad) {
        HeadlessScript::ParseResult r = HeadlessScript::Parse(text, "s");
        ASSERT_EQ(r.Errors.size(), 1u) << text;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(r.Errors[0].rfind(message, 0), 0u) << r.Errors[0];
        EXPECT_TRUE(r.Actions.empty());
    }
    // Every bad line is named, the good ones between them do not save the script.
    HeadlessScript::ParseResult two = HeadlessScript::Parse("press\nmana 1\nwait x\n", "s");
    ASSERT_EQ(two.Errors.size(), 2u);
    EXPECT_EQ(two.Errors[1].rfind("s:3: wait takes", 0), 0u);
    EXPECT_TRUE(two.Actions.empty());
}

TEST(HeadlessScriptFile, PlayerLinesKeepTheirWordsAndOnlyTimetablesAreSorted)
{
    // Timed lines are sorted only among their neighbours. A line without a time ends the group, so
    // what follows it cannot move ahead of it.
    HeadlessScript::ParseResult r = HeadlessScript::Parse("2 mana 2\n"
                                                          "1 mana 1\n"
                                                          "press InGameForm/SafeArea/Controls/Tog_Pause\n"
                                                          "0.5 mana 3\n"
                                                          "expect text InGameForm/SafeArea/Stats/TxtP_Wave  第 1 波 \n"
                                                          "waitfor 30 form GameOverForm open\n"
                                                          "expect mana >= 250\n"
                                                          "tap tile -1 4\n"
                                                          "drag 10 20 30.5 40\n"
                                                          "pinch 640 360 0.5 1\n"
                                                          "slide PauseMenuForm/SafeArea/Panel/Slider_Sound 0.3\n"
                                                          "screenshot out/in game.png\n",
        "s");
    // The message is evaluated only when the check fails, and then there is an error to show.
    ASSERT_TRUE(r.Ok()) << r.Errors[0];
    ASSERT_EQ(r.Actions.size(), 12u);
    using V = HeadlessScript::Verb;
    EXPECT_EQ(r.Actions[0].Amount, 1); // the first two lines are one timetable
    EXPECT_EQ(r.Actions[1].Amount, 2);
    EXPECT_EQ(r.Actions[2].Kind, V::Press);
    EXPECT_FALSE(r.Actions[2].Timed);
    EXPECT_EQ(r.Actions[2].Path, "InGameForm/SafeArea/Controls/Tog_Pause");
    EXPECT_EQ(r.Actions[3].Amount, 3); // after the press, though its time is earlier
    EXPECT_EQ(r.Actions[4].Cond.What, HeadlessScript::Condition::Kind::Text);
    EXPECT_EQ(r.Actions[4].Cond.Text, "第 1 波"); // inner blanks kept, the ends trimmed
    EXPECT_EQ(r.Actions[5].Kind, V::WaitFor);
    // The number after the verb goes into Seconds, and the rest of the line is read as a
    // condition, just as for expect.
    EXPECT_EQ(r.Actions[5].Seconds, 30.0);
    EXPECT_EQ(r.Actions[5].Cond.Name, "GameOverForm");
    EXPECT_EQ(r.Actions[6].Cond.Op, HeadlessScript::Compare::GreaterEqual);
    EXPECT_EQ(r.Actions[6].Cond.Number, 250.0);
    EXPECT_EQ(r.Actions[7].Kind, V::TapTile);
    // Negative coordinates are accepted here: the parser knows no map and cannot tell whether a
    // tile exists.
    EXPECT_EQ(r.Actions[7].X, -1);
    EXPECT_EQ(r.Actions[8].To.x, 30.5f);
    // The drag line ends after its four coordinates, so the default duration applies. A duration
    // of 0 is an error, as the table of bad lines shows.
    EXPECT_EQ(r.Actions[8].Seconds, HeadlessScript::DefaultGestureSeconds);
    // After the two coordinates come the pinch value and an optional-looking last number, which is
    // stored as the duration.
    EXPECT_EQ(r.Actions[9].Value, 0.5f);
    EXPECT_EQ(r.Actions[9].Seconds, 1.0);
    EXPECT_EQ(r.Actions[10].Value, 0.3f);
    // The file name is the rest of the line, blanks included.
    EXPECT_EQ(r.Actions[11].Text, "out/in game.png");
    // Line numbers start at 1 and are kept with the action, so a failure during play can be traced
    // to its place in the script.
    EXPECT_EQ(r.Actions[11].Line, 12u);
}
