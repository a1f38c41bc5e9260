// The fast trigonometry must give the library's float bit for bit: the simulation's stored runs
// pin every bullet's heading and track.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>

#include "engine/core/FloatTrig.h"

namespace {

using engine::FloatTrig;

constexpr double Degrees = 180.0 / std::numbers::pi;

std::uint32_t Bits(float f)
{
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Counts, rather than stops at, the first disagreement so a fault shows its extent.
struct Disagreements {
    int count = 0;
    void SinCos(float radians)
    {
        float sine = 0.0f;
        float cosine = 0.0f;
        FloatTrig::SinCos(radians, sine, cosine);
        const double r = radians;
        const float wantSine = static_cast<float>(std::sin(r));
        const float wantCosine = static_cast<float>(std::cos(r));
        const bool nan = std::isnan(wantSine) && std::isnan(sine) && std::isnan(cosine);
        if (!nan && (Bits(sine) != Bits(wantSine) || Bits(cosine) != Bits(wantCosine))) {
            if (count < 5) ADD_FAILURE() << "SinCos(" << std::hexfloat << radians << ") = " << sine << ", " << cosine << " not " << wantSine << ", " << wantCosine;
            ++count;
        }
    }
    void Atan2(float y, float x)
    {
        const float got = FloatTrig::Atan2Scaled(y, x, Degrees);
        const float want = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)) * Degrees);
        if (!(std::isnan(got) && std::isnan(want)) && Bits(got) != Bits(want)) {
            if (count < 5) ADD_FAILURE() << "Atan2(" << std::hexfloat << y << ", " << x << ") = " << got << " not " << want;
            ++count;
        }
    }
};

TEST(FloatTrig, SpecialValuesMatchTheLibrary)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float denormal = std::numeric_limits<float>::denorm_min();
    const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, -2.0f, 1e-30f, -1e-30f, denormal, -denormal, 3.4e38f, -3.4e38f, inf, -inf, nan,
        std::numbers::pi_v<float>, -std::numbers::pi_v<float>, std::numbers::pi_v<float> / 2, 3.15f, -3.15f, 3.1500001f, 1e5f};
    Disagreements d;
    for (float y : values) {
        d.SinCos(y);
        for (float x : values) d.Atan2(y, x);
    }
    EXPECT_EQ(d.count, 0);
}

TEST(FloatTrig, EveryFloatNearTheTableAnglesAndTheReachMatchesTheLibrary)
{
    // Around each multiple of pi/32, where what is left of the angle is smallest, every float
    // within a few thousand steps; and every float of the last tenth of a turn on either side,
    // past a half turn and the fast path's reach.
    Disagreements d;
    for (float r = 2.8f; r < 3.5f; r = std::nextafter(r, 4.0f)) {
        d.SinCos(r);
        d.SinCos(-r);
    }
    for (int j = -33; j <= 33; ++j) {
        const float centre = static_cast<float>(j * std::numbers::pi / 32);
        float below = centre;
        float above = centre;
        for (int i = 0; i < 2000; ++i) {
            d.SinCos(below);
            d.SinCos(above);
            below = std::nextafter(below, -10.0f);
            above = std::nextafter(above, 10.0f);
        }
    }
    EXPECT_EQ(d.count, 0);
}

TEST(FloatTrig, RandomAnglesAndVectorsMatchTheLibrary)
{
    std::mt19937_64 random(20261225);
    std::uniform_real_distribution<float> angle(-3.1416f, 3.1416f);
    std::uniform_real_distribution<float> length(0.001f, 20.0f);
    std::uniform_real_distribution<float> any(-5.0f, 5.0f);
    std::uniform_int_distribution<int> exponent(-60, 60);
    Disagreements d;
    for (int i = 0; i < 300000; ++i) {
        const float a = angle(random);
        d.SinCos(a);
        // Speeds as bullets carry them, and vectors of any size and direction.
        const float l = length(random);
        d.Atan2(std::sin(a) * l, std::cos(a) * l);
        d.Atan2(any(random), any(random));
        d.Atan2(std::ldexp(any(random), exponent(random)), std::ldexp(any(random), exponent(random)));
    }
    EXPECT_EQ(d.count, 0);
}

} // namespace
