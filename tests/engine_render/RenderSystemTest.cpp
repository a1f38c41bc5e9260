#include "Fixture.h"

#include <SDL_image.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"

using namespace engine;

namespace {

bool Near(Pixel p, int r, int g, int b, int tolerance = 3)
{
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

// A 10 x 10 unit view at 16 pixels per unit, centred on the origin, drawn offscreen.
class RenderSystemTest : public test::RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        renderer = Renderer::Offscreen(160, 160);
        ASSERT_NE(renderer, nullptr);
        system = &scene.AddSystem<RenderSystem>(*renderer);
        camera = MakeCamera(scene, 0, 0, 16, 160, 160);
    }

    Pixel At(Vec2 world)
    {
        if (!frame) frame = renderer->ReadPixels();
        const Vec3 s = camera->WorldToScreenPoint(world);
        return Surface::At(*frame, static_cast<int>(s.x), static_cast<int>(s.y));
    }
    void Render()
    {
        frame.reset();
        scene.Frame(1.0f / 60.0f);
    }

    Scene scene;
    std::unique_ptr<Renderer> renderer;
    RenderSystem* system = nullptr;
    Camera* camera = nullptr;
    SurfacePtr frame;
};

} // namespace

TEST_F(RenderSystemTest, TintSortingOrderAndEnable)
{
    SpriteRenderer* blue = MakeSprite(scene, "Sprite/Test/white", {0, 0, 0}, {0, 0, 1, 1}, 1);
    SpriteRenderer* red = MakeSprite(scene, "Sprite/Test/white", {0, 0, 0}, {1, 0, 0, 1}, 0);
    MakeSprite(scene, "Sprite/Test/white", {3, 0, 0}, {1, 1, 1, 0.5f});
    Render();
    EXPECT_TRUE(Near(At({0, 0}), 0, 0, 255));
    EXPECT_TRUE(Near(At({3, 0}), 128, 128, 128, 4));
    EXPECT_TRUE(Near(At({-3, 0}), 0, 0, 0));

    red->SetSortingOrder(2);
    Render();
    EXPECT_TRUE(Near(At({0, 0}), 255, 0, 0));

    red->SetEnabled(false);
    blue->GetGameObject().SetActive(false);
    Render();
    EXPECT_TRUE(Near(At({0, 0}), 0, 0, 0));
}

TEST_F(RenderSystemTest, RotationScaleAndFlipComeFromTheTransform)
{
    SpriteRenderer* plain = MakeSprite(scene, "Sprite/Test/right_half", {-3, 0, 0});
    SpriteRenderer* turned = MakeSprite(scene, "Sprite/Test/right_half", {0, 0, 0});
    turned->GetTransform().SetRotation(90.0f);
    SpriteRenderer* flipped = MakeSprite(scene, "Sprite/Test/right_half", {3, 0, 0});
    flipped->SetFlipX(true);
    SpriteRenderer* big = MakeSprite(scene, "Sprite/Test/white", {0, -3, 0});
    big->GetTransform().SetLocalScale({2, 2, 1});
    Render();
    EXPECT_TRUE(Near(At({-2.75f, 0}), 255, 255, 255));
    EXPECT_TRUE(Near(At({-3.25f, 0}), 0, 0, 0));
    // Turned a quarter counter-clockwise: the right half now points up.
    EXPECT_TRUE(Near(At({0, 0.25f}), 255, 255, 255));
    EXPECT_TRUE(Near(At({0, -0.25f}), 0, 0, 0));
    // Mirrored: the left half shows.
    EXPECT_TRUE(Near(At({2.75f, 0}), 255, 255, 255));
    EXPECT_TRUE(Near(At({3.25f, 0}), 0, 0, 0));
    EXPECT_TRUE(Near(At({0.85f, -3.0f}), 255, 255, 255));
    EXPECT_TRUE(Near(At({1.2f, -3.0f}), 0, 0, 0));
    (void)plain;
}

