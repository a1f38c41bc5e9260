/*
 * Draws small scenes on an offscreen renderer and checks the pixels that come back, along with the
 * counts of sprites, draw calls and blends. Most scene tests take one path: sprites go into the
 * fixture's scene, Render runs a frame through the RenderSystem, and At looks up a pixel by world
 * position in a copy of that frame. A few tests drive the Renderer directly in screen pixels.
 * Turned sprites are checked three ways: against the triangle path, against computed geometry and
 * against a clip rectangle.
 */
#include "Fixture.h"

#include <SDL_image.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"

using namespace engine;

namespace {

// Alpha is left out, so a translucent sprite is judged by its blended colour. The default
// tolerance absorbs rounding: 252 passes for 255, 251 does not.
bool Near(Pixel p, int r, int g, int b, int tolerance = 3)
{
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

// A 10 x 10 unit view at 16 pixels per unit, centred on the origin, drawn offscreen.
class RenderSystemTest : public test::RenderFixture {
protected:
    // The renderer comes before the system because the system is built on a reference to it. A
    // failed assertion here keeps the test body from running, so tests need not check for null
    // again. The world origin lands on pixel (80, 80).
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
        // The target is read back once and the copy serves later calls, so drawing that bypasses
        // Render would leave old pixels here.
        if (!frame) frame = renderer->ReadPixels();
        const Vec3 s = camera->WorldToScreenPoint(world);
        // The casts cut off fractions: world (3, 0) is 80 + 3 * 16, pixel (128, 80).
        return Surface::At(*frame, static_cast<int>(s.x), static_cast<int>(s.y));
    }
    void Render()
    {
        // Without this, At would go on answering from the previous frame.
        frame.reset();
        scene.Frame(1.0f / 60.0f);
    }

    Scene scene;
    std::unique_ptr<Renderer> renderer;
    RenderSystem* system = nullptr;
    Camera* camera = nullptr;
    // Null until a pixel of the current frame is asked for.
    SurfacePtr frame;
};

} // namespace

TEST_F(RenderSystemTest, TintSortingOrderAndEnable)
{
    // Blue is created first yet has the higher order, so finding it on top shows that sorting
    // order outranks creation order.
    SpriteRenderer* blue = MakeSprite(scene, "Sprite/Test/white", {0, 0, 0}, {0, 0, 1, 1}, 1);
    SpriteRenderer* red = MakeSprite(scene, "Sprite/Test/white", {0, 0, 0}, {1, 0, 0, 1}, 0);
    MakeSprite(scene, "Sprite/Test/white", {3, 0, 0}, {1, 1, 1, 0.5f});
    Render();
    EXPECT_TRUE(Near(At({0, 0}), 0, 0, 255));
    // White at half alpha over black gives about 128.
    EXPECT_TRUE(Near(At({3, 0}), 128, 128, 128, 4));
    EXPECT_TRUE(Near(At({-3, 0}), 0, 0, 0));

    red->SetSortingOrder(2);
    Render();
    EXPECT_TRUE(Near(At({0, 0}), 255, 0, 0));

    // The two ways of hiding a sprite, through the component and through its object, must both
    // leave the background bare.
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
    // Samples sit a quarter unit from a sprite's centre, in the middle of a half, where an edge
    // that is a pixel off cannot reach them.
    EXPECT_TRUE(Near(At({-2.75f, 0}), 255, 255, 255));
    EXPECT_TRUE(Near(At({-3.25f, 0}), 0, 0, 0));
    // Turned a quarter counter-clockwise: the right half now points up.
    EXPECT_TRUE(Near(At({0, 0.25f}), 255, 255, 255));
    EXPECT_TRUE(Near(At({0, -0.25f}), 0, 0, 0));
    // Mirrored: the left half shows.
    EXPECT_TRUE(Near(At({2.75f, 0}), 255, 255, 255));
    EXPECT_TRUE(Near(At({3.25f, 0}), 0, 0, 0));
    // At twice the size the square reaches from x = -1 to 1, so 0.85 is inside and 1.2 outside.
    EXPECT_TRUE(Near(At({0.85f, -3.0f}), 255, 255, 255));
    EXPECT_TRUE(Near(At({1.2f, -3.0f}), 0, 0, 0));
    (void)plain;
}

