/*
 * Plays one level from start to end with no window and returns a report of how it went. Bad
 * options, scripts, journals and level paths are turned away before a scene exists. The scene is
 * then built and run for one frame, the journal is told how the coming level is to be seeded or
 * replayed, the level is entered, and frames are advanced until one of the end conditions holds.
 * Seeds, level text, bullet serials and queued events live outside the scene, so the order of
 * seeding, draining events and reading results matters.
 */
#include "Play/HeadlessRunner.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "Core/Bullet.h"
#include "Core/GameLogic.h"
#include "GameEntry.h"
#include "Manager/ObjectPool/ObjectPoolManager.h"
#include "Manager/ObjectPool/SpawnPool.h"
#include "Play/GameScene.h"
#include "Play/HeadlessScript.h"
#include "Play/Journal.h"
#include "Play/RunClock.h"
#include "Play/RunJournal.h"
#include "Play/ScriptPlayer.h"
#include "UI/Component/CommonToggle.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

// The ordered JSON type keeps keys in the order they are assigned, so equal reports give equal
// text. The hash goes out as a hex string because many JSON readers hold numbers as doubles, which
// are exact only up to 2^53.
std::string HeadlessRunner::Report::ToJson() const
{
    nlohmann::ordered_json j;
    j["level"] = Level;
    j["waves"] = Waves;
    j["enemiesKilled"] = EnemiesKilled;
    j["hp"] = Hp;
    j["mana"] = Mana;
    j["gameOver"] = GameOver;
    j["usedTime"] = UsedTime;
    j["bulletsFired"] = BulletsFired;
    j["peakBullets"] = PeakBullets;
    j["peakEnemies"] = PeakEnemies;
    j["actionsApplied"] = ActionsApplied;
    j["actionsRefused"] = ActionsRefused;
    j["expectFailures"] = ExpectFailures;
    j["stateHash"] = Journal::Hex(StateHash);
    j["steps"] = Steps;
    return j.dump();
}

namespace {

// A pool manager or pool that is not there counts as 0, so the peaks can be sampled without
// checking first.
int ActiveCount(const char* poolName)
{
    ObjectPoolManager* pools = GameEntry::ObjectPool();
    SpawnPool* pool = pools != nullptr ? pools->GetSpawnPool(poolName) : nullptr;
    return pool != nullptr ? pool->ActiveInstanceCount() : 0;
}

} // namespace

// Only speeds of exactly 1, 2 or 3 match a toggle: speed 2 matches at i = 1 and presses Tog_Play2.
// A speed such as 1.5 matches none and is set on the clock directly.
void HeadlessRunner::StartSpeed(engine::Scene& scene, float speed)
{
    static constexpr const char* Toggles[] = {"InGameForm/SafeArea/Controls/Tog_Play", "InGameForm/SafeArea/Controls/Tog_Play2",
        "InGameForm/SafeArea/Controls/Tog_Play3"};
    for (int i = 0; i < 3; ++i) {
        if (speed != static_cast<float>(i + 1)) continue;
        if (engine::GameObject* object = ScriptPlayer::Resolve(scene, Toggles[i]))
            if (CommonToggle* toggle = object->GetComponent<CommonToggle>()) {
                toggle->SetIsOn(true, true);
                // The clock is read back rather than trusting the press. If the toggle did not
                // bring it to the asked speed, the loop runs out and the scale is set below.
                if (scene.GetTime().TimeScale() == speed) return;
            }
    }
    scene.GetTime().SetTimeScale(speed);
}

std::optional<HeadlessRunner::LevelText> HeadlessRunner::ReadLevel(const std::string& path, std::vector<std::string>& errors)
{
    std::error_code ec;
    // The error-code overload reports trouble through ec instead of throwing. Once the path
    // exists, a failed read is final: the resource store is not tried, so the caller sees the real
    // reason.
    if (std::filesystem::exists(path, ec)) {
        engine::Files::ReadResult read = engine::Files::ReadFile(path, engine::Files::MaxLevelBytes);
        if (read.Ok()) return LevelText{std::filesystem::path(path).filename().string(), std::move(read.Bytes), path};
        errors.push_back(read.Error);
        return std::nullopt;
    }
    if (auto text = engine::ResourceStore::Shared().LoadText(path)) return LevelText{path, std::move(*text), path};
    errors.push_back(path + ": no such level file or resource");
    return std::nullopt;
}

