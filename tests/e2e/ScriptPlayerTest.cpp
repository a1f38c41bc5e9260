// The script player against the game's own scene, frame by frame: when lines run, what a
// press, tap, drag and pinch reach, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Constant/Game.h"
#include "Core/Building/BuildingData.h"
#include "Core/GameLogic.h"
#include "GameEntry.h"
#include "Manager/CameraController.h"
#include "Play/GameScene.h"
#include "Play/HeadlessRunner.h"
#include "Play/HeadlessScript.h"
#include "Play/ScriptPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "support/ScratchDataDir.h"
#include "support/ScreenPoint.h"

namespace {

// Builds the whole game scene for each test and leaves it at the main menu. Tests that need a map
// call EnterLevel, then let Player parse a script and Play run it, and compare the counters,
// failures and log lines it leaves behind.
class ScriptPlay : public ::testing::Test {
protected:
    static constexpr float Frame = HeadlessRunner::FrameSeconds;

    void SetUp() override
    {
        // The generator is shared and keeps its state between tests, so it is seeded before the
        // scene is built to make each run start alike.
        engine::Random::Shared().Seed(3);
        GameEntry::Event().Update();
        GameScene::Build(scene);
        scene.Frame(0.0f); // the main menu over the demo
    }
    void TearDown() override
    {
        GameEntry::OnExitGame();
        GameEntry::Event().Update();
    }

    // A failed ASSERT here leaves only this helper and not the test that called it. The frame at
    // the end lets the level run once before a script looks for its controls.
    void EnterLevel(const std::string& path = "Config/Map/Map_1")
    {
        std::vector<std::string> errors;
        auto level = HeadlessRunner::ReadLevel(path, errors);
        ASSERT_TRUE(level.has_value());
        ASSERT_TRUE(HeadlessRunner::EnterLevel(scene, *level, errors));
        scene.Frame(Frame);
    }

    static ScriptPlayer Player(const std::string& text)
    {
        HeadlessScript::ParseResult script = HeadlessScript::Parse(text, "t");
        // EXPECT is used because ASSERT cannot appear in a function that returns a value. The name
        // "t" given to the parser comes back as the prefix of messages, as in "t:2:" for the
        // second line.
        EXPECT_TRUE(script.Ok()) << (script.Errors.empty() ? "" : script.Errors[0]);
        return ScriptPlayer(std::move(script));
    }

    // Plays until the script is done (at most `limit` frames); returns the frames it took.
    int Play(ScriptPlayer& player, int limit = 2000)
    {
        int frames = 0;
        for (; frames < limit; ++frames) {
            player.BeforeFrame(scene);
            // The check sits between the script's turn and the scene's frame, so the call that
            // finds the script done is not counted. A script that is still running at the limit
            // returns `limit`, which is why some tests also assert Finished.
            if (player.Finished()) break;
            scene.Frame(Frame);
        }
        return frames;
    }

private:
    ScratchDataDir m_Data{"refract_play"}; // outlives the scene

protected:
    engine::Scene scene;
};

} // namespace

TEST_F(ScriptPlay, TimetablesRunInTimeOrderAndEachUntimedLineTakesAFrameOfItsOwn)
{
    EnterLevel();
    const int start = GameLogic::Mana();
    // Timed lines next to each other are one timetable; the untimed ones follow it in file
    // order, one frame apart; the expectation sees the frame after the last of them.
    ScriptPlayer player = Player("1 mana 100\n"
                                 "0.5 mana 10\n"
                                 "0.5 mana 20\n"
                                 "mana 1\n"
                                 "mana 1\n"
                                 "expect mana = " +
        std::to_string(start + 132) + "\n");
    std::vector<std::pair<double, int>> changes; // (game time, mana) whenever the mana moved
    int last = start;
    // Plays by hand instead of through Play, since the mana has to be read after the script's
    // lines have run but before the frame moves the clock on.
    for (int i = 0; i < 200 && !player.Finished(); ++i) {
        player.BeforeFrame(scene);
        // The second argument stores the new mana in `last` as well, so each change is recorded
        // once. The totals expected are start + 30, + 130, + 131 and + 132.
        if (GameLogic::Mana() != last) changes.emplace_back(scene.GetTime().GameTime(), last = GameLogic::Mana());
        scene.Frame(Frame);
    }
    ASSERT_TRUE(player.Finished());
    EXPECT_EQ(player.ExpectFailures(), 0);
    // Five mana lines count as applied; the expect line does not.
    EXPECT_EQ(player.Applied(), 5);
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].second, start + 30) << "both 0.5 s lines in one frame";
    EXPECT_GE(changes[0].first, 0.5);
    EXPECT_LT(changes[0].first, 0.5 + Frame + 1e-3);
    EXPECT_EQ(changes[1].second, start + 130);
    EXPECT_NEAR(changes[2].first - changes[1].first, Frame, 1e-4) << "the first untimed line on the next frame";
    EXPECT_NEAR(changes[3].first - changes[2].first, Frame, 1e-4);
}

