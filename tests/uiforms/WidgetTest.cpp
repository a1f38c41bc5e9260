/*
 * Drives the widget components through a real UISystem and a Scene stepped by hand, then reads
 * back transforms, flags and callback counts. Each test builds its own WidgetScene, so no state
 * passes from one test to the next. Pointer calls take effect within the call, whereas springs and
 * lifetimes move on when Frame is given a delta. Presses are therefore checked straight after
 * PointerDown, and animations after a chosen run of frames.
 */
#include <gtest/gtest.h>

#include "UI/AdaptToSafeArea.h"
#include "UI/Component/CommonButton.h"
#include "UI/Component/CommonToggle.h"
#include "UI/Item/FloatingText.h"
#include "UI/Item/SelectionItem.h"
#include "UI/LayoutExtension.h"
#include "UIFormsFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
struct WidgetScene {
    Scene scene;
    // Refers to the system added to scene, so scene must stay declared above it: members are built
    // in declaration order.
    UISystem& ui;
    GameObject* canvas;
    WidgetScene() : ui(scene.AddSystem<UISystem>())
    {
        // Screen and reference sizes match, so one canvas unit is one pixel and pointer positions
        // and layout use the same numbers.
        ui.SetScreenSize({800, 600});
        ui.SetReferenceResolution({800, 600});
        canvas = scene.CreateGameObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
    }
    // A 100 x 100 image at the screen centre.
    GameObject* Control(const char* name)
    {
        GameObject* go = scene.CreateGameObject(name, &canvas->GetTransform());
        // On the 800 x 600 screen this covers 350 to 450 across and 250 to 350 up, so (400, 300)
        // hits and (700, 300) misses.
        go->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
        go->AddComponent<Image>();
        return go;
    }
};

struct Counter {
    int clicks = 0;
    std::vector<bool> values;
    void Click() { ++clicks; }
    void Value(bool v) { values.push_back(v); }
};
} // namespace

