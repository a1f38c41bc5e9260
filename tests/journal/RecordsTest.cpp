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
#include "UI/Form/SelectLevelForm.h"
#include "UI/UIManager.h"
#include "engine/core/Files.h"
#include "engine/core/Hash64.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "support/ScratchDataDir.h"

namespace {

// A run made on the level as it is now (when the level exists) with this game's catalogue.
Journal RunOf(const std::string& level)
{
    // The least a record needs: the level, the two hashes that tie the run to this game, and an
    // end. Without an end line the reader would refuse the stored journal.
    Journal j;
    j.Level = level;
    // The errors are dropped on purpose. A level that cannot be read, such as "C" below, leaves
    // LevelHash at its default and still gives a journal that can be offered.
    std::vector<std::string> errors;
    if (std::optional<HeadlessRunner::LevelText> text = HeadlessRunner::ReadLevel(level, errors))
        j.LevelHash = engine::Hash64::Of(text->Text);
    j.CatalogueHash = RunJournal::CatalogueHash();
    j.End = Journal::Checkpoint::Of(10, StateHash{});
    return j;
}

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    // The journal goes into a Records folder that need not exist yet in a new scratch folder, and
    // opening a file does not create its folder.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

} // namespace

TEST(LevelRecords, TheBestRunPerLevelIsKeptWithItsJournal)
{
    ScratchDataDir dir("records");
    EXPECT_FALSE(LevelRecords::Of("Config/Map/Map_1").has_value());
    // The order matters, as each row meets the record left by the rows above it. The wave decides
    // first and kills only break a tie: 2 waves with 90 kills lose to 3 with 20, and 4 waves with
    // none beat 3 with 21. An equal run is refused, so the earlier one stays. The second level is
    // judged on its own.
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
    // The record holds its journal's path relative to the data folder, so it has to be joined to
    // that folder before loading.
    Journal::ParseResult journal = Journal::Load(dir.Path() / best->Journal);
    ASSERT_TRUE(journal.Value.has_value()) << journal.Error;
    EXPECT_EQ(journal.Value->Level, "Config/Map/Map_1");
    EXPECT_EQ(LevelRecords::Load().size(), 2u);
}

TEST(LevelRecords, ABrokenFileOrEntryIsLoggedAndLeftOut)
{
    ScratchDataDir dir("records-broken");
    // Text that is no JSON, or is one byte over the limit, loses the whole file. One bad entry
    // loses only itself: B is dropped and A is kept.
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
        // The unnamed stream closes with this statement, so Load sees the whole text.
        std::ofstream(dir.Path() / LevelRecords::FileName, std::ios::binary | std::ios::trunc) << c.Text;
        engine::LogCapture log;
        // Load does not look at the journals: A counts here although its journal file was never
        // written.
        EXPECT_EQ(LevelRecords::Load().size(), c.Kept);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.Warning)) << c.Warning;
    }
    // A new best replaces what could not be read.
    EXPECT_TRUE(LevelRecords::Offer(RunOf("C"), 1, 1, "2026-12-25"));
    // The file left by the last case was the oversized one, so a size of 1 shows it was replaced
    // as a whole.
    EXPECT_EQ(LevelRecords::Load().size(), 1u);
}