TEST_F(ScriptPlay, WaitsCountRealTimeWhileTheGameIsPaused)
{
    EnterLevel();
    ScriptPlayer player = Player("press InGameForm/SafeArea/Controls/Tog_Pause\n"
                                 "wait 2\n"
                                 "expect speed = 0\n"
                                 "press InGameForm/SafeArea/Controls/Tog_Pause\n"
                                 "expect speed = 1\n");
    const double gameStart = scene.GetTime().GameTime();
    const int frames = Play(player);
    ASSERT_TRUE(player.Finished());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_EQ(player.ExpectFailures(), 0) << player.Failures().front();
    // Every frame lasts the same real time, so the frame count measures the wait: 2 s worth of
    // frames plus a few for the other lines. Had the wait run on game time, which stands still
    // here, Play would have hit its limit.
    EXPECT_NEAR(frames, 2 / Frame + 3, 2);
    EXPECT_LT(scene.GetTime().GameTime() - gameStart, 0.1);
}

TEST_F(ScriptPlay, APressReachesOnlyAControlThePlayerCanSee)
{
    EnterLevel();
    // The pause menu's shade covers the in-game controls; a missing path is no control at all.
    ScriptPlayer player = Player("press InGameForm/SafeArea/Controls/Btn_Menu\n"
                                 "press InGameForm/SafeArea/Controls/Tog_Play3\n"
                                 "press InGameForm/SafeArea/Controls/Tog_Nothing\n"
                                 "press NoSuchRoot/Child\n"
                                 "slide PauseMenuForm/SafeArea/Panel/Btn_Close 0.5\n"
                                 "expect speed = 0\n");
    engine::LogCapture log;
    Play(player);
    // Only the first press takes effect, and it opens the menu that then hides the rest. Each
    // refusal is logged and the script goes on to the next line. Btn_Close is on the screen but
    // refuses `slide`, as it is no slider.
    EXPECT_EQ(player.Applied(), 1);
    EXPECT_EQ(player.Refused(), 4);
    EXPECT_EQ(player.ExpectFailures(), 0);
    EXPECT_TRUE(log.Contains("t:2: had no effect: InGameForm/SafeArea/Controls/Tog_Play3 is covered by Shade"));
    EXPECT_TRUE(log.Contains("t:3: had no effect: no control InGameForm/SafeArea/Controls/Tog_Nothing on the screen"));
    EXPECT_TRUE(log.Contains("t:5: had no effect: no slider PauseMenuForm/SafeArea/Panel/Btn_Close on the screen"));
}

TEST_F(ScriptPlay, AFullScenePathReachesTheSameControlAsAFormPath)
{
    // The press uses the path from the scene's root down, where the other tests begin at the
    // form's name. No level is entered, as SetUp already shows the main menu.
    ScriptPlayer player = Player("press UI/UIFormContent/Normal/MainMenuForm/SafeArea/Buttons/Btn_Start\n"
                                 "expect form SelectLevelForm open\n");
    Play(player);
    EXPECT_EQ(player.Applied(), 1);
    EXPECT_EQ(player.ExpectFailures(), 0) << player.Failures().front();
}

TEST_F(ScriptPlay, TapsBuildWhereThePlayerTouchesAndMissBesideTheGrid)
{
    EnterLevel();
    // Taken before the script is put together, because the expected amounts are written into its
    // text as numbers.
    const int start = GameLogic::Mana();
    ScriptPlayer player = Player("press InGameForm/SafeArea/BuildMenu/Content/Selection3\n"
                                 "tap tile -3 4\n"
                                 "expect mana = " +
        std::to_string(start) +
        "\n"
        "tap tile 5 4\n"
        "expect mana = " +
        std::to_string(start - Constant::Game::BuildingDataDic[3].Cost) + "\n");
    Play(player);
    // The press and both taps count as applied: a tap beside the grid is still a valid touch, it
    // just builds nothing. It also leaves the palette choice in place, as the second tap builds
    // without a new press.
    EXPECT_EQ(player.Applied(), 3);
    EXPECT_EQ(player.ExpectFailures(), 0) << player.Failures().front();
    ASSERT_NE(GameLogic::Tilemap()->Tile(5, 4)->Building, nullptr);
}

