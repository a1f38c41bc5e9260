// Flow-field search over grids of mixed roads, ground and level walls with several
// destinations, against the plain re-sorted-list search on the grids where that is affordable.
// "ns_per_tile" is the wall-clock time of one search in nanoseconds divided by the grid's
// tiles; "allocs_per_find" counts the allocations of a timed search once the scratch buffers
// are warm (expected 0).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>

#include "../tests/support/ReferencePathFind.h"
#include "Core/Building/BuildingData.h"
#include "Core/PathFind.h"
#include "Core/Tilemap.h"
#include "support/AllocationCounter.h"
#include "support/WallClock.h"

namespace {

struct FakeBuilding {
} s_Building;

const Core::BuildingData& WallEntry()
{
    static const Core::BuildingData wall = [] {
        Core::BuildingData entry;
        entry.Id = 2;
        entry.Uncrossable = true;
        return entry;
    }();
    return wall;
}

// Road stripes every few rows and columns (the cheap network), 15% walls scattered over the
// ground, and `destinations` hearts at random places.
std::unique_ptr<Core::Tilemap> MakeGrid(int width, int height, int destinations)
{
    auto map = std::make_unique<Core::Tilemap>(height, width);
    std::mt19937 rng(static_cast<std::uint32_t>(width * 7919 + height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (x % 7 == 3 || y % 5 == 2) {
                if (rng() % 10 != 0) map->SetTileContent(x, y, Core::TileContentType::Road);
            } else if (rng() % 100 < 15) {
                map->SetBuilding(*map->Tile(x, y), reinterpret_cast<Core::Building*>(&s_Building), &WallEntry());
            }
        }
    }
    for (int d = 0; d < destinations; ++d)
        map->SetTileContent(static_cast<int>(rng() % static_cast<unsigned>(width)),
            static_cast<int>(rng() % static_cast<unsigned>(height)), Core::TileContentType::Destination);
    return map;
}

void SetTileCounters(benchmark::State& state, std::int64_t tiles, const bench::WallClock& clock)
{
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["ns_per_tile"] = clock.NanosecondsPer(static_cast<double>(tiles) * static_cast<double>(state.iterations()));
}

void BM_PathFind(benchmark::State& state)
{
    int width = static_cast<int>(state.range(0));
    int height = static_cast<int>(state.range(1));
    auto map = MakeGrid(width, height, static_cast<int>(state.range(2)));
    PathFind pathFind;
    pathFind.SetTilemap(*map);
    pathFind.Find(); // warm the scratch buffers
    bench::AllocationScope allocations;
    bench::WallClock clock;
    for (auto _ : state) {
        clock.Time([&] { pathFind.Find(); });
        benchmark::DoNotOptimize(pathFind.Paths().data());
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_find"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    SetTileCounters(state, map->Count(), clock);
}

void BM_PathFindWithSetTilemap(benchmark::State& state)
{
    int width = static_cast<int>(state.range(0));
    int height = static_cast<int>(state.range(1));
    auto map = MakeGrid(width, height, static_cast<int>(state.range(2)));
    PathFind pathFind;
    bench::WallClock clock;
    for (auto _ : state) {
        clock.Time([&] {
            pathFind.SetTilemap(*map);
            pathFind.Find();
        });
        benchmark::DoNotOptimize(pathFind.Paths().data());
    }
    SetTileCounters(state, map->Count(), clock);
}

void BM_ReferencePathFind(benchmark::State& state)
{
    int width = static_cast<int>(state.range(0));
    int height = static_cast<int>(state.range(1));
    auto map = MakeGrid(width, height, static_cast<int>(state.range(2)));
    PathFind pathFind;
    pathFind.SetTilemap(*map);
    pathFind.Find();
    bench::WallClock clock;
    for (auto _ : state) {
        clock.Time([&] {
            test::ReferenceFlowField field = test::ReferencePathFind(pathFind);
            benchmark::DoNotOptimize(field.Paths.data());
        });
    }
    // The two must agree on the grids measured, or the comparison means nothing.
    test::ReferenceFlowField field = test::ReferencePathFind(pathFind);
    if (field.Paths != pathFind.Paths() || field.Directions != pathFind.Directions()) state.SkipWithError("results differ");
    SetTileCounters(state, map->Count(), clock);
}

} // namespace

// Arguments: width, height, destinations. The last 1024 x 1024 case spreads one heart per
// 64 x 64 block, a scattered wavefront that touches the whole grid at once.
BENCHMARK(BM_PathFind)
    ->ArgNames({"w", "h", "dest"})
    ->Args({19, 11, 2})
    ->Args({128, 128, 4})
    ->Args({256, 256, 4})
    ->Args({1024, 1024, 8})
    ->Args({1024, 1024, 256})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathFindWithSetTilemap)
    ->ArgNames({"w", "h", "dest"})
    ->Args({19, 11, 2})
    ->Args({256, 256, 4})
    ->Args({1024, 1024, 8})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferencePathFind)
    ->ArgNames({"w", "h", "dest"})
    ->Args({19, 11, 2})
    ->Args({128, 128, 4})
    ->Unit(benchmark::kMicrosecond);
