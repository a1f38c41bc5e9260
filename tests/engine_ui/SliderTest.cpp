/*
 * Drives a slider first through the UI system's pointer events and then through its setters. Every
 * notification goes into one vector, so the checks cover how often and in what order the listener
 * was called as well as the value itself.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/ui/Slider.h"

using namespace engine;
using uitest::UIScene;

TEST(UISlider, TapAndDragSetTheValueAndNotifyOnlyOnChange)
{
    UIScene s;
    // 200 wide, from x = 300 to 500 on screen.
    GameObject* go = s.MakeRect("Slider", s.root, {0.5f, 0.5f}, {}, {200, 20});
    GameObject* fill = s.MakeRect("Fill", go, {0, 0}, {}, {0, 0});
    fill->GetComponent<RectTransform>()->Set({0, 0}, {0, 1}, {0.5f, 0.5f}, {}, {});
    auto* slider = go->AddComponent<Slider>();
    std::vector<float> changes;
    struct Sink {
        std::vector<float>* out;
        void On(float v) { out->push_back(v); }
    } sink{&changes};
    slider->OnValueChanged.Subscribe(Delegate<void(float)>::Bind<&Sink::On>(&sink));

    // The press alone moves the value: x = 350 is 50 into the track, and 50 / 200 = 0.25.
    s.ui.PointerDown(0, {350, 300});
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    s.ui.PointerMove(0, {450, 300});
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    s.ui.PointerMove(0, {900, 300}); // beyond the end: clamped
    s.ui.PointerMove(0, {950, 300}); // still 1: no second notification
    s.ui.PointerUp(0, {950, 300});
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1.0f}));

    slider->SetValue(1.0f);
    EXPECT_EQ(changes.size(), 3u);
    slider->SetValue(0.5f);
    // 0.2 must be missing from the list checked next.
    slider->SetValueWithoutNotify(0.2f);
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1.0f, 0.5f}));
    // Clamped to 0, which differs from the silent 0.2 and so notifies.
    slider->SetValue(-3.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    EXPECT_EQ(changes.back(), 0.0f);
}
