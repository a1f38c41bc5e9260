// Bullets multiplying without end: a 40 x 26 level with 112 launchers and 144 modifiers of every
// kind (dividers and scatterers among them), played headless for 120 s of game time at speed 3,
// as `refract --headless --level FILE --seconds 120 --speed 3` does. One iteration is the whole
// run. The shipped catalogue keeps bullets short-lived, so the run loads a flood catalogue of its
// own first: the shipped one with lifetimes of several seconds and modifiers that prolong them,
// which multiplies bullets until the budget holds fire. Counters: "peak_live_bullets" (at most Bullet::LiveBudget: the budget holds fire there),
// "peak_mb" (the process's peak resident memory during the run; goal at most 256) and
// "game_seconds"; the time is the run's wall time (goal under 30 s).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "support/PeakMemory.h"
#include "support/ScratchLevel.h"

#include "Constant/Game.h"
#include "Core/Bullet.h"
#include "Core/JsonRead.h"
#include "Core/LevelFile.h"
#include "Core/MapData.h"
#include "Play/HeadlessRunner.h"
#include "engine/resources/ResourceStore.h"
#include "engine/time/Time.h"

namespace {

constexpr int Width = 40;
constexpr int Height = 26;
constexpr int RoadRow = 13;

// Border walls (open where the road meets them); the road along the middle row from the spawn
// point to the heart; and from the lower left, cell after cell off the road, 256 buildings:
// seven launchers (ids 3 to 10 in turn) for every nine modifiers that split, regrow and
// prolong bullets (dividers, scatterers, scale, bounce, orbit, speed).
std::string LevelText()
{
    Core::MapData map;
    map.Width = Width;
    map.Height = Height;
    map.Name = "Flood";
    map.InitialMana = 0;
    auto add = [&](int x, int y, Core::TileContentType content, std::int32_t building, int direction = 0) {
        Core::TileData tile;
        tile.X = x;
        tile.Y = y;
        tile.ContentType = content;
        tile.BuildingId = building;
        tile.BuildingDirection = static_cast<Core::Direction>(direction);
        map.Tiles.push_back(tile);
    };
    using Content = Core::TileContentType;
    add(0, RoadRow, Content::SpawnPoint, Core::TileData::NoBuilding);
    for (int x = 1; x < Width - 1; ++x) add(x, RoadRow, Content::Road, Core::TileData::NoBuilding);
    add(Width - 1, RoadRow, Content::Destination, 1);
    for (int x = 1; x < Width - 1; ++x)
        for (int y : {0, Height - 1}) add(x, y, Content::Empty, 2);
    for (int y = 0; y < Height; ++y)
        for (int x : {0, Width - 1})
            if (y != RoadRow) add(x, y, Content::Empty, 2);
    constexpr int Modifiers[] = {19, 15, 20, 13, 19, 17, 15, 20, 11};
    int placed = 0, launchers = 0, modifiers = 0;
    for (int y = 1; y < Height - 1 && placed < 256; ++y)
        for (int x = 1; x < Width - 1 && placed < 256; ++x) {
            if (y == RoadRow) continue;
            add(x, y, Content::Empty, placed % 16 < 7 ? 3 + launchers++ % 8 : Modifiers[modifiers++ % 9], 1 + placed % 8);
            ++placed;
        }
    return Core::LevelFile::Write(map);
}

// The shipped catalogue with every launcher's bullets living 4 s, the bounce modifier adding 1.5 s
// and two bounces, the orbit modifier 2 s, and the scatterer splitting only what crosses its
// middle: bullets outlive their volleys many times over.
bool LoadFloodCatalogue()
{
    const auto text = engine::ResourceStore::Shared().LoadText(Constant::Game::BuildingDataPah, engine::Files::MaxCatalogueBytes);
    if (!text) return false;
    Core::JsonRead::Json catalogue = Core::JsonRead::Json::parse(*text, nullptr, false);
    if (!catalogue.is_array()) return false;
    for (auto& entry : catalogue) {
        if (!entry.is_object()) continue;
        const int id = entry.value("Id", 0);
        // The shipped scatterer catches every bullet crossing its tile, and each split shrinks the
        // children and halves their lives, so it thins a crowd out; with the divider's narrow area
        // it lets most bullets fly on, and the crowd grows until the budget holds fire.
        if (id == 20) entry["PrefabPath"] = "Prefab/Building/DivideModifier";
        if (!entry.contains("Data") || !entry["Data"].is_object()) continue;
        auto& data = entry["Data"];
        if (data.contains("BulletData")) data["BulletData"]["ActiveTime"] = 4.0;
        if (id == 13) {
            data["ActiveTime"] = 1.5;
            data["Bounce"] = 2;
        }
        if (id == 17) data["ActiveTime"] = 2.0;
    }
    Constant::Game::BuildingDataDic.Clear();
    return Constant::Game::LoadBuildingData(catalogue.dump(), "flood catalogue").Ok();
}

void BulletFlood(benchmark::State& state)
{
    if (!LoadFloodCatalogue()) {
        state.SkipWithError("the flood catalogue did not load");
        return;
    }
    const std::filesystem::path file = bench::WriteScratchLevel("Flood.json", LevelText());

    HeadlessRunner::Options options;
    options.LevelPath = file.string();
    options.Seconds = 120.0;
    options.Speed = 3.0f;
    double peak = 0.0;
    HeadlessRunner::Report report;
    for (auto _ : state) {
        bench::ResetPeak();
        HeadlessRunner::Result result = HeadlessRunner::Run(options);
        peak = bench::PeakMb();
        if (!result.Run) {
            state.SkipWithError("the level did not run");
            break;
        }
        report = *result.Run;
    }
    state.counters["peak_live_bullets"] = report.PeakBullets;
    state.counters["live_bullet_budget"] = Core::Bullet::LiveBudget;
    state.counters["peak_mb"] = peak;
    state.counters["game_seconds"] = static_cast<double>(report.Steps) * engine::Time::FixedDeltaTime;
    std::filesystem::remove_all(file.parent_path());
    Constant::Game::BuildingDataDic.Clear();
}
BENCHMARK(BulletFlood)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
