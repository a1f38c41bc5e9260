/*
 * Drives InputSystem with a fake source of touches and mouse events and checks the fingers it
 * reports. Events sent to the source take effect at the next Update, whose argument is the time
 * passed in seconds, so each test queues events, updates and then looks. FingerFilter reads the
 * resulting fingers and decides whether to hand them on. The tests cover finger bookkeeping, the
 * mouse and its wheel, cancelling, and the filter's conditions.
 */
#include <gtest/gtest.h>

#include "engine/input/FakeFingerSource.h"
#include "engine/input/FingerFilter.h"
#include "engine/input/InputSystem.h"

using engine::Finger;
using engine::Vec2;

namespace {

TEST(InputSystem, PinchScaleIsOneForEmptySetsAndTakesTheWheelOnlyWhenAsked)
{
    engine::InputSystem input;
    engine::FakeFingerSource fake(input);
    engine::FingerFilter all;
    // A scale is a factor, so with no fingers it has to be 1, which changes nothing.
    EXPECT_EQ(input.PinchScale(all.UpdateAndGetFingers(input)), 1.0f);
    fake.Wheel(2);
    input.Update(0.016f);
    EXPECT_EQ(input.PinchScale(all.UpdateAndGetFingers(input)), 1.0f);
    // The second argument turns the wheel on; without it, the same two notches above left the
    // scale at 1.
    EXPECT_GT(input.PinchScale(all.UpdateAndGetFingers(input), 0.1f), 1.0f);
    input.Update(0.016f);
    EXPECT_EQ(input.MouseWheelDelta(), 0.0f) << "the wheel counts for one frame";
}

TEST(InputSystem, FingersCarryAgeDeltaAndIndexes)
{
    engine::InputSystem input;
    engine::FakeFingerSource fake(input);
    fake.TouchDown(1001, {100, 100});
    fake.TouchDown(1002, {200, 100});
    input.Update(0.1f);
    ASSERT_EQ(input.Fingers().size(), 2u);
    EXPECT_EQ(input.Fingers()[0].Index, 0);
    EXPECT_EQ(input.Fingers()[1].Index, 1);
    EXPECT_TRUE(input.Fingers()[0].Down);
    fake.TouchMove(1001, {130, 140});
    input.Update(0.1f);
    const Finger& f = input.Fingers()[0];
    // Two updates of 0.1 have run, yet the age is 0.1: a finger starts at zero in the update that
    // first reports it.
    EXPECT_NEAR(f.Age, 0.1f, 1e-6f);
    // The delta is the movement since the previous update: 130 - 100 = 30 and 140 - 100 = 40.
    EXPECT_NEAR(f.ScreenDelta().x, 30.0f, 1e-3f);
    EXPECT_NEAR(f.ScreenDelta().y, 40.0f, 1e-3f);
    EXPECT_FALSE(f.Down);
    fake.TouchUp(1001, {130, 140});
    input.Update(0.1f);
    fake.TouchDown(1003, {300, 300});
    input.Update(0.1f);
    ASSERT_EQ(input.Fingers().size(), 2u);
    // The finger now second in the list has Index 0, so an Index is not a position in the list.
    EXPECT_EQ(input.Fingers()[1].Index, 0) << "a freed index is reused";
}

TEST(InputSystem, TouchTurnedIntoMouseEventsCountsOnce)
{
    engine::InputSystem input;
    engine::FakeFingerSource fake(input);
    fake.TouchAsMouseDown({300, 300});
    input.Update(0.016f);
    ASSERT_EQ(input.Fingers().size(), 1u);
    EXPECT_FALSE(input.Fingers()[0].IsMouse());
    EXPECT_FALSE(input.MouseInWindow()) << "a touch is no hovering mouse";
}

TEST(InputSystem, TheMouseIsInTheWindowFromItsFirstEventUntilItLeaves)
{
    engine::InputSystem input;
    engine::FakeFingerSource fake(input);
    EXPECT_FALSE(input.MouseInWindow());
    fake.MouseMove({40, 50});
    input.Update(0.016f);
    EXPECT_TRUE(input.MouseInWindow());
    EXPECT_EQ(input.MousePosition(), (Vec2{40, 50}));
    fake.MouseLeave();
    input.Update(0.016f);
    EXPECT_FALSE(input.MouseInWindow());
    // A press alone, without a move before it, also brings the mouse back.
    fake.MouseDown({60, 70});
    input.Update(0.016f);
    EXPECT_TRUE(input.MouseInWindow());
}

TEST(InputSystem, CancelledFingersAndTheRestOfADoubleClickPassNoFilter)
{
    engine::InputSystem input;
    engine::FakeFingerSource fake(input);
    // Passing false lets through fingers that are over the user interface, so here only cancelling
    // can hold one back.
    engine::FingerFilter all(false);
    fake.TouchDown(1, {100, 100}); // held
    input.Update(0.016f);
    // Not yet processed by an Update when CancelFingers runs, so the cancel must reach waiting
    // events as well as fingers already held.
    fake.MouseDown({400, 300}); // queued when the screen changes
    input.CancelFingers();
    input.Update(0.016f);
    EXPECT_TRUE(all.UpdateAndGetFingers(input).empty());
    fake.TouchUp(1, {100, 100});
    fake.MouseUp({400, 300});
    input.Update(0.016f);

    struct Case {
        Vec2 at;
        float after; // seconds after the cancel
        bool passes;
    };
    // A new press is held back while it is both near a cancelled finger and soon after the cancel.
    // 5 units away after 0.2 seconds is refused, 200 units away at that time passes, and the very
    // same spot passes after 0.6 seconds.
    const Case cases[] = {
        {{405, 300}, 0.2f, false}, {{100, 100}, 0.2f, false}, {{600, 300}, 0.2f, true}, {{400, 300}, 0.6f, true}};
    for (const Case& c : cases) {
        // A new system for each case, so that presses and elapsed time from one case do not affect
        // the next.
        engine::InputSystem fresh;
        engine::FakeFingerSource source(fresh);
        source.MouseDown({400, 300});
        source.TouchDown(1, {100, 100});
        fresh.CancelFingers();
        // Updating by zero processes the events without moving the clock, so the time since the
        // cancel is exactly c.after.
        fresh.Update(0.0f);
        source.MouseUp({400, 300});
        source.TouchUp(1, {100, 100});
        fresh.Update(c.after);
        source.TouchDown(2, c.at);
        fresh.Update(0.0f);
        EXPECT_EQ(all.UpdateAndGetFingers(fresh).size(), c.passes ? 1u : 0u) << c.at.x << "," << c.at.y << " after " << c.after;
    }
}

TEST(FingerFilter, RequiredCountAndMouseButtons)
{
    engine::InputSystem input;
    engine::FakeFingerSource fake(input);
    // Marks everything left of x = 10 as user interface, which covers finger 1 at x = 5 and not
    // finger 2 at x = 500.
    input.SetOverUiTest([](Vec2 p) { return p.x < 10.0f; });
    fake.TouchDown(1, {5, 5});
    fake.TouchDown(2, {500, 5});
    input.Update(0.016f);
    engine::FingerFilter one(true);
    // Finger 1 is dropped before counting, which leaves the one finger required.
    one.RequiredFingerCount = 1;
    EXPECT_EQ(one.UpdateAndGetFingers(input).size(), 1u);
    engine::FingerFilter everyFinger(false);
    everyFinger.RequiredFingerCount = 1;
    // A count that does not match yields no fingers at all, not the first one.
    EXPECT_TRUE(everyFinger.UpdateAndGetFingers(input).empty()) << "two pass, one is required";
    engine::FingerFilter leftHeld(false);
    leftHeld.RequiredMouseButtons = 1u; // SDL_BUTTON_LMASK
    EXPECT_TRUE(leftHeld.UpdateAndGetFingers(input).empty());
    fake.MouseDown({600, 600});
    input.Update(0.016f);
    // The held button is a condition for the whole set: once it is down, both touches pass along
    // with the mouse.
    EXPECT_EQ(leftHeld.UpdateAndGetFingers(input).size(), 3u);
}

} // namespace
