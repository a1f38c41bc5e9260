/*
 * Seeds a run, then records its actions and state hashes or replays them from a journal. The level
 * events drive the mode: OnEntering seeds and clears while Idle, OnEntered starts Recording or
 * Replaying, and OnLeft goes back to Idle. FixedStep moves m_Step, the key under which actions and
 * hashes are stored and looked up, and the frame hooks work between steps. There the due hash
 * comes before the waiting actions, so recording and replay hash the same state. Saving goes
 * through Snapshot, which copies m_Current and adds the end state.
 */
#include "Play/RunJournal.h"

#include <cmath>
#include <random>

#include "Constant/Game.h"
#include "Core/GameLogic.h"
#include "Core/PlayerActions.h"
#include "GameEntry.h"
#include "Manager/ObjectPool/ObjectPoolManager.h"
#include "Manager/ObjectPool/SpawnPool.h"
#include "Play/HeadlessRunner.h"
#include "Play/LevelRecords.h"
#include "Play/ScriptPlayer.h"
#include "UI/Component/CommonToggle.h"
#include "engine/core/Files.h"
#include "engine/core/Hash64.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

using Callback = engine::Delegate<void()>;

constexpr const char* PauseToggle = "InGameForm/SafeArea/Controls/Tog_Pause";

// Through the in-game form's toggle when it has one, so the HUD shows the pause.
void Pause(engine::Scene& scene)
{
    if (engine::GameObject* object = ScriptPlayer::Resolve(scene, PauseToggle))
        if (CommonToggle* toggle = object->GetComponent<CommonToggle>()) toggle->SetIsOn(true, true);
    // Set in any case, so the game also stops when the form or its toggle is not there.
    scene.GetTime().SetTimeScale(0.0f);
}

std::string Describe(const Core::PlayerAction& a)
{
    switch (a.Kind) {
    case Core::PlayerActionKind::Build:
        return "build of " + std::to_string(a.BuildingId) + " at (" + std::to_string(a.X) + ", " + std::to_string(a.Y) + ")";
    case Core::PlayerActionKind::Demolish: return "demolition at (" + std::to_string(a.X) + ", " + std::to_string(a.Y) + ")";
    case Core::PlayerActionKind::Mana: return "mana " + std::to_string(a.Amount);
    case Core::PlayerActionKind::Hp: return "hit points " + std::to_string(a.Amount);
    case Core::PlayerActionKind::Speed: return "speed " + std::to_string(a.Amount);
    }
    return "action";
}

} // namespace

RunJournal::RunJournal()
{
    PlayerActions::AddBoundaryOwner();
    GameEntry::OnLevelEntering().Subscribe(Callback::Bind<&RunJournal::OnEntering>(this));
    GameEntry::OnLevelEntered().Subscribe(Callback::Bind<&RunJournal::OnEntered>(this));
    GameEntry::OnLevelLeft().Subscribe(Callback::Bind<&RunJournal::OnLeft>(this));
    PlayerActions::OnBeforeApply().Subscribe(Callback::Bind<&RunJournal::OnBeforeAction>(this));
    PlayerActions::OnApplied().Subscribe(engine::Delegate<void(const Core::PlayerAction&)>::Bind<&RunJournal::OnAction>(this));
}

// Undoes the constructor: the delegates hold a pointer to this object, so each one must be taken
// back before it is gone. The replaying flag and the waiting actions belong to PlayerActions and
// would otherwise outlive the journal.
RunJournal::~RunJournal()
{
    GameEntry::OnLevelEntering().Unsubscribe(Callback::Bind<&RunJournal::OnEntering>(this));
    GameEntry::OnLevelEntered().Unsubscribe(Callback::Bind<&RunJournal::OnEntered>(this));
    GameEntry::OnLevelLeft().Unsubscribe(Callback::Bind<&RunJournal::OnLeft>(this));
    PlayerActions::OnBeforeApply().Unsubscribe(Callback::Bind<&RunJournal::OnBeforeAction>(this));
    PlayerActions::OnApplied().Unsubscribe(engine::Delegate<void(const Core::PlayerAction&)>::Bind<&RunJournal::OnAction>(this));
    if (m_Mode == Mode::Replaying) PlayerActions::SetReplaying(false);
    PlayerActions::RemoveBoundaryOwner();
    PlayerActions::DropLater();
}

