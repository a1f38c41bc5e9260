/*
 * Checks which object a screen point hits and which notifications pointer actions send. A point is
 * first resolved to the topmost object that accepts it; presses, releases, clicks and scrolls then
 * go to that object and on to its ancestors until a receiver uses the event. Recorder components
 * write to a list shared within a test, so the order across objects can be compared. The UI system
 * keeps state for each pointer id between calls, so the order of moves, presses and releases
 * matters.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "UITestScene.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;
using uitest::Recorder;
using uitest::UIScene;

TEST(UIHitTest, TopCanvasWinsWhereTwoOverlap)
{
    UIScene s;
    GameObject* low = s.MakeCanvas("Low", s.root, 10);
    GameObject* high = s.MakeCanvas("High", s.root, 20);
    // Low's button is later in the hierarchy but its canvas sorts lower.
    GameObject* highButton = s.MakeRect("HighButton", high, {0.5f, 0.5f}, {-50, 0}, {200, 100});
    GameObject* lowButton = s.MakeRect("LowButton", low, {0.5f, 0.5f}, {50, 0}, {200, 100});
    // Overlap is x in [350, 450]; each also has a part of its own.
    EXPECT_EQ(s.ui.Raycast({400, 300}), highButton);
    EXPECT_EQ(s.ui.Raycast({520, 300}), lowButton);
    EXPECT_EQ(s.ui.Raycast({280, 300}), highButton);
    // Both buttons end at y 250, so nothing is hit here.
    EXPECT_EQ(s.ui.Raycast({400, 100}), nullptr);

    low->GetComponent<Canvas>()->SetSortingOrder(30);
    EXPECT_EQ(s.ui.Raycast({400, 300}), lowButton);
    // A group that does not block lets the pointer through to the canvas below.
    low->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_EQ(s.ui.Raycast({400, 300}), highButton);
    // So does an element that is not a raycast target, and a canvas without a raycaster.
    highButton->GetComponent<Image>()->SetRaycastTarget(false);
    // Low still does not block, so with High's image out as well no object is left to hit.
    EXPECT_EQ(s.ui.Raycast({400, 300}), nullptr);
    highButton->GetComponent<Image>()->SetRaycastTarget(true);
    high->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(s.ui.Raycast({400, 300}), nullptr);
    // Within one canvas the later sibling is on top.
    GameObject* cover = s.MakeRect("Cover", low, {0.5f, 0.5f}, {50, 0}, {20, 20});
    // Low can be hit again while High's raycaster stays off. The cover spans 440 to 460, inside
    // Low's button, which would be hit there if the later sibling did not win.
    low->GetComponent<CanvasGroup>()->SetBlocksRaycasts(true);
    EXPECT_EQ(s.ui.Raycast({450, 300}), cover);
    EXPECT_TRUE(s.ui.IsPointerOverUI(Vec2{450, 300}));
    EXPECT_FALSE(s.ui.IsPointerOverUI(Vec2{10, 10}));
}

TEST(UIPointer, NotificationsBubbleFromTheHitObject)
{
    UIScene s;
    std::vector<std::string> log;
    GameObject* button = s.MakeRect("Button", s.root, {0.5f, 0.5f}, {}, {100, 100});
    GameObject* label = s.MakeRect("Label", button, {0.5f, 0.5f}, {}, {50, 50});
    // Both recorders get the same list, which is what makes the order between label and button
    // visible.
    button->AddComponent<Recorder>(&log, "button");
    label->AddComponent<Recorder>(&log, "label");

    s.ui.PointerMove(UISystem::MousePointerId, {400, 300});
    // Entering covers the hit object and its ancestors, from the innermost outwards.
    EXPECT_EQ(log, (std::vector<std::string>{"label:enter", "button:enter"}));
    log.clear();
    s.ui.PointerMove(UISystem::MousePointerId, {440, 300}); // off the label, still on the button
    // The label ends at x 425 and the button at 450. The pointer is still inside the button, so
    // that one gets no exit.
    EXPECT_EQ(log, (std::vector<std::string>{"label:exit"}));
    log.clear();
    s.ui.PointerMove(UISystem::MousePointerId, {400, 300});
    s.ui.PointerDown(UISystem::MousePointerId, {400, 300});
    s.ui.PointerUp(UISystem::MousePointerId, {400, 300});
    // The button was never left, so it gets no second enter. The click follows the release and
    // starts again from the label.
    EXPECT_EQ(log,
        (std::vector<std::string>{
            "label:enter", "label:down", "button:down", "label:up", "button:up", "label:click", "button:click"}));
    log.clear();
    s.ui.Scroll({400, 300}, {0, 3});
    EXPECT_EQ(log, (std::vector<std::string>{"label:scroll 3", "button:scroll 3"}));
    log.clear();
    s.ui.PointerMove(UISystem::MousePointerId, {10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"label:exit", "button:exit"}));
}

TEST(UIPointer, AReceiverThatUsesTheEventStopsIt)
{
    UIScene s;
    std::vector<std::string> log;
    GameObject* panel = s.MakeRect("Panel", s.root, {0.5f, 0.5f}, {}, {300, 300});
    GameObject* button = s.MakeRect("Button", panel, {0.5f, 0.5f}, {}, {100, 100});
    panel->AddComponent<Recorder>(&log, "panel");
    // With the last argument set, this recorder uses the events it receives.
    button->AddComponent<Recorder>(&log, "button", true);
    s.ui.PointerDown(0, {400, 300});
    s.ui.PointerUp(0, {400, 300});
    // Press, release and click end at the button, but enter and exit still reach the panel. The
    // exits come right after the release, because a lifted finger no longer points at anything.
    EXPECT_EQ(log,
        (std::vector<std::string>{
            "button:enter", "panel:enter", "button:down", "button:up", "button:click", "button:exit", "panel:exit"}));
}

TEST(UIPointer, SlidingOffGivesNoClickAndDragsAfterTheThreshold)
{
    UIScene s;
    std::vector<std::string> log;
    GameObject* button = s.MakeRect("Button", s.root, {0.5f, 0.5f}, {}, {100, 100});
    button->AddComponent<Recorder>(&log, "b");
    const int finger = 0;
    s.ui.PointerDown(finger, {400, 300});
    EXPECT_TRUE(s.ui.IsPointerOverUI(finger));
    // 5 pixels are too few to start a drag, so this move adds nothing to the log.
    s.ui.PointerMove(finger, {405, 300}); // under the drag threshold
    s.ui.PointerMove(finger, {600, 300}); // off the button: drag starts
    // A touch that began over the UI stays over the UI while it is held.
    EXPECT_TRUE(s.ui.IsPointerOverUI(finger));
    s.ui.PointerUp(finger, {600, 300});
    EXPECT_FALSE(s.ui.IsPointerOverUI(finger));
    // The single long move gives exit, begindrag and drag in that order. The button still gets the
    // release and enddrag though the finger is 150 pixels beyond its edge, but no click.
    EXPECT_EQ(log, (std::vector<std::string>{"b:enter", "b:down", "b:exit", "b:begindrag", "b:drag", "b:up", "b:enddrag"}));
    // A press beside the UI is not over it.
    s.ui.PointerDown(1, {10, 10});
    EXPECT_FALSE(s.ui.IsPointerOverUI(1));
    s.ui.PointerMove(1, {400, 300});
    // The place where the press began decides: moving onto the button later does not make this
    // finger count as over the UI.
    EXPECT_FALSE(s.ui.IsPointerOverUI(1));
    s.ui.PointerUp(1, {400, 300});
}

TEST(UIPointer, SdlTouchAndMouseEvents)
{
    UIScene s;
    std::vector<std::string> log;
    GameObject* button = s.MakeRect("Button", s.root, {0.5f, 0.5f}, {}, {100, 100});
    button->AddComponent<Recorder>(&log, "b");
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    // A finger id can be any large number; the UI gives the first finger pointer id 0, as the
    // check below shows.
    e.tfinger.fingerId = 987654321;
    // SDL gives touch positions as fractions of the window, so 0.5 and 0.5 become (400, 300) on
    // this screen.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    EXPECT_TRUE(s.ui.HandleEvent(e));
    EXPECT_TRUE(s.ui.IsPointerOverUI(0));
    e.type = SDL_FINGERUP;
    EXPECT_TRUE(s.ui.HandleEvent(e));
    EXPECT_EQ(log, (std::vector<std::string>{"b:enter", "b:down", "b:up", "b:click", "b:exit"}));
    log.clear();
    // Mouse events SDL makes from touches are ignored (the touch was already handled).
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.which = SDL_TOUCH_MOUSEID;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 400;
    m.button.y = 300;
    EXPECT_FALSE(s.ui.HandleEvent(m));
    // The same press from a real mouse is handled. It stands at the button's centre, in pixels
    // this time.
    m.button.which = 0;
    EXPECT_TRUE(s.ui.HandleEvent(m));
    m.type = SDL_MOUSEBUTTONUP;
    EXPECT_TRUE(s.ui.HandleEvent(m));
    // Unlike a finger, the mouse stays over the button after the release, so no exit follows.
    EXPECT_EQ(log, (std::vector<std::string>{"b:enter", "b:down", "b:up", "b:click"}));
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // For this event SDL puts the new width in data1 and the height in data2.
    w.window.data1 = 1024;
    w.window.data2 = 768;
    EXPECT_TRUE(s.ui.HandleEvent(w));
    EXPECT_EQ(s.ui.ScreenSize(), (Vec2{1024, 768}));
}

TEST(UIPointer, DestroyingTheHoveredObjectInACallbackIsSafe)
{
    UIScene s;
    GameObject* button = s.MakeRect("Button", s.root, {0.5f, 0.5f}, {}, {100, 100});
    struct Destroyer : Component {
        // Marks its own object for destruction while the press is still being delivered to it.
        void OnPointerDown(PointerEventData&) override { GetScene().Destroy(&GetGameObject()); }
    };
    button->AddComponent<Destroyer>();
    s.ui.PointerDown(0, {400, 300});
    // Removes the button between press and release, so the release arrives for a pointer whose
    // pressed and hovered object no longer exists.
    s.scene.FlushDestroyed();
    s.ui.PointerUp(0, {400, 300});
    EXPECT_EQ(s.ui.Raycast({400, 300}), nullptr);
}
