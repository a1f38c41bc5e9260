#include <gtest/gtest.h>

#include <vector>

#include "UI/TouchInput.h"
#include "engine/input/FakeFingerSource.h"
#include "engine/input/InputSystem.h"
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

    fake.TouchDown(1, {400, 300});
    fake.TouchUp(1, {400, 300});
    s.scene.Frame(1.0f / 60.0f);
    EXPECT_TRUE(taps.at.empty());
    fake.TouchDown(2, {100, 100});
    fake.TouchUp(2, {100, 100});
    s.scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(taps.at.size(), 1u);
}

} // namespace