// A stored record counts only when its journal was made on the level's text as it is now and
// with this catalogue: any other is neither shown nor in the way of a worse run, and the other
// levels' records stay as they were.
TEST(LevelRecords, ARecordCountsOnlyForTheLevelAndCatalogueItWasMadeOn)
{
    const std::string level = "Config/Map/Map_1";
    const std::string other = "Config/Map/Map_2";
    const std::string journalPath = "Records/Map_1.journal";
    // Starts from a valid run and lets the case spoil one thing. The change gets the journal by
    // reference, so it can flip a single bit, which is sure to make the hash differ, or put
    // another journal in its place.
    const auto madeWith = [&](auto change) {
        Journal j = RunOf(level);
        change(j);
        return j.ToText();
    };
    const struct {
        std::string Case;
        std::optional<std::string> JournalText; // none: no journal file
        bool Counts;
        std::string Warning;
    } cases[] = {
        {"made on the level as it is", madeWith([](Journal&) {}), true, ""},
        {"another version of the level", madeWith([](Journal& j) { j.LevelHash ^= 1; }), false,
            "the journal was made on another version of the level Config/Map/Map_1"},
        {"another catalogue", madeWith([](Journal& j) { j.CatalogueHash ^= 1; }), false, "another building catalogue"},
        {"another level's journal", madeWith([&](Journal& j) { j = RunOf(other); }), false, "made on another level (Config/Map/Map_2)"},
        {"no journal", std::nullopt, false, "no such journal file"},
        {"a broken journal", std::string("refract-journal 1\nnonsense\n"), false, "Map_1.journal:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // A new folder for each case, so no journal from the case before can make a record count.
        ScratchDataDir dir("records-version");
        // Offering the second level's run for real gives it a valid journal on disk. Its record is
        // copied out before the list is overwritten, because the new text must point to that same
        // journal.
        ASSERT_TRUE(LevelRecords::Offer(RunOf(other), 2, 5, "2026-12-01"));
        const LevelRecords::Record otherRecord = *LevelRecords::Of(other);
        // The first level's entry is written by hand, since Offer would write a journal along with
        // it. Its 9 waves and 99 kills are far above the run offered later, so it wins whenever it
        // counts.
        WriteText(dir.Path() / LevelRecords::FileName,
            R"({"Config/Map/Map_1": {"Wave": 9, "Kills": 99, "Date": "2026-11-30", "Journal": ")" + journalPath +
                R"("}, "Config/Map/Map_2": {"Wave": 2, "Kills": 5, "Date": "2026-12-01", "Journal": ")" + otherRecord.Journal +
                "\"}}");
        if (c.JournalText) WriteText(dir.Path() / journalPath, *c.JournalText);

        {
            // The block ends this capture before the next one is opened for the offer.
            engine::LogCapture log;
            // Current and Of check each record against its journal, the level and the catalogue,
            // and must agree. Load, used further down, returns whatever is stored.
            const std::map<std::string, LevelRecords::Record> current = LevelRecords::Current();
            EXPECT_EQ(current.contains(level), c.Counts);
            EXPECT_TRUE(current.contains(other));
            EXPECT_EQ(LevelRecords::Of(level).has_value(), c.Counts);
            if (!c.Counts) {
                EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "The record of Config/Map/Map_1")) << c.Case;
                EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.Warning)) << c.Warning;
            }
        }
        EXPECT_EQ(LevelRecords::Load().size(), 2u) << "a record that does not count is still stored";

        // A worse run on the level as it is now: refused by a record that counts, else kept.
        engine::LogCapture log;
        // 3 waves against 9: the offer can only be taken if the stored record does not count.
        EXPECT_EQ(LevelRecords::Offer(RunOf(level), 3, 1, "2026-12-25"), !c.Counts);
        EXPECT_EQ(log.Contains(engine::LogLevel::Info, "this run replaces it"), !c.Counts);
        const std::optional<LevelRecords::Record> best = LevelRecords::Of(level);
        ASSERT_TRUE(best.has_value());
        EXPECT_EQ(best->Wave, c.Counts ? 9 : 3);
        EXPECT_EQ(LevelRecords::Of(other), otherRecord) << "the other level's record is kept";
    }
}

// Runs the whole game scene with its journal and records kept in a scratch folder. The scene is
// declared after the folder, so it is destroyed first, while the folder object still exists.
class RunInTheGame : public testing::Test {
protected:
    ScratchDataDir dir{"run-in-game"};
    engine::Scene scene;
    RunJournal* journal = nullptr;

    void SetUp() override
    {
        GameScene::Build(scene);
        // A frame without any time passing, so the scene is set up but no game time has gone by
        // when the tests begin.
        scene.Frame(0.0f);
        journal = scene.GetSystem<RunJournal>();
        // Sends the run file to the scratch folder. Record keeping is switched on as well, or
        // leaving a run would give the level list nothing to show.
        journal->SetOutputs({dir.Path() / RunJournal::RunFileName});
        journal->SetKeepsRecords(true);
    }
    // Leaves the game and updates the events once while the scene is still alive, as members are
    // destroyed only after this.
    void TearDown() override
    {
        GameEntry::OnExitGame();
        GameEntry::Event().Update();
    }

    // Each frame is a fiftieth of a second, the length of one game step, so the number of frames
    // played is also the number of steps the tests expect.
    void Play(int frames)
    {
        for (int i = 0; i < frames; ++i) scene.StepFrame(1.0f / 50.0f, true, true);
    }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void EnterFirstLevel()
    {
        std::vector<std::string> errors;
        std::optional<HeadlessRunner::LevelText> level = HeadlessRunner::ReadLevel("Config/Map/Map_1", errors);
        ASSERT_TRUE(level.has_value());
        ASSERT_TRUE(HeadlessRunner::EnterLevel(scene, *level, errors));
    }
    // A button that is missing and one that is there but inactive, itself or through a parent,
    // both count as not shown.
    bool ContinueShown()
    {
        engine::GameObject* button = ScriptPlayer::Resolve(scene, "MainMenuForm/SafeArea/Buttons/Btn_Continue");
        return button != nullptr && button->ActiveInHierarchy();
    }
};

