// A seedable uniform random source. The same seed gives the same sequence on every machine:
// the generator and the float conversion are our own, not the standard library's
// distributions, whose results differ between implementations.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5EED5EEDull) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint64_t NextU64();
    // Uniform in [0, 1).
    float Value01();
    // Uniform in the closed range [min, max].
    float Range(float min, float max);
    // Uniform integer in [min, max).
    int RangeInt(int min, int max);

    // The generator's whole state, for comparing two runs.
    std::uint64_t State(int word) const { return m_State[word & 1]; }

    // The process-wide source the game rolls from (seeded by `--seed`).
    static Random& Shared();

private:
    std::uint64_t m_State[2] = {0, 0};
};

} // namespace engine