TEST_F(RenderSystemTest, SpritesSharingATextureAreDrawnInOneCall)
{
    const char* paths[3] = {"Sprite/Test/white", "Sprite/Test/right_half", "Sprite/Test/wide"};
    for (int i = 0; i < 300; ++i)
        MakeSprite(scene, paths[i % 3], {static_cast<float>(i % 9) - 4.0f, static_cast<float>(i / 9 % 9) - 4.0f, 0});
    Render();
    EXPECT_EQ(system->SpritesDrawn(), 300);
    EXPECT_EQ(system->DrawCalls(), 3);

    // Two sorting orders split every texture's run once.
    std::vector<SpriteRenderer*> all;
    scene.FindObjectsOfType(all);
    for (std::size_t i = 0; i < all.size(); i += 2) all[i]->SetSortingOrder(1);
    Render();
    EXPECT_EQ(system->DrawCalls(), 6);
}

TEST_F(RenderSystemTest, SpritesOutsideTheViewAreSkipped)
{
    MakeSprite(scene, "Sprite/Test/white", {0, 0, 0});
    MakeSprite(scene, "Sprite/Test/white", {40, 0, 0});
    MakeSprite(scene, "Sprite/Test/white", {0, -5.4f, 0}); // half a sprite still shows
    Render();
    EXPECT_EQ(system->SpritesDrawn(), 2);
}

TEST_F(RenderSystemTest, DebugOverlayDrawsOnlyWhenOnAndEmptiesEveryFrame)
{
    system->Debug().AddLine({-4, 2, 0}, {4, 2, 0}, {0, 1, 0, 1});
    EXPECT_TRUE(system->Debug().Lines().empty());

    system->Debug().SetEnabled(true);
    system->Debug().AddLine({-4, 2, 0}, {4, 2, 0}, {0, 1, 0, 1});
    system->Debug().AddWireRect({0, -2}, {4, 2}, {1, 0, 0, 1});
    EXPECT_EQ(system->Debug().Lines().size(), 5u);
    Render();
    EXPECT_TRUE(Near(At({0, 2}), 0, 255, 0));
    EXPECT_TRUE(Near(At({-2, -2}), 255, 0, 0));
    EXPECT_TRUE(Near(At({-2, -1}), 255, 0, 0) || Near(At({-2, -1.05f}), 255, 0, 0));
    EXPECT_TRUE(system->Debug().Lines().empty());
    Render();
    EXPECT_TRUE(Near(At({0, 2}), 0, 0, 0));
}

TEST_F(RenderSystemTest, ScreenshotRendersAtItsOwnSizeAndRestoresTheCamera)
{
    MakeSprite(scene, "Sprite/Test/white", {0, 0, 0}, {0, 1, 0, 1});
    SurfacePtr shot = Screenshot::RenderOffscreen(scene, 64, 32);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 64);
    EXPECT_EQ(shot->h, 32);
    EXPECT_TRUE(Near(Surface::At(*shot, 32, 16), 0, 255, 0));
    EXPECT_TRUE(Near(Surface::At(*shot, 2, 2), 0, 0, 0));
    EXPECT_EQ(camera->PixelWidth(), 160);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5.0f);

    const auto file = std::filesystem::temp_directory_path() / ("refract_shot_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(Screenshot::SavePng(scene, 64, 32, file.string()));
    SDL_Surface* back = IMG_Load(file.string().c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 64);
    SDL_FreeSurface(back);
    std::filesystem::remove(file);
}

TEST(Renderer, BadOffscreenSizeIsAnError)
{
    LogCapture log;
    EXPECT_EQ(Renderer::Offscreen(0, 10), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(Renderer, ScreenSpaceDrawingForTheUi)
{
    auto renderer = Renderer::Offscreen(40, 20);
    ASSERT_NE(renderer, nullptr);
    renderer->Clear(Rgba::Black());
    renderer->FillRect({0, 0, 20, 20}, {1, 0, 0, 1});
    const ScreenRect clip{20, 0, 10, 20};
    renderer->SetClipRect(&clip);
    renderer->FillRect({0, 0, 40, 20}, {0, 0, 1, 1});
    renderer->SetClipRect(nullptr);
    SurfacePtr frame = renderer->ReadPixels();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Near(Surface::At(*frame, 5, 5), 255, 0, 0));
    EXPECT_TRUE(Near(Surface::At(*frame, 25, 5), 0, 0, 255));
    EXPECT_TRUE(Near(Surface::At(*frame, 35, 5), 0, 0, 0));
    EXPECT_EQ(renderer->DrawCalls(), 2);
}