TEST_F(RunInTheGame, LeavingThroughTheMenuEndsTheRunAndKeepsItsRecordForTheLevelList)
{
    EXPECT_FALSE(ContinueShown()) << "no run yet";
    // A record the second level's earlier version gave: not shown.
    Journal earlier = RunOf("Config/Map/Map_2");
    // One flipped bit makes this a run on a different text of the level. Offer still stores it,
    // since nothing is stored for that level yet, so hiding it is left to the reading side.
    earlier.LevelHash ^= 1;
    ASSERT_TRUE(LevelRecords::Offer(earlier, 7, 70, "2026-11-30"));
    EnterFirstLevel();
    Play(10);
    EXPECT_TRUE(PlayerActions::Apply(PlayerActions::Build(5, 4, 3, Core::Direction::Right)));
    Play(60);
    // Going to the main menu is what ends the run, marks it as left and offers its record. The
    // frame after it lets the menu update before the button is looked up.
    GameEntry::OnEnterMainMenu();
    scene.Frame(0.0f);
    EXPECT_FALSE(ContinueShown()) << "the run was left";
    Journal::ParseResult run = Journal::Load(dir.Path() / RunJournal::RunFileName);
    ASSERT_TRUE(run.Value.has_value()) << run.Error;
    EXPECT_TRUE(run.Value->Left);
    EXPECT_EQ(run.Value->Actions.size(), 1u);
    // 10 frames before the building and 60 after it.
    EXPECT_EQ(run.Value->EndStep(), 70);

    const std::optional<LevelRecords::Record> record = LevelRecords::Of("Config/Map/Map_1");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->Wave, 1);
    EXPECT_EQ(record->Date, LevelRecords::Today());

    ASSERT_NE(ScriptPlayer::Resolve(scene, "MainMenuForm/SafeArea/Buttons/Btn_Start"), nullptr);
    GameEntry::UI()->OpenUIForm(UIFormId::SelectLevelForm, UIGroupId::Normal);
    scene.Frame(0.0f);
    // The first level's row must show the very text Describe gives for the stored record.
    engine::GameObject* note = ScriptPlayer::Resolve(scene, "SelectLevelForm/SafeArea/Panel/Trans_Content/Level0/Record");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetComponent<engine::Text>()->GetText(), LevelRecords::Describe(*record));
    const SelectLevelForm* form = ScriptPlayer::Resolve(scene, "SelectLevelForm")->GetComponent<SelectLevelForm>();
    ASSERT_GE(form->Levels().size(), 2u);
    // Makes sure the second row really is the second level, or the missing note checked next would
    // prove nothing.
    ASSERT_EQ(form->Levels()[1].path, "Config/Map/Map_2");
    EXPECT_EQ(ScriptPlayer::Resolve(scene, "SelectLevelForm/SafeArea/Panel/Trans_Content/Level1/Record"), nullptr);
}

TEST_F(RunInTheGame, ARunClosedWithoutLeavingIsContinuedPausedAtTheSameState)
{
    EnterFirstLevel();
    Play(30);
    EXPECT_TRUE(PlayerActions::Apply(PlayerActions::Build(5, 4, 3, Core::Direction::Right)));
    Play(95);
    // Saves without leaving, then takes the checkpoint of that moment: 30 + 95 = 125 steps. The
    // continued run is measured against it.
    journal->Save();
    const Journal::Checkpoint closed = *journal->Snapshot().End;
    EXPECT_EQ(closed.Step, 125);

    // The application closes (no leaving through the menu) and starts again.
    GameEntry::OnExitGame();
    // The menu is opened only after the game was exited, so the run is not marked as left, and
    // that is why Continue is offered.
    GameEntry::OnEnterMainMenu();
    scene.Frame(0.0f);
    EXPECT_TRUE(ContinueShown());
    ASSERT_TRUE(journal->ContinueRun());
    RunClock clock(scene);
    // At normal speed ten frames of a sixtieth of a second cover about 8 steps, so reaching step
    // 125 in them takes fast-forwarding. The limit also turns a replay that never finishes into a
    // failure instead of an endless loop.
    for (int i = 0; i < 10 && journal->FastForwarding(); ++i) clock.Advance(1.0f / 60.0f);
    EXPECT_FALSE(journal->FastForwarding());
    // Once it has caught up, the journal goes back to recording, so the player's next actions
    // extend the same run.
    EXPECT_TRUE(journal->Recording());
    EXPECT_EQ(journal->Divergence(), "");
    // The same step and the same total hash mean the replay rebuilt the state the run was closed
    // in.
    EXPECT_EQ(journal->Step(), closed.Step);
    EXPECT_EQ(journal->Hash().Total(), closed.Total);
    EXPECT_EQ(scene.GetTime().TimeScale(), 0.0f) << "handed back paused";
}
