/*
 * Turns one 64-bit seed into a repeatable stream of numbers: Seed expands it into two state words,
 * NextU64 steps them, and the float and integer helpers reduce its output. They share that one
 * stream, so adding, removing or reordering draws changes the results that follow.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
// Advances x in place, which is why two calls in Seed give two different state words.
std::uint64_t SplitMix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

void Random::Seed(std::uint64_t seed)
{
    m_State[0] = SplitMix(seed);
    m_State[1] = SplitMix(seed);
}

// xoroshiro128+
std::uint64_t Random::NextU64()
{
    const std::uint64_t s0 = m_State[0];
    std::uint64_t s1 = m_State[1];
    const std::uint64_t result = s0 + s1;
    s1 ^= s0;
    m_State[0] = ((s0 << 24) | (s0 >> 40)) ^ s1 ^ (s1 << 16);
    m_State[1] = (s1 << 37) | (s1 >> 27);
    return result;
}

float Random::Value01()
{
    // 24 random bits give every float of [0, 1) with a 2^-24 spacing.
    return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max)
{
    // 2^24 + 1 equally likely steps so that both ends are reachable.
    const std::uint64_t steps = (NextU64() >> 11) % 16777217ull;
    const float t = static_cast<float>(steps) * (1.0f / 16777216.0f);
    return min + (max - min) * t;
}

int Random::RangeInt(int min, int max)
{
    // An empty or reversed range draws nothing, so the stream does not advance.
    if (max <= min) return min;
    // Widened because max - min can overflow int: -2000000000 to 2000000000 spans 4000000000.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextU64() % span));
}

Random& Random::Shared()
{
    static Random s_Shared;
    return s_Shared;
}

} // namespace engine
