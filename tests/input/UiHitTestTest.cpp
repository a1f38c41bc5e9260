#include <gtest/gtest.h>

#include <vector>

#include "UI/MouseInput.h"
#include "UI/TouchInput.h"
#include "engine/input/FakeFingerSource.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UISystem.h"
#include "engine_ui/UITestScene.h"

using engine::Vec2;

namespace {

struct Taps {
    std::vector<Vec2> at;
    void Tap(Vec2 p) { at.push_back(p); }
};

TEST(TouchInputWithUi, TouchesOnAButtonOfTheSceneUiAreLeftToIt)
{
    uitest::UIScene s({800, 600});
    s.MakeRect("Button", s.root, {0.5f, 0.5f}, {}, {100, 100}); // x 350..450, y 250..350
    auto& input = s.scene.AddSystem<engine::InputSystem>();
    input.SetScreenSize({800, 600});
    engine::FakeFingerSource fake(input);
    TouchInput* touch = s.scene.CreateGameObject("TouchInput")->AddComponent<TouchInput>();
    Taps taps;
    touch->OnTap.Subscribe(engine::Delegate<void(Vec2)>::Bind<&Taps::Tap>(&taps));
    s.scene.Frame(1.0f / 60.0f); // lays the UI out

    // No over-UI test is set on the input system, so it is the button itself that keeps this touch
    // from becoming a tap. The same quick touch at (100, 100), outside the button, does give one.
    fake.TouchDown(1, {400, 300});
    fake.TouchUp(1, {400, 300});
    s.scene.Frame(1.0f / 60.0f);
    EXPECT_TRUE(taps.at.empty());
    fake.TouchDown(2, {100, 100});
    fake.TouchUp(2, {100, 100});
    s.scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(taps.at.size(), 1u);
}

struct Moves {
    std::vector<Vec2> at;
    int exits = 0;
    void Move(Vec2 p) { at.push_back(p); }
    void Exit() { ++exits; }
};

TEST(MouseInputWithUi, TheUiDeliversPointerMovesOverTheControlAndItsExit)
{
    uitest::UIScene s({800, 600});
    engine::GameObject* map = s.MakeRect("Map", s.root, {0.5f, 0.5f}, {}, {100, 100}); // x 350..450, y 250..350
    MouseInput* mouse = map->AddComponent<MouseInput>();
    Moves moves;
    mouse->PointerMove.Subscribe(engine::Delegate<void(Vec2)>::Bind<&Moves::Move>(&moves));
    mouse->PointerExit.Subscribe(engine::Delegate<void()>::Bind<&Moves::Exit>(&moves));
    s.scene.Frame(1.0f / 60.0f);

    engine::UISystem& ui = *s.scene.GetSystem<engine::UISystem>();
    // Five moves give two reports: the first misses the control, the fourth repeats the position,
    // and the last leaves it, which counts as the one exit.
    ui.PointerMove(engine::UISystem::MousePointerId, {100, 100}); // beside it
    ui.PointerMove(engine::UISystem::MousePointerId, {400, 300});
    ui.PointerMove(engine::UISystem::MousePointerId, {410, 305});
    ui.PointerMove(engine::UISystem::MousePointerId, {410, 305}); // no movement
    ui.PointerMove(engine::UISystem::MousePointerId, {600, 300}); // off it
    EXPECT_EQ(moves.at, (std::vector<Vec2>{{400, 300}, {410, 305}}));
    EXPECT_EQ(moves.exits, 1);
}

} // namespace
