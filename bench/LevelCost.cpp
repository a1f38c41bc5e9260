// What the largest levels cost to play: a level of the given width and height (a spawn point in
// one corner, the heart in the other, a road along the bottom row and up the right column,
// plain ground elsewhere) loaded and run headless for 5 s of game time at speed 1, as
// `refract --headless --level FILE --seconds 5` does. One iteration is one whole run, from
// reading the file to the report. "peak_mb" is the process's peak resident memory during the
// run (the peak is reset before each size), "cells" the grid's size. The accepted level size
// (LevelFile::MaxCells) is chosen from these figures: at most 5 s of wall time and 512 MB.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/PeakMemory.h"
#include "support/ScratchLevel.h"

#include "Core/LevelFile.h"
#include "Core/MapData.h"
#include "Play/HeadlessRunner.h"

namespace {

std::string LevelText(int width, int height)
{
    Core::MapData map;
    map.Width = width;
    map.Height = height;
    map.Name = "Big";
    map.InitialMana = 300;
    for (int x = 0; x < width; ++x) {
        Core::TileData road;
        road.X = x;
        road.ContentType = x == 0 ? Core::TileContentType::SpawnPoint : Core::TileContentType::Road;
        map.Tiles.push_back(road);
    }
    for (int y = 1; y < height; ++y) {
        Core::TileData road;
        road.X = width - 1;
        road.Y = y;
        road.ContentType = y == height - 1 ? Core::TileContentType::Destination : Core::TileContentType::Road;
        if (y == height - 1) road.BuildingId = 1;
        map.Tiles.push_back(road);
    }
    return Core::LevelFile::Write(map);
}

void LevelCost(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const std::filesystem::path file = bench::WriteScratchLevel("Big.json", LevelText(width, height));

    HeadlessRunner::Options options;
    options.LevelPath = file.string();
    options.Seconds = 5.0;
    options.Speed = 1.0f;
    double peak = 0.0;
    for (auto _ : state) {
        bench::ResetPeak();
        HeadlessRunner::Result result = HeadlessRunner::Run(options);
        peak = bench::PeakMb();
        if (!result.Run) state.SkipWithError("the level did not run");
    }
    state.counters["cells"] = static_cast<double>(width) * height;
    state.counters["peak_mb"] = peak;
    std::filesystem::remove_all(file.parent_path());
}

} // namespace

// The largest accepted level (LevelFile::MaxCells) as a square and as a long strip, and the sizes
// around it; 1024 x 1024 is the side cap alone, which is no longer accepted.
BENCHMARK(LevelCost)
    ->ArgNames({"w", "h"})
    ->Args({64, 64})
    ->Args({256, 256})
    ->Args({362, 362})
    ->Args({1024, 128})
    ->Args({512, 512})
    ->Args({1024, 1024})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