TEST(CommonButton, ClicksOnPressAndSpringsBackOnRealTime)
{
    WidgetScene s;
    GameObject* go = s.Control("Btn_Ok");
    GameObject* outline = s.scene.CreateGameObject("Outline", &go->GetTransform());
    outline->SetActive(false);
    auto* button = go->AddComponent<CommonButton>();
    button->Outline = outline;
    Counter counter;
    button->OnClick.Subscribe(Delegate<void()>::Bind<&Counter::Click>(&counter));
    // The click sound is subscribed first, when the button is made.
    EXPECT_EQ(button->OnClick.Count(), 2u);

    s.scene.GetTime().SetTimeScale(0.0f); // the spring runs on real time
    s.ui.PointerMove(UISystem::MousePointerId, {400, 300});
    EXPECT_TRUE(outline->ActiveSelf());
    s.ui.PointerDown(UISystem::MousePointerId, {400, 300});
    // The click counts on the press itself, before any release, and the scale drops in the same
    // call with no frame needed.
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_FLOAT_EQ(go->GetTransform().LocalScale().x, 0.85f);
    // Slide off and release: no second click, the outline goes, the spring starts.
    s.ui.PointerMove(UISystem::MousePointerId, {700, 300});
    EXPECT_FALSE(outline->ActiveSelf());
    s.ui.PointerUp(UISystem::MousePointerId, {700, 300});
    EXPECT_EQ(counter.clicks, 1);
    s.scene.Frame(0.05f);
    // Half the spring: the routine took the release frame's delta (0) and then 0.05 s.
    EXPECT_NEAR(go->GetTransform().LocalScale().x, 0.925f, 1e-4f);
    // The spring goes from 0.85 to 1 in 0.1 s. This frame brings it to 0.09 s, about 0.985; the
    // next passes the end and must land on 1, not beyond.
    s.scene.Frame(0.04f);
    EXPECT_LT(go->GetTransform().LocalScale().x, 1.0f);
    s.scene.Frame(0.02f);
    EXPECT_FLOAT_EQ(go->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(go->GetTransform().LocalScale().z, 1.0f);

    // A press during a spring sets 0.85, but the running spring still ends at 1.
    s.ui.PointerDown(UISystem::MousePointerId, {400, 300});
    s.ui.PointerUp(UISystem::MousePointerId, {400, 300});
    // The release starts a spring and 0.03 s of it runs before the third press resets the scale.
    // The 0.1 s frame then carries that spring past its end, so the scale is 1 although the
    // pointer is still down.
    s.scene.Frame(0.03f);
    s.ui.PointerDown(UISystem::MousePointerId, {400, 300});
    EXPECT_FLOAT_EQ(go->GetTransform().LocalScale().x, 0.85f);
    s.scene.Frame(0.1f);
    EXPECT_FLOAT_EQ(go->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(counter.clicks, 3);
}

TEST(CommonToggle, PressFlipsAndCallbacksRunOnlyOnChange)
{
    WidgetScene s;
    GameObject* go = s.Control("Tog_Pause");
    auto* toggle = go->AddComponent<CommonToggle>();
    toggle->bg = go->GetComponent<Image>();
    Counter counter;
    toggle->OnValueChanged.Subscribe(Delegate<void(bool)>::Bind<&Counter::Value>(&counter));
    EXPECT_FALSE(toggle->IsOn());

    s.ui.PointerDown(0, {400, 300});
    s.ui.PointerUp(0, {400, 300});
    EXPECT_TRUE(toggle->IsOn());
    s.ui.PointerDown(0, {400, 300}); // pressed while on: turns off and reports false
    s.ui.PointerUp(0, {400, 300});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(counter.values, (std::vector<bool>{true, false}));

    toggle->SetIsOn(false, true); // the current value: nothing happens
    // Leaves no entry in values. The SetIsOn(false) below is then a real change from on to off
    // and, with its second argument left out, still reports: that is the third entry.
    toggle->SetIsOnWithoutCallback(true);
    EXPECT_TRUE(toggle->IsOn());
    toggle->SetIsOn(false);
    EXPECT_EQ(counter.values, (std::vector<bool>{true, false, false}));
    // A toggle is a button: the same press scale.
    s.ui.PointerDown(0, {400, 300});
    EXPECT_FLOAT_EQ(go->GetTransform().LocalScale().x, 0.85f);
    s.ui.PointerUp(0, {400, 300});
}

TEST(SelectionItem, ClickSelectAndFrame)
{
    WidgetScene s;
    GameObject* go = s.Control("Item");
    GameObject* icon = s.Control("Icon");
    icon->GetTransform().SetParent(&go->GetTransform(), false);
    GameObject* frame = s.Control("Frame");
    frame->GetTransform().SetParent(&go->GetTransform(), false);
    GameObject* mark = s.Control("Selected");
    mark->GetTransform().SetParent(&go->GetTransform(), false);
    mark->SetActive(false);
    auto* item = go->AddComponent<SelectionItem>();
    item->Icon = icon->GetComponent<Image>();
    item->Frame = frame->GetComponent<Image>();
    item->SelectedIcon = mark->GetComponent<Image>();
    // Called by hand once the three images are assigned, because AddComponent returned while they
    // were still unset.
    item->Awake();
    // got starts null, so finding the item there proves both that the click fired and that it
    // passes its sender.
    struct Sink {
        SelectionItem* got = nullptr;
        void On(SelectionItem* i) { got = i; }
    } sink;
    item->OnClick.Subscribe(Delegate<void(SelectionItem*)>::Bind<&Sink::On>(&sink));
    // A press and release on a child (the icon on top) clicks the item; no press scale.
    s.ui.PointerDown(0, {400, 300});
    EXPECT_FLOAT_EQ(go->GetTransform().LocalScale().x, 1.0f);
    s.ui.PointerUp(0, {400, 300});
    EXPECT_EQ(sink.got, item);
    item->SetSelect(true);
    EXPECT_TRUE(mark->ActiveSelf());
    item->SetFrameVisible(false);
    EXPECT_FALSE(frame->GetComponent<Image>()->Enabled());
    // A null picture is accepted, and the rotation is applied all the same.
    item->SetIcon(nullptr, 90.0f);
    EXPECT_FLOAT_EQ(icon->GetTransform().Rotation(), 90.0f);
    item->SetBuilding(7, "30");
    EXPECT_EQ(item->BuildingId, 7);
}

TEST(FloatingText, RisesShrinksExpiresPastHalfASecondAndStandsStillWhilePaused)
{
    WidgetScene s;
    GameObject* cameraObject = s.scene.CreateGameObject("Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetPixelSize(800, 600);
    camera->SetOrthographicSize(5.0f); // 60 pixels per unit
    GameObject* content = s.scene.CreateGameObject("Content", &s.canvas->GetTransform());
    content->AddComponent<RectTransform>()->Stretch();
    GameObject* go = s.scene.CreateGameObject("FloatingText", &content->GetTransform());
    go->AddComponent<RectTransform>();
    auto* label = go->AddComponent<Text>();
    auto* floating = go->AddComponent<FloatingText>();
    // Wire the label as the template would.
    struct Wire : FieldVisitor {
        Text* label;
        void Field(const char*, bool&) override {}
        void Field(const char*, int&) override {}
        void Field(const char*, float&) override {}
        void Field(const char*, std::string&) override {}
        void Field(const char*, Vec2&) override {}
        void Field(const char*, Vec3&) override {}
        void Field(const char*, Rgba&) override {}
        void Field(const char*, std::vector<std::string>&) override {}
        void Reference(const char*, void* handle, Assign assign) override { assign(handle, &label->GetGameObject()); }
    } wire;
    wire.label = label;
    floating->Reflect(wire);

    floating->Init({1, 0, 0}, "12", Rgba{1, 1, 1, 1}, content->GetComponent<RectTransform>());
    EXPECT_EQ(label->GetText(), "12");
    // World (1, 0) is 60 pixels right of the screen centre; the content's pivot is the centre.
    EXPECT_NEAR(floating->ScreenPos().x, 460.0f, 1e-3f);
    EXPECT_NEAR(go->GetComponent<RectTransform>()->AnchoredPosition().x, 60.0f, 1e-3f);

    const float dt = 0.125f; // exact in binary: four frames are exactly 0.5 s
    // Rising one unit per second for 0.5 s gives y = 0.5, or 30 pixels at 60 per unit. The scale
    // falls at the same rate, from 1 to 0.5.
    for (int i = 0; i < 4; ++i) s.scene.Frame(dt);
    EXPECT_TRUE(go->ActiveSelf()); // exactly 0.5 s is not past its life
    EXPECT_NEAR(floating->WorldPos().y, 0.5f, 1e-5f);
    EXPECT_NEAR(go->GetTransform().LocalScale().x, 0.5f, 1e-5f);
    EXPECT_NEAR(go->GetComponent<RectTransform>()->AnchoredPosition().y, 30.0f, 1e-3f);

    // Paused: it neither rises, shrinks nor expires, but follows the camera.
    s.scene.GetTime().SetTimeScale(0.0f);
    cameraObject->GetTransform().SetPosition({1, 0, 0});
    // Unpaused, ten frames would add 1.25 s, well past the lifetime. Here just the projection
    // changes: with the camera at x = 1, the text at world x = 1 falls on the screen centre,
    // offset 0.
    for (int i = 0; i < 10; ++i) s.scene.Frame(dt);
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_FLOAT_EQ(floating->Timer(), 0.5f);
    EXPECT_NEAR(go->GetTransform().LocalScale().x, 0.5f, 1e-5f);
    EXPECT_NEAR(go->GetComponent<RectTransform>()->AnchoredPosition().x, 0.0f, 1e-3f);

    s.scene.GetTime().SetTimeScale(1.0f);
    s.scene.Frame(dt); // past 0.5 s: reset and given back (no pool here: deactivated)
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_FLOAT_EQ(floating->Timer(), 0.0f);
    EXPECT_FLOAT_EQ(go->GetTransform().LocalScale().x, 1.0f);
}

TEST(LayoutExtension, SafeAreaAndFullScreen)
{
    WidgetScene s;
    s.ui.SetScreenSize({1000, 500});
    // Given as x, y, width, height in pixels. The anchors are fractions of the screen: 100 / 1000
    // = 0.1 and (100 + 800) / 1000 = 0.9 across, 50 / 500 = 0.1 and (50 + 400) / 500 = 0.9 up.
    s.ui.SetSafeArea({100, 50, 800, 400});
    GameObject* go = s.scene.CreateGameObject("Safe", &s.canvas->GetTransform());
    auto* rect = go->AddComponent<RectTransform>();
    // A leftover offset, so the zero position checked below must come from AdaptToSafeArea
    // clearing it.
    rect->SetAnchoredPosition({3, 4});
    LayoutExtension::AdaptToSafeArea(*rect);
    EXPECT_EQ(rect->AnchorMin(), (Vec2{0.1f, 0.1f}));
    EXPECT_EQ(rect->AnchorMax(), (Vec2{0.9f, 0.9f}));
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{0, 0}));
    EXPECT_EQ(rect->SizeDelta(), (Vec2{0, 0}));
    // The anchors collapse to the centre and the size is set outright, to the 1000 x 500 screen
    // and not the 800 x 600 reference.
    LayoutExtension::ToFullScreen(*rect);
    EXPECT_EQ(rect->AnchorMin(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(rect->AnchorMax(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(rect->SizeDelta(), (Vec2{1000, 500}));
    // The behaviour applies it once, when its object is made.
    GameObject* other = s.scene.CreateGameObject("Other", &s.canvas->GetTransform());
    // No RectTransform is added by hand here, yet the checks read one, so it must come with the
    // behaviour. GetOrAddComponent then has to return that same one.
    other->AddComponent<AdaptToSafeArea>();
    EXPECT_EQ(other->GetComponent<RectTransform>()->AnchorMin(), (Vec2{0.1f, 0.1f}));
    EXPECT_EQ(LayoutExtension::GetOrAddComponent<RectTransform>(*other), other->GetComponent<RectTransform>());
}
