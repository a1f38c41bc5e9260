/*
 * Hand-made pointer events go straight into the handlers of a MouseInput, and the test checks
 * which of its delegates fire and with what values. One Recorder is bound to all five delegates
 * and stores what arrives, so counts and payloads can be compared after each call. No UI system or
 * frame takes part.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UI/MouseInput.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PointerEventData.h"
#include "engine/scene/Scene.h"

using engine::Vec2;

namespace {

struct Recorder {
    std::vector<Vec2> drags, clicks, moves;
    std::vector<float> scrolls;
    int exits = 0;
    void Drag(Vec2 v) { drags.push_back(v); }
    void Click(Vec2 v) { clicks.push_back(v); }
    void Move(Vec2 v) { moves.push_back(v); }
    void Scroll(float v) { scrolls.push_back(v); }
    void Exit() { ++exits; }
};

engine::PointerEventData Event(int button, Vec2 position, Vec2 delta = {})
{
    engine::PointerEventData e;
    e.button = button;
    e.position = position;
    e.delta = delta;
    return e;
}

TEST(MouseInput, RightDragsLeftClicksAndPassesMoveExitScroll)
{
    engine::Scene scene;
    MouseInput* mouse = scene.CreateGameObject("Map")->AddComponent<MouseInput>();
    Recorder rec;
    using V = engine::Delegate<void(Vec2)>;
    mouse->Drag.Subscribe(V::Bind<&Recorder::Drag>(&rec));
    mouse->PointerClick.Subscribe(V::Bind<&Recorder::Click>(&rec));
    mouse->PointerMove.Subscribe(V::Bind<&Recorder::Move>(&rec));
    mouse->Scroll.Subscribe(engine::Delegate<void(float)>::Bind<&Recorder::Scroll>(&rec));
    mouse->PointerExit.Subscribe(engine::Delegate<void()>::Bind<&Recorder::Exit>(&rec));

    // Button 1 drags and button 0 does not. The y is flipped on the way: {5, 7} arrives as {5,
    // -7}.
    auto e = Event(1, {100, 100}, {5, 7});
    mouse->OnDrag(e);
    e = Event(0, {100, 100}, {5, 7});
    mouse->OnDrag(e);
    ASSERT_EQ(rec.drags.size(), 1u);
    EXPECT_EQ(rec.drags[0], (Vec2{5, -7}));

    // Clicks are the reverse of drags: button 1 is ignored, button 0 reports the event's position.
    e = Event(1, {40, 50});
    mouse->OnPointerClick(e);
    EXPECT_TRUE(rec.clicks.empty());
    e = Event(0, {40, 50});
    mouse->OnPointerClick(e);
    ASSERT_EQ(rec.clicks.size(), 1u);
    EXPECT_EQ(rec.clicks[0], (Vec2{40, 50}));

    e = Event(0, {60, 70});
    mouse->OnPointerMove(e);
    // Only the y of the scroll is passed on.
    e.scrollDelta = {0.5f, -2.0f};
    mouse->OnScroll(e);
    mouse->OnPointerExit(e);
    EXPECT_EQ(rec.moves, (std::vector<Vec2>{{60, 70}}));
    EXPECT_EQ(rec.scrolls, (std::vector<float>{-2.0f}));
    EXPECT_EQ(rec.exits, 1);

    // A newly bound delegate removes the old one, so delegates match by method and object.
    EXPECT_TRUE(mouse->Drag.Unsubscribe(V::Bind<&Recorder::Drag>(&rec)));
    e = Event(1, {0, 0}, {1, 1});
    mouse->OnDrag(e);
    EXPECT_EQ(rec.drags.size(), 1u);
}

} // namespace
