// The sample form drawn headless over the world by the render and UI systems, checked at
// chosen pixels. The picture is also written to the build folder for a look.
#include <gtest/gtest.h>

#include "UIFormsFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Surface.h"
#include "uiforms/SampleForm.h"

using namespace engine;

namespace {
bool Near(Pixel p, int r, int g, int b, int tolerance = 12)
{
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}
} // namespace

TEST(UIPicture, SampleFormRenderedOffscreen)
{
    std::unique_ptr<Renderer> renderer = Renderer::Offscreen(640, 360);
    ASSERT_NE(renderer, nullptr);
    ResourceStore store(uiforms::TestResources());
    auto root = store.LoadTemplate("Prefab/UIRoot");
    auto templ = store.LoadTemplate("Prefab/UIForm/SampleForm");
    ASSERT_TRUE(root && templ);
    {
        Scene scene;
        scene.AddSystem<RenderSystem>(*renderer);
        UISystem& ui = scene.AddSystem<UISystem>();
        ui.SetReferenceResolution({640, 360});
        GameObject* cameraObject = scene.CreateGameObject("Camera");
        cameraObject->AddComponent<Camera>()->BackgroundColor = {0, 0, 0, 1};
        auto* manager = scene.Instantiate(*root)->GetComponent<UIManager>();
        UIGroup* group = manager->GetUIGroup(UIGroupId::Normal);
        ASSERT_NE(group, nullptr);
        // The manager's opening steps, for a form that has no id of its own.
        auto* form = scene.Instantiate(*templ, &group->GetTransform())->GetComponent<SampleForm>();
        ASSERT_NE(form, nullptr);
        form->OnInit(nullptr);
        group->AddUIForm(*form);
        form->OnOpen(nullptr);
        // Half-way through the fade the panel is a blend of black and its colour: the fade
        // sets its alpha at the end of a frame, for the next frame's drawing.
        scene.Frame(0.15f);
        scene.Frame(0.15f);
        SurfacePtr half = renderer->ReadPixels();
        ASSERT_NE(half, nullptr);
        const Pixel halfPanel = Surface::At(*half, 125, 150);
        EXPECT_NEAR(halfPanel.b, 64, 8);
        for (int i = 0; i < 10; ++i) scene.Frame(0.05f);
        form->Volume()->SetValue(0.25f);
        scene.Frame(0.02f);

        SurfacePtr pic = renderer->ReadPixels();
        ASSERT_NE(pic, nullptr);
        Surface::SavePng(*pic, "ui_sample_form.png");
        // Outside the panel: the world's background.
        EXPECT_TRUE(Near(Surface::At(*pic, 20, 20), 0, 0, 0));
        // The panel (400 x 260 at the centre: x 120..520, y 50..310).
        EXPECT_TRUE(Near(Surface::At(*pic, 125, 150), 26, 51, 128));
        // The button at x 150..310, y 150..210, and the toggle at 380..440.
        EXPECT_TRUE(Near(Surface::At(*pic, 155, 155), 204, 51, 51));
        EXPECT_TRUE(Near(Surface::At(*pic, 385, 155), 230, 230, 230));
        // The slider: 300 wide at x 170..470, y 258..282; filled to a quarter.
        EXPECT_TRUE(Near(Surface::At(*pic, 200, 270), 26, 204, 51));
        EXPECT_TRUE(Near(Surface::At(*pic, 300, 270), 102, 102, 102));
        // The title draws white ink somewhere in its band (y 60..110), the Chinese glyphs too.
        int white = 0;
        int whiteLeftOfDigit = 0;
        for (int y = 60; y < 110; ++y)
            for (int x = 120; x < 520; ++x)
                if (Near(Surface::At(*pic, x, y), 255, 255, 255, 40)) {
                    ++white;
                    if (x < 300) ++whiteLeftOfDigit;
                }
        EXPECT_GT(white, 150);
        EXPECT_GT(whiteLeftOfDigit, 60);
        // The button's label ("Start") is drawn over the button.
        int labelInk = 0;
        for (int y = 160; y < 200; ++y)
            for (int x = 190; x < 270; ++x)
                if (Near(Surface::At(*pic, x, y), 255, 255, 255, 60)) ++labelInk;
        EXPECT_GT(labelInk, 30);
        // Hovering the button shows its outline (a yellow strip along its bottom edge).
        ui.PointerMove(UISystem::MousePointerId, {230, 180});
        scene.Frame(0.02f);
        SurfacePtr hover = renderer->ReadPixels();
        EXPECT_TRUE(Near(Surface::At(*hover, 230, 208), 255, 255, 0));
        EXPECT_EQ(ui.TextTextureCount(), 2u);
        const auto uploads = ui.TextUploads();
        scene.Frame(0.02f);
        EXPECT_EQ(ui.TextUploads(), uploads); // unchanged labels are not uploaded again
    }
}