// Only stores the journal. OnEntering takes its seed and OnEntered moves it into m_Replay, so it
// must be set before the level is entered.
void RunJournal::SetNextReplay(Journal journal, ReplayKind kind)
{
    m_PendingReplay = std::move(journal);
    m_PendingKind = kind;
}

std::uint64_t RunJournal::CatalogueHash()
{
    // A catalogue that cannot be loaded is hashed as empty text; no error is raised here.
    const std::optional<std::string> text =
        engine::ResourceStore::Shared().LoadText(std::string(Constant::Game::BuildingDataPah));
    return engine::Hash64::Of(text ? *text : std::string());
}

std::optional<std::string> RunJournal::CheckFits(const Journal& journal, std::string_view levelText, const std::string& name)
{
    if (journal.LevelHash != engine::Hash64::Of(levelText))
        return name + ": the journal was made on another version of the level " + journal.Level + "; it cannot be replayed";
    if (journal.CatalogueHash != CatalogueHash())
        return name + ": the journal was made with another building catalogue; it cannot be replayed";
    return std::nullopt;
}

std::optional<HeadlessRunner::LevelText> RunJournal::FittingLevel(const Journal& journal, const std::string& name, std::string& error)
{
    std::vector<std::string> errors;
    std::optional<HeadlessRunner::LevelText> level = HeadlessRunner::ReadLevel(journal.Level, errors);
    if (level) {
        if (std::optional<std::string> why = CheckFits(journal, level->Text, name)) errors.push_back(*why);
    }
    // A level that was read but came with errors is refused too; the caller gets the first error
    // only.
    if (errors.empty()) return level;
    error = errors.front();
    return std::nullopt;
}

// A missing file and a run the player has left are ordinary cases and return none silently. A
// journal that cannot be read, or no longer fits its level or catalogue, is logged first.
std::optional<RunJournal::Resumable> RunJournal::ResumableRun()
{
    const std::filesystem::path path = engine::Files::PersistentDataPath() / RunFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    Journal::ParseResult loaded = Journal::Load(path);
    if (!loaded.Value) {
        engine::Log::Warning("The last run cannot be continued: " + loaded.Error);
        return std::nullopt;
    }
    if (loaded.Value->Left) return std::nullopt;
    std::string error;
    std::optional<HeadlessRunner::LevelText> level = FittingLevel(*loaded.Value, RunFileName, error);
    if (!level) {
        engine::Log::Warning("The last run cannot be continued: " + error);
        return std::nullopt;
    }
    return Resumable{std::move(*loaded.Value), level->Name, std::move(level->Text)};
}

bool RunJournal::ContinueRun()
{
    std::optional<Resumable> run = ResumableRun();
    if (!run) {
        engine::Log::Warning("There is no run to continue.");
        return false;
    }
    // Copied first, because the next line moves the journal out of the result.
    const std::string source = run->Run.Level;
    SetNextReplay(std::move(run->Run), ReplayKind::Resume);
    SetNextLevelSource(source);
    GameLogic::MapJson = std::move(run->LevelText);
    GameLogic::MapName = run->LevelName;
    if (GameEntry::OnEnterGame()) return true;
    // The level was not entered, so the replay is withdrawn; otherwise the next level entered
    // would play it.
    m_PendingReplay.reset();
    return false;
}

