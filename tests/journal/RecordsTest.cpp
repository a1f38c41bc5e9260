// The best run of each level in the data folder, the level list that shows it, and the main
// menu's Continue for a run the player has not left.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Core/PlayerActions.h"
#include "GameEntry.h"
#include "Play/GameScene.h"
#include "Play/HeadlessRunner.h"
#include "Play/Journal.h"
#include "Play/LevelRecords.h"
#include "Play/RunClock.h"
#include "Play/RunJournal.h"
#include "Play/ScriptPlayer.h"
#include "UI/UIManager.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "support/ScratchDataDir.h"

namespace {

Journal RunOf(const std::string& level)
{
    Journal j;
    j.Level = level;
    j.End = Journal::Checkpoint::Of(10, StateHash{});
    return j;
}

} // namespace

TEST(LevelRecords, TheBestRunPerLevelIsKeptWithItsJournal)
{
    ScratchDataDir dir("records");
    EXPECT_FALSE(LevelRecords::Of("Config/Map/Map_1").has_value());
    const struct {
        std::string Level;
        int Wave, Kills;
        bool Kept;
    } offers[] = {
        {"Config/Map/Map_1", 3, 20, true},
        {"Config/Map/Map_1", 3, 20, false},
        {"Config/Map/Map_1", 2, 90, false},
        {"Config/Map/Map_1", 3, 21, true},
        {"Config/Map/Map_1", 4, 0, true},
        {"Config/Map/Map_2", 1, 0, true},
    };
    for (const auto& o : offers)
        EXPECT_EQ(LevelRecords::Offer(RunOf(o.Level), o.Wave, o.Kills, "2026-12-25"), o.Kept) << o.Wave << " " << o.Kills;
    const std::optional<LevelRecords::Record> best = LevelRecords::Of("Config/Map/Map_1");
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->Wave, 4);
    EXPECT_EQ(best->Kills, 0);
    EXPECT_EQ(best->Date, "2026-12-25");
    EXPECT_EQ(LevelRecords::Describe(*best), "第 4 波 · 击杀 0\n2026-12-25");
    Journal::ParseResult journal = Journal::Load(dir.Path() / best->Journal);
    ASSERT_TRUE(journal.Value.has_value()) << journal.Error;
    EXPECT_EQ(journal.Value->Level, "Config/Map/Map_1");
    EXPECT_EQ(LevelRecords::Load().size(), 2u);
}

TEST(LevelRecords, ABrokenFileOrEntryIsLoggedAndLeftOut)
{
    ScratchDataDir dir("records-broken");
    const struct {
        std::string Text;
        std::size_t Kept;
        std::string Warning;
    } cases[] = {
        {"not json", 0, "is not a JSON object"},
        {R"({"A": {"Wave": 1, "Kills": 2, "Date": "2026-01-01", "Journal": "Records/A.journal"}, "B": {"Wave": "x"}})", 1,
            "the record of B is broken"},
        {std::string(LevelRecords::MaxBytes + 1, ' '), 0, "cannot be read"},
    };
    for (const auto& c : cases) {
        std::ofstream(dir.Path() / LevelRecords::FileName, std::ios::binary | std::ios::trunc) << c.Text;
        engine::LogCapture log;
        EXPECT_EQ(LevelRecords::Load().size(), c.Kept);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.Warning)) << c.Warning;
    }
    // A new best replaces what could not be read.
    EXPECT_TRUE(LevelRecords::Offer(RunOf("C"), 1, 1, "2026-12-25"));
    EXPECT_EQ(LevelRecords::Load().size(), 1u);
}

class RunInTheGame : public testing::Test {
protected:
    ScratchDataDir dir{"run-in-game"};
    engine::Scene scene;
    RunJournal* journal = nullptr;

    void SetUp() override
    {
        GameScene::Build(scene);
        scene.Frame(0.0f);
        journal = scene.GetSystem<RunJournal>();
        journal->SetOutputs({dir.Path() / RunJournal::RunFileName});
        journal->SetKeepsRecords(true);
    }
    void TearDown() override
    {
        GameEntry::OnExitGame();
        GameEntry::Event().Update();
    }