// The map text, map name and journal source must all be set before OnEnterGame, which takes no
// arguments. On failure the statics keep the new level's values.
bool HeadlessRunner::EnterLevel(engine::Scene& scene, const LevelText& level, std::vector<std::string>& errors)
{
    GameLogic::MapJson = level.Text;
    GameLogic::MapName = level.Name;
    if (RunJournal* journal = scene.GetSystem<RunJournal>()) journal->SetNextLevelSource(level.Source);
    if (GameEntry::OnEnterGame()) return true;
    errors.push_back(level.Name + ": the level could not be loaded");
    return false;
}

bool HeadlessRunner::RunIsOver(const engine::Time& time, double gameSecondsRun, double seconds)
{
    return gameSecondsRun >= seconds || time.TimeScale() == 0.0f;
}

HeadlessRunner::Result HeadlessRunner::Run(const Options& options)
{
    Result result;
    // The comparisons are written negated so that NaN, which fails every comparison, is refused
    // too.
    if (!(options.Seconds >= 0.0) || !(options.Speed > 0.0f)) {
        result.Errors.push_back("seconds must be 0 or more and speed above 0");
        return result;
    }
    if (options.FrameRate < MinFrameRate || options.FrameRate > MaxFrameRate) {
        result.Errors.push_back("the frame rate must be " + std::to_string(MinFrameRate) + " to " + std::to_string(MaxFrameRate));
        return result;
    }

    HeadlessScript::ParseResult script;
    if (!options.ScriptPath.empty()) {
        script = HeadlessScript::Load(options.ScriptPath, std::filesystem::path(options.ScriptPath).filename().string());
        if (!script.Ok()) {
            result.Errors = script.Errors;
            return result;
        }
    }
    // The journal is loaded before the level is chosen, because without a LevelPath it names the
    // level to read. A given LevelPath wins over that name.
    std::optional<Journal> replay;
    if (!options.ReplayPath.empty()) {
        Journal::ParseResult loaded = Journal::Load(options.ReplayPath);
        if (!loaded.Value) {
            result.Errors.push_back(loaded.Error);
            return result;
        }
        replay = std::move(loaded.Value);
    }
    std::optional<LevelText> level;
    if (!options.LevelPath.empty() || replay) {
        level = ReadLevel(!options.LevelPath.empty() ? options.LevelPath : replay->Level, result.Errors);
        if (!level) return result;
        // A journal's resource level keeps its name; its file level, the file's.
        if (replay && options.LevelPath.empty()) level->Source = replay->Level;
    }

    // Seeding comes before the scene is built, so whatever start-up rolls from the shared source
    // is repeatable as well.
    engine::Random::Shared().Seed(options.Seed);
    // Events left queued by an earlier run in this process must not reach this one.
    GameEntry::Event().Update();

    // The report is declared outside the block because the scene is destroyed at the block's end,
    // before the last event drain and the return.
    Report report;
    {
        engine::Scene scene;
        scene.GetTime().SetTimeScale(options.Speed);
        GameScene::Build(scene);
        // The first frame runs the entry's start-up: settings, catalogue, the demo level.
        scene.Frame(0.0f);
        RunJournal* journal = scene.GetSystem<RunJournal>();
        if (replay) {
            // Checked once the catalogue is loaded.
            if (std::optional<std::string> why = RunJournal::CheckFits(*replay, level->Text, options.ReplayPath)) {
                result.Errors.push_back(*why);
                // Leaving the game and draining the queue matches the normal end of a run, so a
                // refused journal leaves no events for the next run.
                GameEntry::OnExitGame();
                GameEntry::Event().Update();
                return result;
            }
            journal->SetNextReplay(*replay, RunJournal::ReplayKind::Verify);
        } else {
            // The seed and outputs apply to the next level entered, so they must be set before
            // EnterLevel, just as the replay is.
            journal->SetNextSeed(options.Seed, true);
            if (!options.JournalPath.empty()) journal->SetOutputs({options.JournalPath});
        }
        if (level) {
            if (!EnterLevel(scene, *level, result.Errors)) {
                GameEntry::OnExitGame();
                GameEntry::Event().Update();
                return result;
            }
        }
        // This also covers a run without a LevelPath, which relies on the level that start-up put
        // in place.
        if (!GameLogic::IsInGame()) {
            result.Errors.push_back("no level is running");
            return result;
        }

        // The in-game form starts every level at speed 1.
        StartSpeed(scene, options.Speed);

        ScriptPlayer player(std::move(script));
        const double seconds = replay ? static_cast<double>(replay->EndStep()) * engine::Time::FixedDeltaTime : options.Seconds;
        // Dividing by the speed only when it is below 1 gives slow runs more frames' time. With 60
        // seconds at speed 0.5 the budget is 60 / 0.5 + 600 = 720; at speed 2 it is 60 / 1 + 600 =
        // 660.
        const double budget =
            options.RealSeconds > 0.0 ? options.RealSeconds : seconds / std::min(options.Speed, 1.0f) + AutoBudgetSlack;
        player.SetRealTimeBudget(budget);
        const float frameSeconds = 1.0f / static_cast<float>(options.FrameRate);
        RunClock clock(scene);
        // Serial ids keep counting outside this run, so the bullets fired are the difference
        // between the next id at the end and the one noted here.
        const std::int32_t firstBullet = Core::Bullet::NextSerialId();
        const StateHash::RunBase base = StateHash::RunBase::Now();
        std::int64_t steps = 0;
        const double start = scene.GetTime().GameTime();
        const double realStart = scene.GetTime().UnscaledTime();
        // Every end condition is tested before a frame is advanced, so a run of 0 seconds with no
        // script breaks out without a step.
        for (;;) {
            const engine::Time& time = scene.GetTime();
            if (replay) {
                // A replay takes its actions from the journal, so neither the script nor the
                // caller's hook runs, and only the journal's end or the budget stops it.
                if (journal->ReplayEnded()) break;
            } else {
                player.BeforeFrame(scene);
                if (options.BeforeFrame) options.BeforeFrame(scene);
                if (options.StopAtGameOver && GameLogic::State().GameOver) break;
                if (player.Finished() && RunIsOver(time, time.GameTime() - start, options.Seconds)) break;
            }
            if (time.UnscaledTime() - realStart >= budget) break;
            steps += clock.Advance(frameSeconds);
            // Peaks are sampled once per frame, after all of its fixed steps. A count that rises
            // and falls within one frame is not seen.
            report.PeakBullets = std::max(report.PeakBullets, ActiveCount("Bullet"));
            report.PeakEnemies = std::max(report.PeakEnemies, ActiveCount("Enemy"));
        }
        report.Level = GameLogic::MapName;
        report.ActionsApplied = player.Applied();
        report.ActionsRefused = player.Refused();
        report.ExpectFailures = player.ExpectFailures();
        for (const std::string& failure : player.Failures()) result.Errors.push_back(failure);

        // The hash and step count come from one of three places: the replaying journal, the
        // snapshot of a recording, or, with no recording, a hash taken against the base noted
        // before the loop.
        if (replay) {
            report.StateHash = journal->Hash().Total();
            report.Steps = journal->Step();
            result.HashesChecked = journal->HashesChecked();
            if (!journal->ReplayEnded())
                result.Errors.push_back(
                    options.ReplayPath + ": the replay did not reach the journal's end within the time budget");
            else if (!journal->Divergence().empty())
                result.Errors.push_back(options.ReplayPath + ": " + journal->Divergence());
            // Errors are listed for any replay that fell short or diverged, but this flag is
            // raised only when the caller asked for verification.
            result.VerifyFailed = options.Verify && (!journal->ReplayEnded() || !journal->Divergence().empty());
        } else if (journal->Recording()) {
            const Journal recorded = journal->Snapshot();
            journal->Save();
            report.StateHash = recorded.End->Hash.Total();
            report.Steps = recorded.End->Step;
        } else {
            report.StateHash = StateHash::Of(base).Total();
            report.Steps = steps;
        }

        // The game state has to be read before OnExitGame below, while the level is still the
        // current one.
        const GameState& state = GameLogic::State();
        report.Waves = state.Wave;
        report.EnemiesKilled = state.KilledEnemy;
        report.Hp = GameLogic::Hp();
        report.Mana = GameLogic::Mana();
        report.GameOver = state.GameOver;
        report.UsedTime = state.UsedTime;
        report.BulletsFired = static_cast<std::int64_t>(Core::Bullet::NextSerialId()) - firstBullet;

        GameEntry::OnExitGame();
    }
    GameEntry::Event().Update();
    result.Run = report;
    return result;
}