TEST_F(ScriptPlay, AScriptSeesAPaletteEntryDimmedUntilTheManaAllowsIt)
{
    EnterLevel();
    const std::string entry = "InGameForm/SafeArea/BuildMenu/Content/Selection";
    // The first line takes away all the mana there is. The waitfor lines then give the palette up
    // to a second to follow each change. At 100 mana entry 3 is lit while entry 10 stays dimmed,
    // and the last two expectations are wrong on purpose, to show how their failures read.
    ScriptPlayer player = Player("mana " + std::to_string(-GameLogic::Mana()) +
        "\n"
        "waitfor 1 dimmed " +
        entry +
        "3 yes\n"
        "mana 100\n"
        "waitfor 1 dimmed " +
        entry +
        "3 no\n"
        "expect dimmed " +
        entry +
        "10 yes\n"
        "expect dimmed " +
        entry +
        "3 yes\n"
        "expect dimmed InGameForm/SafeArea/Controls/Tog_Pause no\n");
    Play(player);
    ASSERT_EQ(player.ExpectFailures(), 2);
    EXPECT_EQ(player.Failures()[0], "t:6: expected " + entry + "3 dimmed, found it lit");
    // Asking for "no" does not make a control without a dimmed state pass: the line fails because
    // the toggle is no palette entry.
    EXPECT_EQ(player.Failures()[1],
        "t:7: expected InGameForm/SafeArea/Controls/Tog_Pause lit, found no palette entry "
        "InGameForm/SafeArea/Controls/Tog_Pause");
}

TEST_F(ScriptPlay, ADragPansTheMapAndAPinchZoomsIt)
{
    EnterLevel();
    // Two points on one row, ten units apart. Their distance on the screen grows with the zoom and
    // is untouched by panning, so the two effects can be told apart.
    const engine::Vec3 a{2, 2, 0}, b{12, 2, 0};
    const float spanStart = ScreenOfWorld(b).x - ScreenOfWorld(a).x;
    // The level starts with the whole map in view; zoomed in, there is room to pan.
    ScriptPlayer pinch = Player("pinch 640 360 2\n");
    Play(pinch);
    EXPECT_GT(ScreenOfWorld(b).x - ScreenOfWorld(a).x, spanStart * 1.05f) << "spread fingers zoom in";

    // Measured again after the pinch, since the drag has to be compared with the zoomed view.
    const engine::Vec2 before = ScreenOfWorld(a);
    const float spanBefore = ScreenOfWorld(b).x - ScreenOfWorld(a).x;
    ScriptPlayer drag = Player("drag 640 400 540 400 0.4\n");
    Play(drag);
    EXPECT_EQ(drag.Applied(), 1);
    const engine::Vec2 afterDrag = ScreenOfWorld(a);
    EXPECT_LT(afterDrag.x, before.x - 20) << "the map follows the finger to the left";
    EXPECT_NEAR(ScreenOfWorld(b).x - ScreenOfWorld(a).x, spanBefore, 0.5f) << "a drag does not zoom";
}

TEST_F(ScriptPlay, ScreenshotsGoToTheWindowsCallbackAndAreSkippedWithoutOne)
{
    std::vector<std::string> taken;
    // The second path contains a space, so the rest of the line has to be taken as one file name.
    ScriptPlayer withWindow = Player("screenshot shots/menu.png\nwait 0.1\nscreenshot shots/menu 2.png\n");
    withWindow.SetScreenshotCallback([&](const std::string& path) { taken.push_back(path); });
    Play(withWindow);
    EXPECT_EQ(taken, (std::vector<std::string>{"shots/menu.png", "shots/menu 2.png"}));
    EXPECT_EQ(withWindow.Applied(), 2);

    engine::LogCapture log;
    ScriptPlayer headless = Player("screenshot menu.png\n");
    Play(headless);
    EXPECT_TRUE(headless.Finished());
    // Without a callback the line is skipped with a log entry: it is not applied, yet the script
    // still finishes.
    EXPECT_EQ(headless.Applied(), 0);
    EXPECT_TRUE(log.Contains("t:1: no window, screenshot menu.png skipped"));
}

TEST_F(ScriptPlay, WaitForGivesUpAtItsLimitAndTheScriptGoesOn)
{
    ScriptPlayer player = Player("waitfor 0.5 form GameOverForm open\nmana 7\n");
    const int frames = Play(player);
    EXPECT_NEAR(frames, 0.5 / Frame, 2);
    // Running out of time counts as a failed expectation, but the mana line after it is still
    // applied.
    ASSERT_EQ(player.ExpectFailures(), 1);
    EXPECT_EQ(player.Failures()[0], "t:1: waited 0.5 s for form GameOverForm open, found it closed");
    EXPECT_EQ(player.Applied(), 1);
}

TEST_F(ScriptPlay, ABrokenScriptPlaysNothingAndReportsItsLines)
{
    // Built directly, because Player would fail the test on a script that does not parse.
    ScriptPlayer player(HeadlessScript::Parse("mana 5\npress\n", "bad.txt"));
    player.BeforeFrame(scene);
    EXPECT_TRUE(player.Finished());
    EXPECT_EQ(player.Applied(), 0);
    ASSERT_EQ(player.ExpectFailures(), 1);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // message's beginning and leaves its ending free.
    EXPECT_EQ(player.Failures()[0].rfind("bad.txt:2: press takes", 0), 0u);
    // The first line is valid by itself, yet its 5 mana never arrive: one bad line keeps the
    // entire script from running.
    EXPECT_EQ(GameLogic::Mana(), 0);
}