TEST_F(RenderSystemTest, SpritesSharingATextureAreDrawnInOneCall)
{
    const char* paths[3] = {"Sprite/Test/white", "Sprite/Test/right_half", "Sprite/Test/wide"};
    // Neighbours in creation order have different textures, so drawing in that order would take
    // 300 calls. Centres run from -4 to 4 on both axes, which keeps all the sprites in view.
    for (int i = 0; i < 300; ++i)
        MakeSprite(scene, paths[i % 3], {static_cast<float>(i % 9) - 4.0f, static_cast<float>(i / 9 % 9) - 4.0f, 0});
    Render();
    EXPECT_EQ(system->SpritesDrawn(), 300);
    // One call per texture: sprites of equal sorting order are grouped by texture.
    EXPECT_EQ(system->DrawCalls(), 3);

    // Two sorting orders split every texture's run once.
    std::vector<SpriteRenderer*> all;
    scene.FindObjectsOfType(all);
    // A step of 2 against a cycle of 3 textures mixes the orders: with the list in creation order,
    // indices 0, 2 and 4 have textures 0, 2 and 1, so each texture appears in both orders and
    // needs 3 * 2 = 6 calls.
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
    // The view ends at x = 5 and y = -5. The sprite at x = 40 is far outside, while the one at y =
    // -5.4 spans -5.9 to -4.9 and still shows a strip at the bottom.
    EXPECT_EQ(system->SpritesDrawn(), 2);
}

TEST_F(RenderSystemTest, DebugOverlayDrawsOnlyWhenOnAndEmptiesEveryFrame)
{
    // The overlay starts switched off, and a line added meanwhile is dropped, not kept for later.
    system->Debug().AddLine({-4, 2, 0}, {4, 2, 0}, {0, 1, 0, 1});
    EXPECT_TRUE(system->Debug().Lines().empty());

    system->Debug().SetEnabled(true);
    system->Debug().AddLine({-4, 2, 0}, {4, 2, 0}, {0, 1, 0, 1});
    system->Debug().AddWireRect({0, -2}, {4, 2}, {1, 0, 0, 1});
    // One line and the four sides of the rectangle.
    EXPECT_EQ(system->Debug().Lines().size(), 5u);
    Render();
    EXPECT_TRUE(Near(At({0, 2}), 0, 255, 0));
    // The rectangle is given by centre and size, so it spans x -2 to 2 and y -3 to -1; this is the
    // middle of its left side.
    EXPECT_TRUE(Near(At({-2, -2}), 255, 0, 0));
    EXPECT_TRUE(Near(At({-2, -1}), 255, 0, 0) || Near(At({-2, -1.05f}), 255, 0, 0));
    // Drawing uses the lines up, so callers must add them again for each frame.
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
    // The sprite is at the centre of the view, hence at the middle of the 64 x 32 picture, with
    // bare background near the corner.
    EXPECT_TRUE(Near(Surface::At(*shot, 32, 16), 0, 255, 0));
    EXPECT_TRUE(Near(Surface::At(*shot, 2, 2), 0, 0, 0));
    // The camera must come out as it went in: 160 pixels at 16 a unit, a half-height of 160 / 32 =
    // 5.
    EXPECT_EQ(camera->PixelWidth(), 160);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5.0f);

    // The process id keeps test runs going on at the same time from sharing a file.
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
    // One zero dimension is enough to be refused, with null and a single error.
    EXPECT_EQ(Renderer::Offscreen(0, 10), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(Renderer, ScreenSpaceDrawingForTheUi)
{
    auto renderer = Renderer::Offscreen(40, 20);
    ASSERT_NE(renderer, nullptr);
    renderer->Clear(Rgba::Black());
    renderer->FillRect({0, 0, 20, 20}, {1, 0, 0, 1});
    // The blue fill covers the whole frame, but the clip lets through only columns 20 to 29: x = 5
    // stays red and x = 35 stays black.
    const ScreenRect clip{20, 0, 10, 20};
    renderer->SetClipRect(&clip);
    renderer->FillRect({0, 0, 40, 20}, {0, 0, 1, 1});
    renderer->SetClipRect(nullptr);
    SurfacePtr frame = renderer->ReadPixels();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Near(Surface::At(*frame, 5, 5), 255, 0, 0));
    EXPECT_TRUE(Near(Surface::At(*frame, 25, 5), 0, 0, 255));
    EXPECT_TRUE(Near(Surface::At(*frame, 35, 5), 0, 0, 0));
    // Only the two fills count; clearing, changing the clip and reading back add nothing.
    EXPECT_EQ(renderer->DrawCalls(), 2);
}

