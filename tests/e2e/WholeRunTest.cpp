// A whole session played from a script by the headless game: main menu over the demo, level
// list, a level built on, sped up, paused, its volumes changed and lost, the summary, the menu
// again and another level. The script (tests/data/e2e/whole_run.txt) asserts what the player
// sees on the way; these tests assert the run's outcome and what it left on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Play/HeadlessRunner.h"
#include "support/ScratchDataDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

const fs::path s_Script = fs::path(REFRACT_TEST_DATA_DIR) / "e2e" / "whole_run.txt";

// Runs with the settings in a folder of the test's own, empty at the start.
class WholeRun : public ::testing::Test {
protected:
    static HeadlessRunner::Options Options(const std::string& script)
    {
        HeadlessRunner::Options options;
        options.ScriptPath = script;
        options.Seconds = 0.0; // the script decides when it is over
        options.Seed = 7;
        return options;
    }

    std::string WriteScript(const std::string& name, const std::string& text) const
    {
        const fs::path path = m_Data.Path() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    const fs::path& DataDir() const { return m_Data.Path(); }

private:
    ScratchDataDir m_Data{"refract_e2e"};
};

} // namespace

TEST_F(WholeRun, MenuLevelListLevelLostSummaryMenuAndAnotherLevel)
{
    HeadlessRunner::Result result = HeadlessRunner::Run(Options(s_Script.string()));
    ASSERT_TRUE(result.Run.has_value()) << (result.Errors.empty() ? "" : result.Errors[0]);
    for (const std::string& error : result.Errors) ADD_FAILURE() << error;
    const HeadlessRunner::Report& r = *result.Run;
    EXPECT_EQ(r.ExpectFailures, 0);
    EXPECT_EQ(r.ActionsRefused, 0);
    // 17 presses, 4 taps, 2 slides, a drag and a pinch; headless, nobody takes the screenshots.
    EXPECT_EQ(r.ActionsApplied, 25);
    // The run ends in the second level, one launcher (75) bought from its 600 mana.
    EXPECT_EQ(r.Level, "Config/Map/Map_1");
    EXPECT_EQ(r.Mana, 525);
    EXPECT_EQ(r.Hp, 10);
    EXPECT_FALSE(r.GameOver);
    EXPECT_EQ(r.Waves, 1);
    EXPECT_GT(r.BulletsFired, 0) << "the launcher bought in the second level fires";

    // Two volume changes: the file holds both, as the last write left it.
    const std::string expected("\x02\x00\x00\x00"
                               "\x0bSoundVolume\x03"
                               "0.3"
                               "\x0bMusicVolume\x04"
                               "0.65",
        4 + 1 + 11 + 1 + 3 + 1 + 11 + 1 + 4);
    EXPECT_EQ(ReadFile(DataDir() / "Setting.txt"), expected);
}

TEST_F(WholeRun, TheSameScriptAndSeedPlayTheSameSession)
{
    HeadlessRunner::Result first = HeadlessRunner::Run(Options(s_Script.string()));
    HeadlessRunner::Result second = HeadlessRunner::Run(Options(s_Script.string()));
    ASSERT_TRUE(first.Run.has_value());
    ASSERT_TRUE(second.Run.has_value());
    EXPECT_EQ(first.Run->ToJson(), second.Run->ToJson());
}

TEST_F(WholeRun, AWrongExpectationFailsTheRunAndNamesItsLine)
{
    const std::string script = WriteScript("wrong.txt",
        "expect form MainMenuForm open\n"
        "press MainMenuForm/SafeArea/Buttons/Btn_Start\n"
        "expect form GameOverForm open\n"
        "expect text SelectLevelForm/SafeArea/Panel/Trans_Content/Level1 7\n"
        "expect mana > 0\n");
    HeadlessRunner::Result result = HeadlessRunner::Run(Options(script));
    ASSERT_TRUE(result.Run.has_value());
    EXPECT_EQ(result.Run->ExpectFailures, 3);
    ASSERT_EQ(result.Errors.size(), 3u);
    EXPECT_EQ(result.Errors[0], "wrong.txt:3: expected form GameOverForm open, found it closed");
    EXPECT_EQ(
        result.Errors[1], "wrong.txt:4: expected text of SelectLevelForm/SafeArea/Panel/Trans_Content/Level1 \"7\", found \"1\"");
    EXPECT_EQ(result.Errors[2], "wrong.txt:5: expected mana > 0, found 0");
    EXPECT_NE(result.Run->ToJson().find("\"expectFailures\":3"), std::string::npos);
}

TEST_F(WholeRun, APausedGameEndsTheRunOnceTheScriptIsDone)
{
    // Game time stops at the pause: waiting for 600 game seconds would never end.
    HeadlessRunner::Options options = Options(
        WriteScript("pause.txt", "waitfor 3 form LoadingForm closed\npress InGameForm/SafeArea/Controls/Tog_Pause\nwait 1\n"));
    options.LevelPath = "Config/Map/Map_1";
    options.Seconds = 600.0;
    HeadlessRunner::Result result = HeadlessRunner::Run(options);
    ASSERT_TRUE(result.Run.has_value());
    EXPECT_EQ(result.Run->ActionsApplied, 1);
    EXPECT_EQ(result.Run->ExpectFailures, 0);
    EXPECT_LT(result.Run->UsedTime, 0.1f);
}

TEST_F(WholeRun, AScriptHeldByAPauseIsGivenUpAtTheBudget)
{
    HeadlessRunner::Options options = Options(
        WriteScript("stuck.txt", "waitfor 3 form LoadingForm closed\npress InGameForm/SafeArea/Controls/Tog_Pause\n30 mana 5\n"));
    options.LevelPath = "Config/Map/Map_1";
    // Unpaused, the game would reach 30 s well within the budget.
    options.RealSeconds = 40.0;
    HeadlessRunner::Result result = HeadlessRunner::Run(options);
    ASSERT_TRUE(result.Run.has_value());
    EXPECT_EQ(result.Run->ExpectFailures, 1);
    ASSERT_EQ(result.Errors.size(), 1u);
    EXPECT_EQ(result.Errors[0], "stuck.txt:3: the script did not finish within 40 real seconds; 1 line(s) left");
    EXPECT_EQ(result.Run->Mana, 600);
}

TEST_F(WholeRun, TheAskedSpeedShowsOnTheSpeedToggles)
{
    // Speed 3 from the command line is the third toggle, so the pause menu gives back 3.
    HeadlessRunner::Options options = Options(WriteScript("speed.txt",
        "expect speed = 3\n"
        "waitfor 3 form LoadingForm closed\n"
        "press InGameForm/SafeArea/Controls/Btn_Menu\n"
        "expect speed = 0\n"
        "press PauseMenuForm/SafeArea/Panel/Btn_Close\n"
        "waitfor 1 form PauseMenuForm closed\n"
        "expect speed = 3\n"
        "press InGameForm/SafeArea/Controls/Tog_Pause\n"
        "press InGameForm/SafeArea/Controls/Tog_Pause\n"
        "expect speed = 3\n"));
    options.LevelPath = "Config/Map/Map_2";
    options.Speed = 3.0f;
    HeadlessRunner::Result result = HeadlessRunner::Run(options);
    ASSERT_TRUE(result.Run.has_value());
    for (const std::string& error : result.Errors) ADD_FAILURE() << error;
    EXPECT_EQ(result.Run->ActionsRefused, 0);
}