    void Play(int frames)
    {
        for (int i = 0; i < frames; ++i) scene.StepFrame(1.0f / 50.0f, true, true);
    }
    void EnterFirstLevel()
    {
        std::vector<std::string> errors;
        std::optional<HeadlessRunner::LevelText> level = HeadlessRunner::ReadLevel("Config/Map/Map_1", errors);
        ASSERT_TRUE(level.has_value());
        ASSERT_TRUE(HeadlessRunner::EnterLevel(scene, *level, errors));
    }
    bool ContinueShown()
    {
        engine::GameObject* button = ScriptPlayer::Resolve(scene, "MainMenuForm/SafeArea/Buttons/Btn_Continue");
        return button != nullptr && button->ActiveInHierarchy();
    }
};

TEST_F(RunInTheGame, LeavingThroughTheMenuEndsTheRunAndKeepsItsRecordForTheLevelList)
{
    EXPECT_FALSE(ContinueShown()) << "no run yet";
    EnterFirstLevel();
    Play(10);
    EXPECT_TRUE(PlayerActions::Apply(PlayerActions::Build(5, 4, 3, Core::Direction::Right)));
    Play(60);
    GameEntry::OnEnterMainMenu();
    scene.Frame(0.0f);
    EXPECT_FALSE(ContinueShown()) << "the run was left";
    Journal::ParseResult run = Journal::Load(dir.Path() / RunJournal::RunFileName);
    ASSERT_TRUE(run.Value.has_value()) << run.Error;
    EXPECT_TRUE(run.Value->Left);
    EXPECT_EQ(run.Value->Actions.size(), 1u);
    EXPECT_EQ(run.Value->EndStep(), 70);

    const std::optional<LevelRecords::Record> record = LevelRecords::Of("Config/Map/Map_1");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->Wave, 1);
    EXPECT_EQ(record->Date, LevelRecords::Today());

    ASSERT_NE(ScriptPlayer::Resolve(scene, "MainMenuForm/SafeArea/Buttons/Btn_Start"), nullptr);
    GameEntry::UI()->OpenUIForm(UIFormId::SelectLevelForm, UIGroupId::Normal);
    scene.Frame(0.0f);
    engine::GameObject* note = ScriptPlayer::Resolve(scene, "SelectLevelForm/SafeArea/Panel/Trans_Content/Level0/Record");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetComponent<engine::Text>()->GetText(), LevelRecords::Describe(*record));
    EXPECT_EQ(ScriptPlayer::Resolve(scene, "SelectLevelForm/SafeArea/Panel/Trans_Content/Level1/Record"), nullptr);
}

TEST_F(RunInTheGame, ARunClosedWithoutLeavingIsContinuedPausedAtTheSameState)
{
    EnterFirstLevel();
    Play(30);
    EXPECT_TRUE(PlayerActions::Apply(PlayerActions::Build(5, 4, 3, Core::Direction::Right)));
    Play(95);
    journal->Save();
    const Journal::Checkpoint closed = *journal->Snapshot().End;
    EXPECT_EQ(closed.Step, 125);

    // The application closes (no leaving through the menu) and starts again.
    GameEntry::OnExitGame();
    GameEntry::OnEnterMainMenu();
    scene.Frame(0.0f);
    EXPECT_TRUE(ContinueShown());
    ASSERT_TRUE(journal->ContinueRun());
    RunClock clock(scene);
    for (int i = 0; i < 10 && journal->FastForwarding(); ++i) clock.Advance(1.0f / 60.0f);
    EXPECT_FALSE(journal->FastForwarding());
    EXPECT_TRUE(journal->Recording());
    EXPECT_EQ(journal->Divergence(), "");
    EXPECT_EQ(journal->Step(), closed.Step);
    EXPECT_EQ(journal->Hash().Total(), closed.Total);
    EXPECT_EQ(scene.GetTime().TimeScale(), 0.0f) << "handed back paused";
}
