/*
 * Checks the conversions between the Direction enum, angles in degrees and vectors. Angles run
 * counter-clockwise from right, with up at 90 and left at +180. The tests go from enum to degree
 * and vector, from vector back to degree, and from degree to vector, including wrapping, exact
 * axis values and inputs too large to wrap step by step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Core/Extension.h"

using Core::Direction;
using Core::Extension;
using engine::Vec2;
using engine::Vec3;

namespace {

// The square root of one half, the x and y length of a diagonal unit vector.
constexpr float h = 0.70710677f;

struct DirectionRow {
    Direction direction;
    float degree;
    Vec3 vector;
};

// None and Right share 0 degrees, so only the zero vector tells them apart. The last two rows are
// values outside the enum, which must behave like None.
const DirectionRow kDirections[] = {
    {Direction::None, 0.0f, {0, 0, 0}},
    {Direction::Up, 90.0f, {0, 1, 0}},
    {Direction::UpRight, 45.0f, {h, h, 0}},
    {Direction::Right, 0.0f, {1, 0, 0}},
    {Direction::DownRight, -45.0f, {h, -h, 0}},
    {Direction::Down, -90.0f, {0, -1, 0}},
    {Direction::DownLeft, -135.0f, {-h, -h, 0}},
    {Direction::Left, 180.0f, {-1, 0, 0}},
    {Direction::UpLeft, 135.0f, {-h, h, 0}},
    {static_cast<Direction>(9), 0.0f, {0, 0, 0}},
    {static_cast<Direction>(-1), 0.0f, {0, 0, 0}},
};

TEST(Extension, DirectionsToDegreesAndVectors)
{
    for (const DirectionRow& row : kDirections) {
        SCOPED_TRACE(static_cast<int>(row.direction));
        EXPECT_EQ(Extension::ToDegree(row.direction), row.degree);
        EXPECT_EQ(Extension::ToVector3(row.direction), row.vector);
    }
}

TEST(Extension, VectorDegreeRoundTripsForEveryDirection)
{
    // 1 to 8 are the eight real directions, so a diagonal such as UpRight goes to (h, h) and back
    // to 45.
    for (int d = 1; d <= 8; ++d) {
        auto direction = static_cast<Direction>(d);
        EXPECT_NEAR(Extension::ToDegree(Extension::ToVector3(direction).XY()), Extension::ToDegree(direction), 1e-4f) << d;
    }
}

TEST(Extension, VectorToDegree)
{
    struct Row {
        Vec2 vector;
        float degree;
    };
    // Vectors of length 0.000001 count as zero: (0, 0.000001) gives 0 although it points up.
    const Row rows[] = {
        {{1, 1}, 45.0f},
        {{-1, -1}, -135.0f},
        {{-1, 0}, 180.0f},
        {{0, -1}, -90.0f},
        {{0, 0}, 0.0f},
        {{0.000001f, 0}, 0.0f},
        {{0, 0.000001f}, 0.0f},
        {{3, 0}, 0.0f},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(Extension::ToDegree(row.vector), row.degree, 1e-4f) << row.vector.x << "," << row.vector.y;
    // Straight left is +180, not -180.
    EXPECT_EQ(Extension::ToDegree(Vec2{-1, 0}), 180.0f);
    // A plain atan2 returns minus pi for a y of -0.0 with negative x, so the sign of zero must not
    // reach the result.
    EXPECT_EQ(Extension::ToDegree(Vec2{-1, -0.0f}), 180.0f);
}

TEST(Extension, DegreeToVectorWrapsAndIsExactOnTheAxes)
{
    struct Row {
        float degree;
        Vec2 vector;
    };
    // Angles are wrapped before the axis lookup: 540 - 360 = 180 gives (-1, 0), and -270 + 360 =
    // 90 gives (0, 1). The last row is 900, which wraps twice to 180.
    const Row exact[] = {
        {540.0f, {-1, 0}},
        {-270.0f, {0, 1}},
        {360.0f, {1, 0}},
        {0.0f, {1, 0}},
        {90.0f, {0, 1}},
        {-90.0f, {0, -1}},
        {180.0f, {-1, 0}},
        {-180.0f + 360.0f * 3, {-1, 0}},
    };
    for (const Row& row : exact) EXPECT_EQ(Extension::DegreeToVector2(row.degree), row.vector) << row.degree;

    Vec2 v45 = Extension::DegreeToVector2(45.0f);
    // The expected value follows the same rounding steps: radians in float, sine and cosine in
    // double, then back to float. Another order could differ in the last bit.
    float r = 45.0f * 0.017453292f;
    EXPECT_EQ(v45, Vec2(static_cast<float>(std::cos(double(r))), static_cast<float>(std::sin(double(r)))));
    // -180 is not one of the exact cases: it is the computed pair.
    Vec2 v180 = Extension::DegreeToVector2(-180.0f);
    EXPECT_NEAR(v180.x, -1.0f, 1e-6f);
    EXPECT_NE(v180.y, 0.0f);
}

TEST(Extension, DegreeToVectorEndsForExtremeInputs)
{
    // Neighbouring floats near 1e30 are about 7.6e22 apart, so subtracting 360 repeatedly would
    // change nothing and never end.
    Vec2 far = Extension::DegreeToVector2(1e30f);
    EXPECT_TRUE(std::isfinite(far.x) && std::isfinite(far.y));
    EXPECT_NEAR(far.Length(), 1.0f, 1e-5f);
    Vec2 inf = Extension::DegreeToVector2(INFINITY);
    EXPECT_TRUE(std::isnan(inf.x));
    // Just beyond the shortcut threshold wrapping still lands on the exact axis value.
    EXPECT_EQ(Extension::DegreeToVector2(36360.0f), Vec2(1, 0));
}

} // namespace
