// The portable text conversions must match the standard library's byte for byte: stored settings
// and reports are compared across platforms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Compat.h"

namespace {

// The reference text. std::to_chars without a format or precision writes the shortest digits that
// read back as the same float, which fit well within 64 characters.
std::string StdText(float v)
{
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof(buffer), v);
    // to_chars writes no terminating zero, so the returned end pointer is what bounds the text.
    return std::string(buffer, r.ptr);
}

std::string PortableText(float v)
{
    char buffer[64];
    auto r = engine::portable::ToChars(buffer, buffer + sizeof(buffer), v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buffer, r.ptr);
}

std::vector<float> Interesting()
{
    // Some literals are not floats themselves: 16777217 is 2^24 + 1 and rounds to 16777216, and
    // 1e-45f becomes the smallest subnormal.
    std::vector<float> values = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 0.1f, 0.3f, 0.7f, 100.0f, 1e7f, 1e8f, 1e9f, 123456789.0f, 1e-4f,
        1e-5f, 0.001f, 1.5e-7f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, 16777216.0f, 16777217.0f, 0.25f, 0.8f, 1.25f, 12.5f,
        1234.5f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN()};
    // Runs from the smallest subnormal to the largest power of two a float holds. Below a normal
    // power of two the next float is half as far away as above it, so the decimals that read back
    // correctly are not centred on the value.
    for (int e = -149; e <= 127; ++e) values.push_back(std::ldexp(1.0f, e)); // the asymmetric gaps
    for (int e = -40; e <= 38; ++e) values.push_back(std::pow(10.0f, static_cast<float>(e)));
    return values;
}

// Compares the error, the number of characters consumed and the value for one text. Bits must be
// an unsigned integer as wide as T.
template <class T, class Bits>
void ExpectSameParse(const std::string& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    // Both start from the same odd value because std::from_chars leaves its output alone on
    // failure; a portable version that wrote to it would no longer hold 42.
    T expected = 42, actual = 42;
    auto a = std::from_chars(first, last, expected);
    auto b = engine::portable::FromChars(first, last, actual);
    EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
    EXPECT_EQ(a.ptr - first, b.ptr - first) << '"' << text << '"';
    // Comparing bits tells -0 from 0 and lets equal NaNs agree, neither of which == on the values
    // would do.
    EXPECT_EQ(engine::BitCast<Bits>(expected), engine::BitCast<Bits>(actual)) << '"' << text << '"';
}

} // namespace

TEST(Compat, ShortestFloatTextMatchesStandard)
{
    for (float v : Interesting()) EXPECT_EQ(PortableText(v), StdText(v)) << "bits " << engine::BitCast<std::uint32_t>(v);
    std::mt19937 rng(7);
    for (int i = 0; i < 50000; ++i) {
        // Random bits rather than random values spread the samples over all exponents, subnormals
        // included.
        const float v = engine::BitCast<float>(static_cast<std::uint32_t>(rng()));
        if (std::isnan(v)) continue;
        ASSERT_EQ(PortableText(v), StdText(v)) << "bits " << engine::BitCast<std::uint32_t>(v);
    }
}

TEST(Compat, ShortBufferIsReported)
{
    // The shortest text, "0.125", needs five characters, so three must give an error rather than a
    // cut-off number.
    char buffer[3];
    auto r = engine::portable::ToChars(buffer, buffer + sizeof(buffer), 0.125f);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
}

TEST(Compat, ParsingMatchesStandard)
{
    // Many of these stop early or fail: "1e+" consumes just the "1", "0x10" consumes the "0",
    // while "+1" and " 1" are refused, as from_chars skips neither a plus nor a space. "1e39" is
    // out of range for float but not for double, and "1e400" for both.
    const char* cases[] = {"0", "-0", "1", "-1.5", "+1", " 1", "1 ", ".5", "5.", ".", "-", "", "1e5", "1e", "1e+", "1E-3",
        "1e+5x", "0x10", "inf", "-INF", "infinity", "infin", "nan", "NaN(abc_1)", "nan(", "nan()", "1e39", "-1e39", "1e-50",
        "1e-40", "1e400", "1e-400", "0e999", "00012.50", "3.4028235e38", "1.17549435e-38", "abc", "1.2.3", "e5", "--1",
        "0.000000000000000000001", "123456789012345678901234567890"};
    for (const char* c : cases) {
        ExpectSameParse<float, std::uint32_t>(c);
        ExpectSameParse<double, std::uint64_t>(c);
    }
}

TEST(Compat, PrintedFloatsReadBack)
{
    std::mt19937 rng(11);
    for (int i = 0; i < 20000; ++i) {
        const float v = engine::BitCast<float>(static_cast<std::uint32_t>(rng()));
        // Infinities and NaNs are left out, since the text of a NaN need not carry its exact bits.
        if (!std::isfinite(v)) continue;
        const std::string text = PortableText(v);
        float back = 0.0f;
        auto r = engine::portable::FromChars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(r.ec, std::errc()) << text;
        ASSERT_EQ(engine::BitCast<std::uint32_t>(back), engine::BitCast<std::uint32_t>(v)) << text;
    }
}
