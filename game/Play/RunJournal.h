// Records the journal of every chosen level's run (not the demo's), and replays one.
//
// It is a scene system so it stands at every fixed-step boundary: its FixedStep counts the
// run's steps after the physics of each; its LateFrame, once every behaviour has had its part
// in the frame, its EndFrame, once the frame's panels are drawn, and its BeginFrame, which comes before every other system's and so before any
// input of the frame, take the state hash that is due (every Journal::CheckpointSteps steps)
// and apply the player's actions that waited (PlayerActions::Later); BeginFrame also applies a
// replay's actions of this step and notes a changed time scale as a speed action. Actions
// applied at once between frames (a script's) take the due hash first too.
//
// A run starts when GameEntry enters a chosen level: the shared random source is seeded (the
// journal's seed, the one set, or a fresh one) and the bullet and enemy pools are emptied, so
// the run does not depend on how long the demo played before it. While recording, the journal
// is written to the outputs after every action and on Save. A replay checks each recorded
// hash as it passes and ends at the journal's end: a watched replay pauses there, a verified
// one stops, a resumed one (fast-forwarded by RunClock without drawing) pauses there and goes
// on recording the same run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/PlayerAction.h"
#include "Play/HeadlessRunner.h"
#include "Play/Journal.h"
#include "Play/StateHash.h"
#include "engine/scene/SceneSystem.h"

class RunJournal : public engine::SceneSystem {
public:
    enum class ReplayKind { Watch, Verify, Resume };

    // The current run's journal in the persistent data folder.
    static constexpr const char* RunFileName = "Run.journal";
    // Checkpoints a run has room for from its start: 1024 of one per Journal::CheckpointSteps
    // steps are about 17 minutes of game time.
    static constexpr std::size_t ReservedCheckpoints = 1024;
    // Between actions the journal is written every this many steps as well.
    static constexpr std::int64_t AutosaveSteps = 500;

    RunJournal();
    ~RunJournal() override;
    RunJournal(const RunJournal&) = delete;
    RunJournal& operator=(const RunJournal&) = delete;

    // Files each recorded run is written to.
    void SetOutputs(std::vector<std::filesystem::path> paths) { m_Outputs = std::move(paths); }
    // The seed of the next run entered (of every one with `everyRun`); without one a fresh
    // seed is drawn.
    void SetNextSeed(std::uint64_t seed, bool everyRun = false)
    {
        m_NextSeed = seed;
        m_KeepSeed = everyRun;
    }
    // How the next level entered can be found again (a file path as given); without one, the
    // level's name (a resource path for the levels of the level list).
    void SetNextLevelSource(std::string source) { m_NextLevelSource = std::move(source); }
    // The next level entered replays the journal (whose level text the caller puts in place).
    void SetNextReplay(Journal journal, ReplayKind kind);

    // The data folder's run when the player has not left it and this game can replay it (its
    // level found and the same, the same catalogue).
    struct Resumable;
    static std::optional<Resumable> ResumableRun();
    // Continues that run: enters its level and fast-forwards to where it was left, paused
    // there. False, logged, when there is none.
    bool ContinueRun();

    // None when the journal was made from this level text and this game's catalogue, else why
    // not, as a message naming the journal.
    static std::optional<std::string> CheckFits(const Journal& journal, std::string_view levelText, const std::string& name);
    // The level the journal names, read as a replay reads it, when the journal fits it (see
    // CheckFits); none, with why not in `error`, when the level is gone or the journal was
    // made on another version of it or another catalogue.
    static std::optional<HeadlessRunner::LevelText> FittingLevel(const Journal& journal, const std::string& name, std::string& error);
    static std::uint64_t CatalogueHash();

    bool Recording() const { return m_Mode == Mode::Recording; }
    bool Replaying() const { return m_Mode == Mode::Replaying; }
    // A replay that has reached its journal's end.
    bool ReplayEnded() const { return m_ReplayEnded; }
    // A resumed run still being fast-forwarded to where it was left.
    bool FastForwarding() const { return m_Mode == Mode::Replaying && m_Kind == ReplayKind::Resume && !m_ReplayEnded; }
    std::int64_t Step() const { return m_Step; }
    std::int64_t ReplayEndStep() const { return m_Replay.EndStep(); }
    // The first place a replay parted from its journal; empty while it agrees.
    const std::string& Divergence() const { return m_Divergence; }
    // Recorded hashes a replay has compared so far, the end one included.
    int HashesChecked() const { return m_Checked; }

    StateHash Hash() const { return StateHash::Of(m_Base); }
    // The run so far, its end at the state now; empty (no level) when no run is recorded.
    Journal Snapshot();
    // Writes the snapshot to every output; problems are logged.
    void Save();
    // The window keeps the best run of every level (LevelRecords); it offers the run when the
    // player leaves it and when the application closes or goes to the background.
    void SetKeepsRecords(bool on) { m_KeepsRecords = on; }
    void OfferRecord();

    void BeginFrame(engine::Scene& scene) override;
    void FixedStep(engine::Scene& scene) override;
    void LateFrame(engine::Scene& scene) override;
    void EndFrame(engine::Scene& scene) override;

private:
    enum class Mode { Idle, Recording, Replaying };

    void OnEntering();
    void OnEntered();
    void OnLeft();
    void OnBeforeAction();
    void OnAction(const Core::PlayerAction& action);
    void TakeDueCheckpoint();
    void ReplayDue(engine::Scene& scene);
    void EndReplay(engine::Scene& scene);
    void Diverged(const std::string& message);
    void Compare(const Journal::Checkpoint& recorded, const StateHash& hash, const char* what);
    void Record(const Core::PlayerAction& action);

    Mode m_Mode = Mode::Idle;
    ReplayKind m_Kind = ReplayKind::Verify;
    std::optional<Journal> m_PendingReplay;
    ReplayKind m_PendingKind = ReplayKind::Verify;
    std::optional<std::uint64_t> m_NextSeed;
    bool m_KeepSeed = false;
    bool m_KeepsRecords = false;
    std::string m_NextLevelSource;
    std::vector<std::filesystem::path> m_Outputs;

    Journal m_Current;
    Journal m_Replay;
    std::size_t m_NextAction = 0;
    std::size_t m_NextCheckpoint = 0;
    bool m_ReplayEnded = false;
    bool m_ApplyingReplay = false;
    std::string m_Divergence;
    int m_Checked = 0;
    std::int64_t m_LastAgreed = -1;

    StateHash::RunBase m_Base;
    std::int64_t m_Step = 0;
    std::int64_t m_LastCheckpoint = -1;
    float m_LastScale = -1.0f;
    engine::Scene* m_Scene = nullptr; // the one this system belongs to, known from its first frame
};

struct RunJournal::Resumable {
    Journal Run;
    std::string LevelName;
    std::string LevelText;
};