namespace {

struct FrameDifference {
    int far = 0;       // pixels where a channel differs by more than 64
    double mean = 0.0; // mean absolute difference of a channel, over the frame
};

// Walks the area of a, so b must be at least as large, and a must not be empty because the mean
// divides by its area. A pixel off by 70, 10 and 0 adds 80 to the total and counts once as far.
FrameDifference Compare(const SDL_Surface& a, const SDL_Surface& b)
{
    FrameDifference d;
    long total = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const Pixel p = Surface::At(a, x, y), q = Surface::At(b, x, y);
            const int dr = std::abs(p.r - q.r), dg = std::abs(p.g - q.g), db = std::abs(p.b - q.b);
            total += dr + dg + db;
            if (std::max({dr, dg, db}) > 64) ++d.far;
        }
    d.mean = static_cast<double>(total) / (3.0 * a.w * a.h);
    return d;
}

} // namespace

// Turned sprites on the offscreen renderer are blended from pre-rotated rasters; the picture
// stays that of the triangles, bar a pixel along the edges.
TEST_F(RenderSystemTest, PreRotatedSpritesMatchTheTriangles)
{
    // Upright ones under, between and over the turned ones, so order and blending show.
    MakeSprite(scene, "Sprite/Test/white", {0, 0, 0}, {0.2f, 0.3f, 0.6f, 1}, 0)->GetTransform().SetLocalScale({9, 9, 1});
    MakeSprite(scene, "Sprite/Test/wide", {1, 1, 0}, {0.9f, 0.2f, 0.1f, 1}, 2);
    struct Turned {
        Vec3 at;
        float degrees;
        Vec2 scale;
        bool flipX, flipY;
        Rgba tint;
        int order;
    };
    // The rows mix quarter and half turns, a negative angle, uneven scales, flips and translucent
    // tints, since each changes the raster or how it is blended.
    const Turned turned[] = {
        {{-3, 3, 0}, 17, {1, 1}, false, false, Rgba::White(), 1},
        {{0, 3, 0}, 45, {1, 1}, false, false, {1, 0.5f, 0.2f, 0.7f}, 1},
        {{3, 3, 0}, 90, {1, 1}, false, false, Rgba::White(), 1},
        {{-3, 0, 0}, 133, {2, 1}, false, true, {0.3f, 1, 0.4f, 1}, 1},
        {{1, 0.5f, 0}, 200, {1.5f, 1.5f}, false, false, Rgba::White(), 1}, // under the wide one
        {{3, -1, 0}, -60, {0.4f, 0.4f}, true, true, {1, 1, 0, 0.5f}, 3},
        {{-3, -3, 0}, 300, {0.3f, 0.6f}, false, false, Rgba::White(), 3},
        {{0, -3, 0}, 180, {1, 1}, false, false, Rgba::White(), 3},
        {{4.9f, -4.8f, 0}, 30, {1, 1}, false, false, Rgba::White(), 3}, // cut by the frame's corner
    };
    for (const Turned& t : turned) {
        SpriteRenderer* sprite = MakeSprite(scene, "Sprite/Test/right_half", t.at, t.tint, t.order);
        sprite->GetTransform().SetRotation(t.degrees);
        sprite->GetTransform().SetLocalScale({t.scale.x, t.scale.y, 1});
        sprite->SetFlipX(t.flipX);
        sprite->SetFlipY(t.flipY);
    }

    // With pre-rotation off, both pictures would come from triangles and the comparison would
    // prove nothing.
    ASSERT_TRUE(renderer->PreRotated());
    Render();
    // Nine rows, nine blends: the half turn is blended too, and the two upright sprites are not.
    EXPECT_EQ(renderer->Blends(), static_cast<int>(std::size(turned)));
    // Has to be read before the second Render draws over the same target.
    const SurfacePtr blended = renderer->ReadPixels();
    renderer->SetPreRotated(false);
    Render();
    EXPECT_EQ(renderer->Blends(), 0);
    const SurfacePtr exact = renderer->ReadPixels();
    ASSERT_TRUE(blended && exact);

    const FrameDifference d = Compare(*blended, *exact);
    // The lit halves cover about 1,200 of the frame's 25,600 pixels. SDL's triangles sit some 0.4
    // pixel up and left of the geometry (the blends do not, see below), so their edges differ.
    EXPECT_LT(d.far, 260);
    // Over 160 * 160 * 3 channel values this allows a summed difference of 115,200, so a slight
    // error spread over the picture fails here even if no pixel counts as far.
    EXPECT_LT(d.mean, 1.5);
}

