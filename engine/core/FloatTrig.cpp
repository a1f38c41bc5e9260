#include "engine/core/FloatTrig.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/core/Compat.h"

namespace engine {

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double HalfPi = 1.5707963267948966;

// Sines and cosines of the multiples of pi/32 over a half turn each way, and arctangents of the
// multiples of 1/64 over [0, 1]. Taken from the library in double precision, they are within
// 1e-16 of the true values; the multiples whose sine or cosine is exactly 0 or 1 get exactly
// that, so results near a zero keep all their relative precision.
constexpr int Steps = 32; // of a half turn
constexpr int AtanSteps = 64;
struct Tables {
    std::array<double, 2 * Steps + 1> sin{};
    std::array<double, 2 * Steps + 1> cos{};
    std::array<double, AtanSteps + 1> atan{};
};

const Tables& Table()
{
    static const Tables tables = [] {
        Tables t;
        for (int j = -Steps; j <= Steps; ++j) {
            const double angle = j * (Pi / Steps);
            double s = std::sin(angle);
            double c = std::cos(angle);
            if (j % Steps == 0) {
                s = 0.0;
                c = j == 0 ? 1.0 : -1.0;
            }
            if (j == Steps / 2 || j == -Steps / 2) {
                c = 0.0;
                s = j > 0 ? 1.0 : -1.0;
            }
            t.sin[static_cast<std::size_t>(j + Steps)] = s;
            t.cos[static_cast<std::size_t>(j + Steps)] = c;
        }
        for (int j = 0; j <= AtanSteps; ++j) t.atan[static_cast<std::size_t>(j)] = std::atan(static_cast<double>(j) / AtanSteps);
        t.atan[static_cast<std::size_t>(AtanSteps)] = Pi / 4;
        return t;
    }();
    return tables;
}

// pi/32 in two parts: the first has 33 significant bits, so its product with a whole number up
// to 64 is exact and the reduction loses nothing.
constexpr double StepHigh = 0.09817477042088285;
constexpr double StepLow = 3.79818781656637e-12;
constexpr double StepsPerRadian = 10.185916357881302; // 32 / pi
// The fast sine and cosine take angles up to a little more than a half turn (the nearest
// multiple of pi/32 stays within the table).
constexpr float SinCosReach = 3.15f;

// The float that everything within the margin of v rounds to, when there is one.
bool RoundsSurely(double v, float& out)
{
    const double around = std::fabs(v) * FloatTrig::Margin;
    if (static_cast<float>(v - around) != static_cast<float>(v + around)) return false; // also NaN
    out = static_cast<float>(v);
    return true;
}

// Arctangent of near / far, 0 <= near <= far, far > 0: the nearest multiple c of 1/64 to the
// ratio, then atan(c) + atan((near - c far) / (far + c near)), whose argument is at most 1/128
// (a little more where the float estimate of the ratio rounds the other way), where four terms
// of the series leave an error below 1e-17.
double AtanRatio(double near, double far)
{
    const float estimate = static_cast<float>(near) / static_cast<float>(far);
    const int j = static_cast<int>(estimate * AtanSteps + 0.5f);
    const double c = static_cast<double>(j) / AtanSteps;
    const double u = (near - c * far) / (far + c * near);
    const double z = u * u;
    const double series = u + u * z * (-1.0 / 3 + z * (1.0 / 5 + z * (-1.0 / 7)));
    return Table().atan[static_cast<std::size_t>(j)] + series;
}

} // namespace

void FloatTrig::SinCos(float radians, float& sine, float& cosine)
{
    const double r = radians;
    if (radians == 0.0f) { // keeps the sign of -0
        sine = radians;
        cosine = 1.0f;
        return;
    }
    if (std::fabs(radians) <= SinCosReach) {
        // The nearest multiple of pi/32, by adding and taking away 1.5 * 2^52 (whose last bits
        // then hold it, in two's complement), and what is left of the angle.
        constexpr double Round = 6755399441055744.0;
        const double shifted = r * StepsPerRadian + Round;
        const double k = shifted - Round;
        const auto j = static_cast<std::int32_t>(static_cast<std::uint32_t>(BitCast<std::uint64_t>(shifted)));
        const double y = (r - k * StepHigh) - k * StepLow;
        const double z = y * y;
        const double z2 = z * z;
        const double sinY = y + y * z * ((-1.0 / 6 + z * (1.0 / 120)) + z2 * (-1.0 / 5040));
        const double cosY = (1.0 + z * -0.5) + z2 * ((1.0 / 24 + z * (-1.0 / 720)) + z2 * (1.0 / 40320));
        const Tables& t = Table();
        const auto at = static_cast<std::size_t>(j + Steps);
        const double sinValue = t.sin[at] * cosY + t.cos[at] * sinY;
        const double cosValue = t.cos[at] * cosY - t.sin[at] * sinY;
        if (!RoundsSurely(sinValue, sine)) sine = static_cast<float>(std::sin(r));
        if (!RoundsSurely(cosValue, cosine)) cosine = static_cast<float>(std::cos(r));
        return;
    }
    sine = static_cast<float>(std::sin(r));
    cosine = static_cast<float>(std::cos(r));
}

float FloatTrig::Atan2Scaled(float y, float x, double scale)
{
    const double ax = std::fabs(static_cast<double>(x));
    const double ay = std::fabs(static_cast<double>(y));
    // Finite, not both zero: anything else (and anything else odd) goes to the library.
    if (ax + ay > 0.0 && ax + ay <= 3.4e38) {
        double angle = ay <= ax ? AtanRatio(ay, ax) : HalfPi - AtanRatio(ax, ay);
        if (x < 0.0f) angle = Pi - angle;
        float out;
        if (RoundsSurely(std::copysign(angle, static_cast<double>(y)) * scale, out)) return out;
    }
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)) * scale);
}

} // namespace engine
