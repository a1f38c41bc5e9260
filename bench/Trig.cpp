// The float trigonometry of the bullets' headings and tracks, against the library calls whose
// bits it gives: a million angles in a half turn each way and a million vectors, each pass over
// all of them. "ns_per_call" is wall-clock nanoseconds a call.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "support/WallClock.h"

#include "engine/core/FloatTrig.h"

namespace {

// 1 << 20 is 1,048,576, so each of the three float arrays takes 4 MiB and one pass reads up to two
// of them.
constexpr std::size_t Count = 1 << 20;
constexpr double Degrees = 180.0 / std::numbers::pi;

struct Inputs {
    std::vector<float> angles, xs, ys;
    Inputs() : angles(Count), xs(Count), ys(Count)
    {
        // The fixed seed makes each run of the same build measure the same inputs.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> angle(-3.14159f, 3.14159f);
        std::uniform_real_distribution<float> length(0.5f, 6.0f);
        for (std::size_t i = 0; i < Count; ++i) {
            angles[i] = angle(random);
            // Vectors are drawn as a heading and a length of at least 0.5, so the arctangent is
            // never handed a vector at or near zero.
            const float a = angle(random);
            const float l = length(random);
            xs[i] = std::cos(a) * l;
            ys[i] = std::sin(a) * l;
        }
    }
};

// Built on the first call and then shared, so the two sides of a comparison work on identical
// inputs.
const Inputs& Shared()
{
    static const Inputs inputs;
    return inputs;
}

template <class F>
void Run(benchmark::State& state, F&& call)
{
    // Fetched before the clock is used, so filling the arrays stays out of "ns_per_call".
    const Inputs& in = Shared();
    bench::WallClock clock;
    float sum = 0.0f;
    for (auto _ : state)
        clock.Time([&] {
            // Adding every result to a sum that is consumed after the loop keeps the compiler from
            // dropping the calls.
            for (std::size_t i = 0; i < Count; ++i) sum += call(in, i);
        });
    benchmark::DoNotOptimize(sum);
    state.counters["ns_per_call"] = clock.NanosecondsPer(static_cast<double>(state.iterations()) * Count);
}

void SinCos_FloatTrig(benchmark::State& state)
{
    Run(state, [](const Inputs& in, std::size_t i) {
        float s = 0.0f;
        float c = 0.0f;
        engine::FloatTrig::SinCos(in.angles[i], s, c);
        return s + c;
    });
}
void SinCos_Library(benchmark::State& state)
{
    Run(state, [](const Inputs& in, std::size_t i) {
        // The library side works in double and rounds each result to float at the end.
        const double r = in.angles[i];
        return static_cast<float>(std::sin(r)) + static_cast<float>(std::cos(r));
    });
}
void Atan2_FloatTrig(benchmark::State& state)
{
    Run(state, [](const Inputs& in, std::size_t i) { return engine::FloatTrig::Atan2Scaled(in.ys[i], in.xs[i], Degrees); });
}
void Atan2_Library(benchmark::State& state)
{
    Run(state, [](const Inputs& in, std::size_t i) {
        // Scaled while still double and rounded once: y = 1, x = 1 gives 0.785398 * 57.29578 = 45
        // degrees.
        return static_cast<float>(std::atan2(static_cast<double>(in.ys[i]), static_cast<double>(in.xs[i])) * Degrees);
    });
}

BENCHMARK(SinCos_FloatTrig)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SinCos_Library)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Atan2_FloatTrig)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Atan2_Library)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
