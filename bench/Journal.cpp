// Continuing a run: each shipped level's stored journal (tests/data/journals, 40 s of game time
// with a scripted defence) fast-forwarded in-process without pictures, as the main menu's
// Continue does. One iteration is one whole fast-forward; entering the level is outside the
// timed part. "x_realtime" is game time over wall time (the target is 1000 or more),
// "us_per_step" the wall time of one fixed step.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameEntry.h"
#include "Play/GameScene.h"
#include "Play/HeadlessRunner.h"
#include "Play/Journal.h"
#include "Play/RunClock.h"
#include "Play/RunJournal.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "support/WallClock.h"

namespace {

void FastForward(benchmark::State& state)
{
    const std::string name = "Map_" + std::to_string(state.range(0));
    const std::filesystem::path path =
        engine::Files::ApplicationDataPath().parent_path() / "tests" / "data" / "journals" / (name + ".journal");
    Journal::ParseResult loaded = Journal::Load(path);
    if (!loaded.Value) {
        state.SkipWithError(loaded.Error.c_str());
        return;
    }
    engine::Log::SetEchoLevel(engine::LogLevel::Warning);
    bench::WallClock clock;
    std::int64_t steps = 0;
    bool agreed = true;
    for (auto _ : state) {
        {
            engine::Scene scene;
            GameScene::Build(scene);
            scene.Frame(0.0f);
            RunJournal* journal = scene.GetSystem<RunJournal>();
            std::vector<std::string> errors;
            std::optional<HeadlessRunner::LevelText> level = HeadlessRunner::ReadLevel(loaded.Value->Level, errors);
            journal->SetNextReplay(*loaded.Value, RunJournal::ReplayKind::Resume);
            if (!level || !HeadlessRunner::EnterLevel(scene, *level, errors)) {
                state.SkipWithError("the level did not load");
                return;
            }
            RunClock run(scene);
            clock.Time([&] { steps += run.FastForward(0.0); });
            agreed = agreed && journal->ReplayEnded() && journal->Divergence().empty();
            GameEntry::OnExitGame();
        }
        GameEntry::Event().Update();
    }
    if (!agreed) state.SkipWithError("the fast-forward parted from its journal");
    const double seconds = clock.Nanoseconds() * 1e-9;
    state.counters["steps"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = seconds > 0.0 ? static_cast<double>(steps) * engine::Time::FixedDeltaTime / seconds : 0.0;
    state.counters["us_per_step"] = clock.NanosecondsPer(static_cast<double>(steps)) / 1000.0;
}

} // namespace

BENCHMARK(FastForward)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);
