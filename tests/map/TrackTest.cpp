/*
 * Checks the tracks that steer bullets and the bullet record that owns them. A track is created by
 * tag or directly, bound to a record by OnInit, and then advanced by OnUpdate, after which
 * Direction gives the new unit heading. It reads the speed of the record it is bound to, so
 * copying or moving a record also decides what happens to that binding. Flight plays the bullet's
 * part by feeding each new direction back into the speed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Core/BulletData.h"
#include "Core/CircleTrack.h"
#include "Core/CorrectionTrack.h"
#include "Core/Extension.h"
#include "Core/GoldenSpiral.h"
#include "Core/OvalTrack.h"
#include "Core/SnakeTrack.h"

using Core::BulletData;
using Core::Extension;
using engine::Vec2;

namespace {

constexpr float kStep = 0.02f;

// A bullet at `heading` degrees with speed `speed`, flown as the bullet flies: the track
// updates, then the speed turns to the track's direction keeping its length.
struct Flight {
    BulletData data;

    // Speed is set before OnInit because the track takes its starting heading from it. The track
    // stays bound to this data member, so a Flight has to stay where it was built.
    Flight(float heading, float speed, std::unique_ptr<Core::Track> track)
    {
        data.Speed = Extension::DegreeToVector2(heading) * speed;
        data.Track = std::move(track);
        data.Track->OnInit(data);
    }
    float Heading() const { return Extension::ToDegree(data.Speed); }
    void Step()
    {
        // The length is taken before the speed is overwritten, since Direction has length 1 and
        // carries no speed of its own.
        float length = data.Speed.Length();
        data.Track->OnUpdate(kStep);
        data.Speed = data.Track->Direction() * length;
    }
};

TEST(Track, CreateKnowsOnlyTheFiveKinds)
{
    for (std::string_view tag : {Core::OvalTrack::Tag, Core::CircleTrack::Tag, Core::GoldenSpiral::Tag, Core::SnakeTrack::Tag,
             Core::CorrectionTrack::Tag}) {
        auto track = Core::Track::Create(tag);
        ASSERT_NE(track, nullptr) << tag;
        EXPECT_EQ(track->TypeTag(), tag);
        // Creation doesn't bind: a track has no record to read until OnInit.
        EXPECT_FALSE(track->IsBound());
        auto clone = track->Clone();
        EXPECT_EQ(clone->TypeTag(), tag);
        EXPECT_NE(clone.get(), track.get());
    }
    // The whole tag has to match. The base type's name is refused, and so is a tag written without
    // the space after the comma.
    EXPECT_EQ(Core::Track::Create("Core.Track, GameScripts"), nullptr);
    EXPECT_EQ(Core::Track::Create("Core.CircleTrack,GameScripts"), nullptr);
    EXPECT_EQ(Core::Track::Create(""), nullptr);
}

TEST(CorrectionTrack, SnapsToTheNearestOfEightDirections)
{
    // A speed turned to 22.5 degrees in floats lies a hair off the tie, so the ties are set as
    // degrees (as a bounce sets them); the other headings come from the speed.
    const struct {
        float heading, expected;
        // True when the heading is written straight into the track instead of being derived from
        // the speed.
        bool exact;
    } rows[] = {{30, 45, false}, {-30, -45, false}, {22.5f, 0, true}, {-22.5f, 0, true}, {170, 180, false},
        {-170, 180, false}, {100, 90, false}, {0, 0, false}};
    for (auto [heading, expected, exact] : rows) {
        Flight f(heading, 3.0f, std::make_unique<Core::CorrectionTrack>());
        // This replaces the heading OnInit took from the speed, so it has to come after
        // construction and before the first step.
        if (exact) f.data.Track->SetInitialDegree(heading);
        // Repeated steps also show that a snapped heading stays put.
        for (int i = 0; i < 5; ++i) f.Step();
        // 180 and -180 are the same heading, so the sign is compared only for the other rows.
        EXPECT_NEAR(std::fabs(f.Heading()), std::fabs(expected), 1e-3f) << heading;
        if (expected != 180.0f) {
            EXPECT_NEAR(f.Heading(), expected, 1e-3f) << heading;
        }
    }
}

TEST(CircleTrack, TurnsClockwiseBySpeedPerRadius)
{
    Flight f(0.0f, 2.0f, std::make_unique<Core::CircleTrack>());
    float expected = 0.0f;
    for (int i = 0; i < 10; ++i) {
        f.Step();
        // The radius is 1, so the turn in radians is speed times time; 57.29578 converts it to
        // degrees. One step turns 2 * 57.29578 * 0.02, about 2.29 degrees.
        expected -= 2.0f * 57.29578f * kStep;
        EXPECT_NEAR(f.Heading(), expected, 1e-3f) << i;
    }
    EXPECT_NEAR(f.data.Speed.Length(), 2.0f, 1e-5f);
}

TEST(CircleTrack, CarriesOnFromTheHeadingGivenAfterABounce)
{
    Flight f(0.0f, 1.0f, std::make_unique<Core::CircleTrack>());
    f.Step();
    f.data.Track->SetInitialDegree(120.0f);
    f.Step();
    // The turn continues from 120, and nothing of the first step's heading remains.
    EXPECT_NEAR(f.Heading(), 120.0f - 57.29578f * kStep, 1e-3f);
}

TEST(Track, ZeroSpeedLeavesTheHeadingAlone)
{
    // Each lambda has its own type; the unary plus turns them into plain function pointers so that
    // they fit in one list.
    for (auto make : {+[] { return std::unique_ptr<Core::Track>(new Core::CircleTrack); },
             +[] { return std::unique_ptr<Core::Track>(new Core::GoldenSpiral); },
             +[] { return std::unique_ptr<Core::Track>(new Core::SnakeTrack); }}) {
        BulletData data;
        data.Speed = {0, 0};
        data.Track = make();
        data.Track->SetInitialDegree(0.0f);
        data.Track->OnInit(data);
        EXPECT_EQ(data.Track->InitialDegree(), 0.0f); // heading of a zero speed
        data.Track->SetInitialDegree(60.0f);
        // The turn grows with the distance flown, so at zero speed even many updates must add
        // nothing.
        for (int i = 0; i < 20; ++i) data.Track->OnUpdate(kStep);
        EXPECT_EQ(data.Track->InitialDegree(), 60.0f) << data.Track->TypeTag();
    }
}

TEST(GoldenSpiral, RadiusGrowsAfterEachStretch)
{
    Flight f(90.0f, 1.0f, std::make_unique<Core::GoldenSpiral>());
    const auto* s = dynamic_cast<const Core::GoldenSpiral*>(f.data.Track.Get());
    ASSERT_NE(s, nullptr);
    // The first stretch is pi/2 long: at speed 1 the radius grows on the 79th step.
    float turned = 0.0f;
    int steps = 0;
    // The step limit keeps a radius that never grows from hanging the test.
    while (s->Radius() == 0.5f && steps < 200) {
        float before = f.Heading();
        f.Step();
        ++steps;
        // The step on which the radius changes is left out, so this sums only turns at radius 0.5:
        // 78 steps of about 2.29 degrees. Starting at 90, the heading ends near -89 and never
        // wraps past -180.
        if (s->Radius() == 0.5f) turned += before - f.Heading();
    }
    EXPECT_EQ(steps, 79);
    EXPECT_NEAR(turned, 78 * 2.0f * 57.29578f * kStep, 0.05f);
    EXPECT_EQ(s->Radius(), 1.0f);
    // Then the turn rate halves.
    float before = f.Heading();
    f.Step();
    EXPECT_NEAR(before - f.Heading(), 57.29578f * kStep, 1e-3f);
}

TEST(SnakeTrack, TurnsLeftFirstThenBack)
{
    Flight f(0.0f, 1.0f, std::make_unique<Core::SnakeTrack>());
    f.Step();
    EXPECT_GT(f.Heading(), 0.0f);
    // u = 1.2 * distance; the turn is counter-clockwise until cos u reaches 0 (distance ~1.31).
    float peak = -1e9f;
    // Together with the first step this covers a distance of 4, so u reaches 4.8. That takes in
    // the left turn and the whole turn back, which ends at u = 3 * pi / 2, about 4.71.
    for (int i = 1; i < 200; ++i) {
        f.Step();
        peak = std::max(peak, f.Heading());
    }
    EXPECT_GT(peak, 20.0f);
    EXPECT_LT(f.Heading(), peak - 10.0f);
}

TEST(OvalTrack, StartsStraightThenTurnsClockwiseAndNeverProducesNaN)
{
    Flight f(30.0f, 4.0f, std::make_unique<Core::OvalTrack>());
    f.Step();
    // The ellipse starts at its top, where the tangent is level. After one step the tangent is (2,
    // -0.02), about -0.6 degrees, so the heading has barely left 30.
    EXPECT_NEAR(f.Heading(), 30.0f, 1.0f);
    float previous = f.Heading();
    f.Step();
    EXPECT_LT(f.Heading(), previous);
    // A full loop is 4 * sqrt(2) seconds whatever the speed; stepping well past it, including
    // the folds at both ends of the ellipse, keeps the direction a unit vector.
    for (int i = 0; i < 1000; ++i) {
        f.Step();
        ASSERT_NEAR(f.data.Track->Direction().Length(), 1.0f, 1e-4f) << i;
    }
}

TEST(BulletData, DefaultsClearAndDerivedValues)
{
    BulletData data;
    EXPECT_EQ(data.Scale, Vec2(1, 1));
    EXPECT_EQ(data.Color, engine::Rgba::White());
    data.Damage = 1;
    data.PiercingCounter = 1;
    // With one pierce counted, 10 becomes 8 and 1 becomes 0, so a weak bullet can end up doing no
    // damage.
    EXPECT_EQ(data.FinalDamage(), 0);
    data.Damage = 10;
    EXPECT_EQ(data.FinalDamage(), 8);
    data.Piercing = 2;
    EXPECT_TRUE(data.CanPiercing());
    data.Bounce = 1;
    data.BounceCounter = 1;
    // A counter equal to its limit means used up, while the piercing above still has one of two
    // left.
    EXPECT_FALSE(data.CanBounce());

    data.Speed = {-3, 4};
    data.SetSpeedDir({0, 2});
    // (-3, 4) has length 5, and that length is kept along the new direction whatever the length of
    // the vector passed in.
    EXPECT_EQ(data.Speed, Vec2(0, 5));
    data.SetSpeedDir({0.000001f, 0});
    // A direction this short normalises to zero, so the bullet stops and its earlier speed is
    // lost.
    EXPECT_EQ(data.Speed, Vec2(0, 0));

    data.Track = std::make_unique<Core::CircleTrack>();
    data.Scale = {3, 3};
    data.Color = engine::Rgba::Black();
    data.SerialId = 5;
    data.ActiveTimer = 1.5f;
    data.Clear();
    // Scale and colour go back to one and white, not to zero like the numbers.
    EXPECT_EQ(data.Scale, Vec2(1, 1));
    EXPECT_EQ(data.Color, engine::Rgba::White());
    EXPECT_EQ(data.Track, nullptr);
    EXPECT_EQ(data.Damage, 0);
    EXPECT_EQ(data.PiercingCounter, 0);
    EXPECT_EQ(data.SerialId, 0);
    EXPECT_EQ(data.ActiveTimer, 0.0f);
}

TEST(BulletData, CopyGetsItsOwnTrackAndNoSerial)
{
    BulletData source;
    source.Speed = {1, 2};
    source.Damage = 7;
    source.BulletId = 3;
    source.SerialId = 42;
    source.ActiveTimer = 0.25f;
    source.PiercingCounter = 1;
    source.Track = std::make_unique<Core::SnakeTrack>();
    source.Track->OnInit(source);

    BulletData copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.Speed, source.Speed);
    EXPECT_EQ(copy.Damage, 7);
    EXPECT_EQ(copy.BulletId, 3);
    EXPECT_EQ(copy.SerialId, 0);
    EXPECT_EQ(copy.ActiveTimer, 0.25f);
    EXPECT_EQ(copy.PiercingCounter, 1);
    ASSERT_NE(copy.Track, nullptr);
    EXPECT_NE(copy.Track.Get(), source.Track.Get());
    EXPECT_EQ(copy.Track->TypeTag(), Core::SnakeTrack::Tag);
    // The source's track was bound but its clone isn't, so the copy needs its own OnInit before it
    // can steer.
    EXPECT_FALSE(copy.Track->IsBound());

    BulletData none;
    copy.CopyFrom(none);
    // Copying from a record without a track also drops the one held before.
    EXPECT_EQ(copy.Track, nullptr);
}

TEST(BulletData, TakingARecordMovesItsTrackWithItsStateAndBinding)
{
    BulletData source;
    source.Speed = {2, 0};
    source.Track = std::make_unique<Core::CircleTrack>();
    source.Track->OnInit(source);
    for (int i = 0; i < 3; ++i) source.Track->OnUpdate(kStep);
    const float degree = source.Track->InitialDegree();
    const Vec2 direction = source.Track->Direction();

    BulletData taken;
    // A track already present shows that taking replaces it.
    taken.Track = std::make_unique<Core::OvalTrack>();
    taken.TakeFrom(source);
    EXPECT_EQ(source.Track, nullptr);
    ASSERT_NE(taken.Track, nullptr);
    EXPECT_EQ(taken.Track->TypeTag(), Core::CircleTrack::Tag);
    EXPECT_EQ(taken.Track->InitialDegree(), degree);
    EXPECT_EQ(taken.Track->Direction(), direction);
    // It turns by the speed of the record it went to, not of the one it left.
    source.Speed = {100, 0};
    taken.Speed = {4, 0};
    taken.Track->OnUpdate(kStep);
    // Speed 4 turns about 4.58 degrees in a step; a track still reading the source's 100 would
    // turn about 115.
    EXPECT_NEAR(taken.Track->InitialDegree(), degree - 4.0f * 57.29578f * kStep, 1e-3f);
}

} // namespace

TEST(OvalTrack, HeadsAlongTheEllipsesTangentTurnedByTheInitialDegreeAlsoAfterItChanges)
{
    // The tangent at step n from the ellipse itself (x advancing 1 per second, folding at the
    // ends of the x^2/2 + y^2 = 1 ellipse), its heading plus the initial degree.
    Flight f(30.0f, 4.0f, std::make_unique<Core::OvalTrack>());
    const float a = std::sqrt(2.0f);
    float x = 0.0f;
    float sign = 1.0f;
    float initial = 30.0f;
    for (int i = 0; i < 700; ++i) {
        if (i == 300) {
            initial = -123.5f; // as a bounce sets it
            f.data.Track->SetInitialDegree(initial);
        }
        f.Step();
        x += kStep * sign;
        // An overshoot is cut back to the end point, not reflected: step 71 reaches 1.42 and is
        // set to about 1.4142. Flipping the sign then continues on the other half of the ellipse.
        if (std::fabs(x) >= a) {
            x -= sign * (std::fabs(x) - a);
            sign = -sign;
        }
        // Rounding at the ends can push x * x / 2 slightly above 1, and the root of a negative
        // number would be NaN.
        const float y = sign * std::sqrt(std::max(0.0f, 1.0f - x * x / 2.0f));
        // (x, 2y) points out of the ellipse, and turning it a quarter clockwise gives the tangent
        // (2y, -x). Comparing vectors instead of degrees avoids a false mismatch where headings
        // wrap at 180.
        const Vec2 expected = Extension::DegreeToVector2(Extension::ToDegree(Vec2{2.0f * y, -x}) + initial);
        const Vec2 got = f.data.Track->Direction();
        ASSERT_NEAR(got.x, expected.x, 1e-5f) << i;
        ASSERT_NEAR(got.y, expected.y, 1e-5f) << i;
    }
}
