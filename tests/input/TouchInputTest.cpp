/*
 * Scripted fingers and mouse events run through a real InputSystem, and the tests check which
 * pinches, drags and taps a TouchInput reports. The fake source feeds the input system, a scene
 * frame lets TouchInput work on it, and the Recorder keeps what its delegates send. Events
 * therefore show no result until the next frame is run, and several events before one frame are
 * seen together. Distances and positions are in pixels of a 1280 by 720 screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UI/TouchInput.h"
#include "engine/input/FakeFingerSource.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using engine::Vec2;

namespace {

struct Recorder {
    std::vector<float> pinches;
    std::vector<Vec2> drags;
    std::vector<Vec2> taps;
    void Pinch(float amount) { pinches.push_back(amount); }
    void Drag(Vec2 delta) { drags.push_back(delta); }
    void Tap(Vec2 position) { taps.push_back(position); }
};

// The fake source is built on the input system that comes from the scene. Members are destroyed in
// reverse order, so declaring the scene first makes the source go before it.
class TouchInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        input = &scene.AddSystem<engine::InputSystem>();
        // This size puts the screen centre at (640, 360), which the Ctrl pinch test counts on.
        input->SetScreenSize({1280.0f, 720.0f});
        // A button in the top-left corner.
        input->SetOverUiTest([](Vec2 p) { return p.x < 200.0f && p.y < 100.0f; });
        fake = std::make_unique<engine::FakeFingerSource>(*input);
        touch = scene.CreateGameObject("TouchInput")->AddComponent<TouchInput>();
        touch->OnPinch.Subscribe(engine::Delegate<void(float)>::Bind<&Recorder::Pinch>(&rec));
        touch->OnDrag.Subscribe(engine::Delegate<void(Vec2)>::Bind<&Recorder::Drag>(&rec));
        touch->OnTap.Subscribe(engine::Delegate<void(Vec2)>::Bind<&Recorder::Tap>(&rec));
    }
    // Runs whole frames of a sixtieth of a second, so 30 frames hold a finger for half a second.
    void Frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) scene.Frame(1.0f / 60.0f);
    }
    // True only while no gesture of any of the three kinds has been recorded since the test began.
    bool Quiet() const { return rec.pinches.empty() && rec.drags.empty() && rec.taps.empty(); }

    engine::Scene scene;
    engine::InputSystem* input = nullptr;
    std::unique_ptr<engine::FakeFingerSource> fake;
    TouchInput* touch = nullptr;
    Recorder rec;
};

TEST_F(TouchInputTest, StillFingerGivesNothing)
{
    fake->TouchDown(1, {600, 400});
    Frame(30);
    fake->TouchUp(1, {600, 400}); // held too long for a tap
    Frame(2);
    EXPECT_TRUE(Quiet());
}

TEST_F(TouchInputTest, MovingFingerDragsEveryFrameItMovesWithYUp)
{
    fake->TouchDown(1, {600, 400});
    Frame();
    // Each frame moves the finger 10 right and 4 towards the top, so the screen y falls from 400
    // to 380. Every drag must then be the step since the last frame, {10, 4}, not the way from the
    // start.
    for (int i = 1; i <= 5; ++i) {
        fake->TouchMove(1, {600.0f + 10.0f * static_cast<float>(i), 400.0f - 4.0f * static_cast<float>(i)});
        Frame();
    }
    Frame(3); // held still: no more drags
    ASSERT_EQ(rec.drags.size(), 5u);
    for (Vec2 d : rec.drags) {
        EXPECT_NEAR(d.x, 10.0f, 1e-3f);
        EXPECT_NEAR(d.y, 4.0f, 1e-3f) << "moving up the screen is a positive y";
    }
    EXPECT_TRUE(rec.pinches.empty());
    fake->TouchUp(1, {650, 380});
    Frame();
    EXPECT_TRUE(rec.taps.empty()) << "a drag is no tap";
}

TEST_F(TouchInputTest, TwoFingersSpreadingPinchOutwardsAndNeverDrag)
{
    fake->TouchDown(1, {540, 360});
    fake->TouchDown(2, {740, 360});
    Frame();
    // Both fingers move evenly away from x 640, at distances 120, 140, 160 and 180. A pinch is the
    // relative change since the last frame: 120 / 100 - 1 = 0.2 for the first.
    for (int i = 1; i <= 4; ++i) {
        const float s = 100.0f + 20.0f * static_cast<float>(i);
        fake->TouchMove(1, {640.0f - s, 360});
        fake->TouchMove(2, {640.0f + s, 360});
        Frame();
    }
    ASSERT_EQ(rec.pinches.size(), 4u);
    EXPECT_NEAR(rec.pinches[0], 0.2f, 1e-4f); // spread 100 -> 120
    for (float p : rec.pinches) EXPECT_GT(p, 0.0f);
    // The fingers close from 180 to 40 on each side of the middle, so the amount turns negative.
    fake->TouchMove(1, {600, 360});
    fake->TouchMove(2, {680, 360});
    Frame();
    ASSERT_EQ(rec.pinches.size(), 5u);
    EXPECT_LT(rec.pinches.back(), 0.0f);
    Frame(3);
    EXPECT_EQ(rec.pinches.size(), 5u) << "an unchanged spread is no pinch";
    EXPECT_TRUE(rec.drags.empty());
    EXPECT_TRUE(rec.taps.empty());
}

TEST_F(TouchInputTest, TouchBegunOnAButtonIsIgnoredByAllGestures)
{
    fake->TouchDown(1, {50, 50});
    Frame();
    fake->TouchUp(1, {50, 50});
    Frame();
    fake->TouchDown(2, {100, 50});
    Frame();
    fake->TouchMove(2, {400, 300}); // leaves the button, still ignored
    Frame();
    // If finger 2 counted here, the two would pinch. One drag and no pinch shows that a finger
    // stays ignored for its whole life, even far away from the button.
    fake->TouchDown(3, {600, 300}); // with the button finger: only one finger counts
    Frame();
    fake->TouchMove(3, {620, 300});
    Frame();
    EXPECT_TRUE(rec.taps.empty());
    EXPECT_TRUE(rec.pinches.empty());
    EXPECT_EQ(rec.drags.size(), 1u) << "the finger begun on the map drags alone";
}

TEST_F(TouchInputTest, QuickTapReportsTheReleasePositionOnce)
{
    fake->TouchDown(1, {300, 200});
    Frame(3);
    fake->TouchMove(1, {305, 203}); // a little wobble is still a tap
    Frame();
    // The release point differs from the last move, so the test can tell that the tap reports
    // (306, 204) and not (305, 203) or the start.
    fake->TouchUp(1, {306, 204});
    Frame();
    Frame(3);
    ASSERT_EQ(rec.taps.size(), 1u);
    EXPECT_NEAR(rec.taps[0].x, 306.0f, 1e-3f);
    EXPECT_NEAR(rec.taps[0].y, 204.0f, 1e-3f);
}

TEST_F(TouchInputTest, DownAndUpWithinOneFrameStillTap)
{
    // No frame runs between the two events, so the finger is never seen held. The tap must still
    // come, come only once, and leave no finger behind in the input system.
    fake->TouchDown(7, {800, 500});
    fake->TouchUp(7, {800, 500});
    Frame();
    ASSERT_EQ(rec.taps.size(), 1u);
    EXPECT_NEAR(rec.taps[0].x, 800.0f, 1e-3f); // touches arrive normalised to the window
    EXPECT_NEAR(rec.taps[0].y, 500.0f, 1e-3f);
    Frame();
    EXPECT_EQ(rec.taps.size(), 1u);
    EXPECT_TRUE(input->Fingers().empty());
}

TEST_F(TouchInputTest, TapWithASecondFingerDownIsNoTap)
{
    fake->TouchDown(1, {300, 300});
    Frame(2);
    // Finger 2 is down for a single frame, short enough for a tap, but finger 1 is still held and
    // spoils it. Finger 1 is also the one left in the list at the end.
    fake->TouchDown(2, {700, 300});
    Frame();
    fake->TouchUp(2, {700, 300});
    Frame(2);
    EXPECT_TRUE(rec.taps.empty());
    EXPECT_EQ(input->Fingers().size(), 1u);
}

TEST_F(TouchInputTest, SwipeThatComesBackAndLongPressAreNoTaps)
{
    fake->TouchDown(1, {300, 300});
    Frame();
    // Finger 1 is released exactly where it began. Comparing only the start and end points would
    // call this a tap, so the 60 pixel detour has to be remembered.
    fake->TouchMove(1, {360, 300});
    Frame();
    fake->TouchUp(1, {300, 300});
    Frame();
    fake->TouchDown(2, {500, 300});
    // Turns the threshold from seconds into frames. The cast drops any fraction of a frame, and
    // the 2 extra frames put the hold past the limit anyway.
    Frame(static_cast<int>(engine::InputSystem::TapThreshold * 60.0f) + 2);
    fake->TouchUp(2, {500, 300});
    Frame();
    EXPECT_TRUE(rec.taps.empty());
}

TEST_F(TouchInputTest, CtrlMouseDragPinchesAroundTheScreenCentre)
{
    // Ctrl goes down before the first frame, so the mouse is never seen as a lone finger that
    // could drag.
    fake->MouseDown({740, 360});
    fake->Ctrl(true);
    Frame();
    fake->MouseMove({790, 360}); // away from the centre (640, 360): 100 -> 150
    Frame();
    ASSERT_EQ(rec.pinches.size(), 1u);
    EXPECT_NEAR(rec.pinches[0], 0.5f, 1e-4f);
    // The distance to the centre drops from 150 to 50, hence a negative pinch.
    fake->MouseMove({690, 360});
    Frame();
    ASSERT_EQ(rec.pinches.size(), 2u);
    EXPECT_LT(rec.pinches[1], 0.0f);
    // Both releases reach the same frame. Ending the pinch this way must not leave a drag or a tap
    // behind.
    fake->Ctrl(false);
    fake->MouseUp({690, 360});
    Frame(2);
    EXPECT_TRUE(rec.drags.empty());
    EXPECT_TRUE(rec.taps.empty());
}

TEST_F(TouchInputTest, MouseAloneIsOneFingerThatDragsAndTaps)
{
    fake->MouseDown({400, 400});
    Frame();
    // One frame covers the 40 pixels, so there is one drag of {40, 0}, and the release after it is
    // no tap.
    fake->MouseMove({440, 400});
    Frame();
    fake->MouseUp({440, 400});
    Frame();
    ASSERT_EQ(rec.drags.size(), 1u);
    EXPECT_EQ(rec.drags[0], (Vec2{40, 0}));
    EXPECT_TRUE(rec.taps.empty());

    // This press is as quick and still as a tap. The single tap expected at the end must come from
    // the left button press that follows.
    fake->MouseDown({500, 500}, 3); // the right button is no finger
    fake->MouseUp({500, 500}, 3);
    fake->MouseDown({500, 500});
    Frame();
    fake->MouseUp({500, 500});
    Frame();
    EXPECT_EQ(rec.taps.size(), 1u);
}

TEST_F(TouchInputTest, InactiveInputReportsNothing)
{
    // The same quick press gives a tap in the other tests, so silence here is due to the inactive
    // object.
    touch->GetGameObject().SetActive(false);
    fake->TouchDown(1, {300, 300});
    fake->TouchUp(1, {300, 300});
    Frame();
    EXPECT_TRUE(Quiet());
}

} // namespace