// Prepares a run before its level stands. The seed comes from the pending replay, else from
// SetNextSeed, else from two random_device draws joined into 64 bits. The mode stays Idle until
// OnEntered, so nothing that happens in between is recorded or hashed.
void RunJournal::OnEntering()
{
    // A run left behind (another level entered without the menu) is no longer the player's.
    if (m_Mode == Mode::Replaying) PlayerActions::SetReplaying(false);
    m_Mode = Mode::Idle;
    std::uint64_t seed = 0;
    if (m_PendingReplay)
        seed = m_PendingReplay->Seed;
    else if (m_NextSeed)
        seed = *m_NextSeed;
    else
        seed = (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    // A seed set for one run is used up here; with everyRun it stays for the next.
    if (!m_KeepSeed) m_NextSeed.reset();
    engine::Random::Shared().Seed(seed);
    m_Current = Journal{};
    m_Current.Seed = seed;
    // Actions still waiting from before this level must not be applied to the new run.
    PlayerActions::DropLater();
    if (ObjectPoolManager* pools = GameEntry::ObjectPool())
        for (const char* name : {"Bullet", "Enemy"})
            if (SpawnPool* pool = pools->GetSpawnPool(name)) pool->Reset();
}

// Completes the journal's header, resets the counters and chooses the mode. A pending replay is
// moved out and cleared, so the level entered after it is recorded again.
void RunJournal::OnEntered()
{
    m_Current.GameVersion = REFRACT_VERSION;
    m_Current.Level = m_NextLevelSource.empty() ? GameLogic::MapName : m_NextLevelSource;
    m_NextLevelSource.clear();
    m_Current.LevelHash = engine::Hash64::Of(GameLogic::MapJson);
    m_Current.CatalogueHash = CatalogueHash();
    // Room for the checkpoints of a long run up front: a checkpoint taken in play then never
    // allocates (a run past it still grows the list, as any record does).
    m_Current.Checkpoints.reserve(ReservedCheckpoints);
    // Hash() measures against this base, so it has to be taken before the step-0 checkpoint below.
    m_Base = StateHash::RunBase::Now();
    m_Step = 0;
    // -1 stands for no checkpoint yet, so step 0 counts as due.
    m_LastCheckpoint = -1;
    // Negative stands for no scale seen yet, which BeginFrame uses to tell the starting speed from
    // a change.
    m_LastScale = -1.0f;
    m_Divergence.clear();
    m_Checked = 0;
    m_LastAgreed = -1;
    m_ReplayEnded = false;
    if (m_PendingReplay) {
        m_Replay = std::move(*m_PendingReplay);
        m_PendingReplay.reset();
        m_Kind = m_PendingKind;
        m_NextAction = 0;
        m_NextCheckpoint = 0;
        m_Mode = Mode::Replaying;
        PlayerActions::SetReplaying(true);
    } else {
        m_Mode = Mode::Recording;
    }
    // Before the step-0 actions, in both modes, so the first hash describes the untouched level.
    TakeDueCheckpoint();
    if (m_Mode == Mode::Recording) Save();
    // The step-0 actions at once: a level entered from a button may run its first step in the
    // same frame, before another BeginFrame.
    if (m_Mode == Mode::Replaying && m_Scene != nullptr) ReplayDue(*m_Scene);
}

// The order matters: Left is set before Save, so the written run is no longer offered for
// continuing, and the mode turns Idle last, because Save and OfferRecord do nothing unless
// recording.
void RunJournal::OnLeft()
{
    if (m_Mode == Mode::Recording) {
        m_Current.Left = true;
        Save();
        OfferRecord();
    }
    if (m_Mode == Mode::Replaying) PlayerActions::SetReplaying(false);
    m_Mode = Mode::Idle;
}

void RunJournal::OnBeforeAction()
{
    // ReplayDue's callers have taken the due hash already, so its own actions need none.
    if (!m_ApplyingReplay) TakeDueCheckpoint();
}

// Replayed actions arrive here as well; the mode check keeps them from being recorded a second
// time.
void RunJournal::OnAction(const Core::PlayerAction& action)
{
    if (m_Mode != Mode::Recording) return;
    Record(action);
}

void RunJournal::Record(const Core::PlayerAction& action)
{
    m_Current.Actions.push_back({m_Step, action});
    Save();
}

void RunJournal::TakeDueCheckpoint()
{
    // Several hooks call this at the same step; the last test lets only the first of them take the
    // hash.
    if (m_Mode == Mode::Idle || m_Step % Journal::CheckpointSteps != 0 || m_Step == m_LastCheckpoint) return;
    // Marked before the work below, because Save calls Snapshot, which calls this method again.
    // Without the mark an autosave step would recurse without end.
    m_LastCheckpoint = m_Step;
    const StateHash hash = Hash();
    if (m_Mode == Mode::Recording) {
        m_Current.Checkpoints.push_back(Journal::Checkpoint::Of(m_Step, hash));
        // Reached only on checkpoint steps, so an autosave needs a step that is a multiple of both
        // CheckpointSteps and AutosaveSteps.
        if (m_Step > 0 && m_Step % AutosaveSteps == 0) Save();
        return;
    }
    const std::vector<Journal::Checkpoint>& recorded = m_Replay.Checkpoints;
    while (m_NextCheckpoint < recorded.size() && recorded[m_NextCheckpoint].Step < m_Step) ++m_NextCheckpoint;
    // A step for which the journal holds no checkpoint is passed over without counting as checked.
    if (m_NextCheckpoint >= recorded.size() || recorded[m_NextCheckpoint].Step != m_Step) return;
    ++m_Checked;
    Compare(recorded[m_NextCheckpoint], hash, "");
    // Once a divergence is noted this stands still, so it names the last step known to agree.
    m_LastAgreed = m_Divergence.empty() ? m_Step : m_LastAgreed;
}

void RunJournal::Compare(const Journal::Checkpoint& recorded, const StateHash& hash, const char* what)
{
    // The parts can agree while the total differs; the message then names the total instead of a
    // part.
    if (hash == recorded.Hash && hash.Total() == recorded.Total) return;
    const std::string parts = hash.Differences(recorded.Hash);
    std::string message = "step " + std::to_string(m_Step) + what + ": the state differs from the journal (" +
        (parts.empty() ? std::string("the total") : parts) + ")";
    if (m_LastAgreed >= 0) message += "; it agreed at step " + std::to_string(m_LastAgreed);
    Diverged(message);
}

void RunJournal::Diverged(const std::string& message)
{
    // Only the first divergence is kept, since later ones mostly follow from it. A verifying
    // replay logs nothing here; its message is read through Divergence().
    if (!m_Divergence.empty()) return;
    m_Divergence = message;
    if (m_Kind != ReplayKind::Verify) engine::Log::Warning(message);
}

void RunJournal::ReplayDue(engine::Scene& scene)
{
    if (m_ReplayEnded) return;
    const std::vector<Journal::Action>& actions = m_Replay.Actions;
    m_ApplyingReplay = true;
    // Takes everything due up to now: at step 120, with actions at 100, 120 and 121, the first two
    // are applied and the cursor stays on the third.
    for (; m_NextAction < actions.size() && actions[m_NextAction].Step <= m_Step; ++m_NextAction) {
        const Journal::Action& action = actions[m_NextAction];
        if (action.What.Kind == Core::PlayerActionKind::Speed) {
            // Only a watched replay follows the recorded clock; the rest choose their own.
            if (m_Kind == ReplayKind::Watch && action.What.Amount > 0)
                HeadlessRunner::StartSpeed(scene, static_cast<float>(action.What.Amount));
            continue;
        }
        // An action that changes nothing counts as a divergence, just as a differing hash does.
        if (!PlayerActions::Apply(action.What))
            Diverged("step " + std::to_string(action.Step) + ": the journal's " + Describe(action.What) + " changed nothing");
    }
    m_ApplyingReplay = false;
    // Checked after the actions, so those recorded at the end step itself are applied before the
    // final hash.
    if (m_Step >= m_Replay.EndStep()) EndReplay(scene);
}

// Compares the end state, then acts by kind: a verifying replay just stops, a watched one pauses,
// and a resumed one pauses and turns into a recording.
void RunJournal::EndReplay(engine::Scene& scene)
{
    m_ReplayEnded = true;
    const StateHash hash = Hash();
    if (m_Replay.End) {
        ++m_Checked;
        Compare(*m_Replay.End, hash, " (the end)");
    }
    if (m_Kind == ReplayKind::Verify) return;
    Pause(scene);
    // BeginFrame compares the scale with this value; without it the pause made here would be
    // recorded as a speed action of the resumed run.
    m_LastScale = 0.0f;
    if (m_Kind == ReplayKind::Watch) {
        if (m_Divergence.empty())
            engine::Log::Info("The replay ended at step " + std::to_string(m_Step) + "; " + std::to_string(m_Checked) +
                " state hashes agree with the journal.");
        return;
    }
    // Resumed: the same run goes on, recorded as before.
    PlayerActions::SetReplaying(false);
    // The old journal replaces the one OnEntered began, so the run keeps its actions and
    // checkpoints from step 0. What lies beyond the point reached is cut off, and Snapshot sets a
    // new end.
    m_Current = m_Replay;
    m_Current.Actions.resize(m_NextAction);
    std::erase_if(m_Current.Checkpoints, [this](const Journal::Checkpoint& c) { return c.Step > m_Step; });
    m_Current.End.reset();
    m_Mode = Mode::Recording;
    Save();
}

// The order within the frame is the due hash, the replay's actions, the player's waiting ones, and
// last a changed time scale.
void RunJournal::BeginFrame(engine::Scene& scene)
{
    m_Scene = &scene;
    if (m_Mode == Mode::Idle) {
        PlayerActions::ApplyLater(); // nothing records them, but they still happen
        return;
    }
    TakeDueCheckpoint();
    if (m_Mode == Mode::Replaying) ReplayDue(scene);
    PlayerActions::ApplyLater();
    const float scale = scene.GetTime().TimeScale();
    if (scale != m_LastScale) {
        const bool first = m_LastScale < 0.0f;
        m_LastScale = scale;
        if (m_Mode == Mode::Recording && !first) {
            Core::PlayerAction speed;
            speed.Kind = Core::PlayerActionKind::Speed;
            // Speeds are stored as whole numbers up to 3: a scale of 5 is written as 3 and a pause
            // as 0. ReplayDue starts only amounts above 0, so a watched replay passes over
            // recorded pauses.
            speed.Amount = static_cast<std::int32_t>(std::lround(std::min(scale, 3.0f)));
            Record(speed);
        }
    }
}

void RunJournal::LateFrame(engine::Scene&)
{
    // The frame's step and every behaviour's part in it are done: a boundary, so the player's
    // waiting actions (a tap read in Update) apply now, where a replay applies them.
    TakeDueCheckpoint();
    PlayerActions::ApplyLater();
}

void RunJournal::EndFrame(engine::Scene&)
{
    // The same for those a drawn frame's panels took (the debug panel draws its buttons).
    TakeDueCheckpoint();
    PlayerActions::ApplyLater();
}

void RunJournal::FixedStep(engine::Scene&)
{
    // Steps outside a run are not counted, so m_Step is the number of steps since OnEntered.
    if (m_Mode != Mode::Idle) ++m_Step;
}

Journal RunJournal::Snapshot()
{
    if (m_Mode != Mode::Recording) return {};
    // First, so a checkpoint due at this very step is in the list before the end is set.
    TakeDueCheckpoint();
    Journal journal = m_Current;
    // Set on the copy only; m_Current has no end while the run goes on.
    journal.End = Journal::Checkpoint::Of(m_Step, Hash());
    return journal;
}

void RunJournal::OfferRecord()
{
    // A replay is never offered, as the mode must be Recording.
    if (!m_KeepsRecords || m_Mode != Mode::Recording) return;
    const GameState& state = GameLogic::State();
    if (LevelRecords::Offer(Snapshot(), state.Wave, state.KilledEnemy, LevelRecords::Today()))
        engine::Log::Info("A new record for " + m_Current.Level + ": wave " + std::to_string(state.Wave) + ", " +
            std::to_string(state.KilledEnemy) + " kills");
}

void RunJournal::Save()
{
    // Leaving early without outputs also spares the state hash that Snapshot takes.
    if (m_Outputs.empty() || m_Mode != Mode::Recording) return;
    const Journal journal = Snapshot();
    // One snapshot serves all paths, and a path that fails does not keep the others from being
    // written.
    for (const std::filesystem::path& path : m_Outputs)
        if (std::optional<std::string> error = journal.Save(path)) engine::Log::Error("Cannot write the journal: " + *error);
}