// Where a turned sprite lands: its lit half's area and centre against the geometry, for turns,
// mirrors and a bullet-sized scale. A quarter turn with one mirror is among them: SDL's software
// triangles take that quad for an upright copy and draw it unturned.
TEST_F(RenderSystemTest, PreRotatedSpritesLandWhereTheirCornersAre)
{
    struct Case {
        float degrees;
        bool flipX, flipY;
        float scale;
    };
    const Case cases[] = {{17, false, false, 1}, {45, false, false, 2}, {90, true, false, 1}, {133, false, true, 1.5f},
        {200, false, false, 1}, {-60, true, true, 1}, {30, false, false, 0.6f}, {270, false, true, 2.5f}};
    // Off the pixel grid on both axes: the centre falls at (84.8, 83.2) on screen.
    const Vec3 at{0.3f, -0.2f, 0};
    // One sprite serves all the cases, so the loop sets rotation, scale and both flips each time;
    // otherwise a case would inherit the last one's.
    SpriteRenderer* sprite = MakeSprite(scene, "Sprite/Test/right_half", at);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees, flips " << c.flipX << c.flipY << ", scale " << c.scale);
        sprite->GetTransform().SetRotation(c.degrees);
        sprite->GetTransform().SetLocalScale({c.scale, c.scale, 1});
        sprite->SetFlipX(c.flipX);
        sprite->SetFlipY(c.flipY);
        Render();
        EXPECT_EQ(renderer->Blends(), 1);
        const SurfacePtr shot = renderer->ReadPixels();
        ASSERT_NE(shot, nullptr);
        double lit = 0, sx = 0, sy = 0;
        for (int y = 0; y < shot->h; ++y)
            for (int x = 0; x < shot->w; ++x) {
                // White on black turns the red channel into coverage from 0 to 1. Edge pixels
                // count by their share, which gives the area and the centre to a fraction of a
                // pixel.
                const double w = Surface::At(*shot, x, y).r / 255.0;
                lit += w;
                // Weighs the pixel's centre; without the half, the result would be 0.5 too low,
                // more than the 0.3 allowed.
                sx += w * (x + 0.5);
                sy += w * (y + 0.5);
            }
        // The lit half, a unit square's right half before the flip, 16 pixels a unit.
        const float edge = 16.0f * c.scale;
        const float rad = c.degrees * 0.017453292f;
        // The lit half's centre is a quarter edge from the sprite's, 4 pixels at scale 1, and
        // flipX moves it to the other side. FlipY needs no term, as the half is symmetric from top
        // to bottom.
        const float half = (c.flipX ? -0.25f : 0.25f) * edge;
        const Vec3 centre = camera->WorldToScreenPoint(at);
        EXPECT_NEAR(lit, edge * edge * 0.5, edge * edge * 0.5 * 0.12);
        EXPECT_NEAR(sx / lit, centre.x + half * std::cos(rad), 0.3);
        // The sine is subtracted because screen y grows downward. The mirrored quarter turn has
        // half = -4, so its lit part lies 4 pixels below the centre.
        EXPECT_NEAR(sy / lit, centre.y - half * std::sin(rad), 0.3);
    }
}

TEST_F(RenderSystemTest, TurnedSpritesKeepToTheClip)
{
    SpritePtr white = SpriteCache::Load("Sprite/Test/white");
    ASSERT_NE(white, nullptr);
    // No scene frame runs in this test, so the counts are reset by hand.
    renderer->ResetStats();
    renderer->Clear(Rgba::Black());
    const ScreenRect clip{40, 40, 40, 40};
    renderer->SetClipRect(&clip);
    // 60 pixels a side, turned 30 degrees, centred on the clip's bottom-right corner.
    const SDL_FPoint across{60 * 0.8660254f, -60 * 0.5f};
    const SDL_FPoint down{60 * 0.5f, 60 * 0.8660254f};
    // Steps back from the centre (80, 80) by half of both edges, to about (39, 69).
    const SDL_FPoint topLeft{80 - (across.x + down.x) / 2, 80 - (across.y + down.y) / 2};
    const SDL_FPoint corners[4] = {topLeft, {topLeft.x + across.x, topLeft.y + across.y},
        {topLeft.x + across.x + down.x, topLeft.y + across.y + down.y}, {topLeft.x + down.x, topLeft.y + down.y}};
    ASSERT_TRUE(renderer->QueueSprite(*white, 60, 60, corners, {255, 255, 255, 255}));
    // Lifted before the read-back, so the sprite must already be bound to the clip that was set
    // when it was queued.
    renderer->SetClipRect(nullptr);
    EXPECT_EQ(renderer->Blends(), 1);
    frame = renderer->ReadPixels();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Near(Surface::At(*frame, 70, 70), 255, 255, 255));
    // The clip covers pixels 40 to 79 on both axes. The first three points are inside the turned
    // square but beyond the clip; the last is above both.
    for (const auto& [x, y] : {std::pair{90, 90}, std::pair{85, 70}, std::pair{70, 85}, std::pair{60, 38}})
        EXPECT_TRUE(Near(Surface::At(*frame, x, y), 0, 0, 0)) << x << "," << y;
}
