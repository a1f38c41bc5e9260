/*
 * Checks how sprites are loaded and cached, and how they become textures. SVG sprites are scalable
 * and get a raster for the size asked for, while a PNG keeps its own size and a single texture.
 * Sprites come from SpriteCache, which outlives a single test, and a Renderer then turns them into
 * textures.
 */
#include "Fixture.h"

#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {
class SpriteTest : public test::RenderFixture {
protected:
    // Failures are reported once per process; each test starts with none reported.
    void SetUp() override
    {
        test::RenderFixture::SetUp();
        SpriteCache::Clear();
    }
};
} // namespace

TEST_F(SpriteTest, LoadsSvgWithItsNaturalSizeAndCachesIt)
{
    SpritePtr wide = SpriteCache::Load("Sprite/Test/wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->Path(), "Sprite/Test/wide");
    EXPECT_TRUE(wide->IsScalable());
    EXPECT_EQ(wide->NaturalWidth(), 48);
    EXPECT_EQ(wide->NaturalHeight(), 16);
    // Equal pointers show that the second load returned the cached sprite, not another copy.
    EXPECT_EQ(SpriteCache::Load("Sprite/Test/wide"), wide);
}

TEST_F(SpriteTest, MissingOrBrokenSpritesLogAndReturnNone)
{
    // The last path climbs out of the resource root and back to a sprite that exists, and is
    // refused all the same.
    for (const char* path : {"Sprite/Test/nope", "Sprite/Test/broken", "../render/Resources/Sprite/Test/white"}) {
        LogCapture log;
        EXPECT_EQ(SpriteCache::Load(path), nullptr) << path;
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Sprite '") + path + "' is missing or unreadable."));
    }
    // The failure is remembered: neither Load nor TryLoad logs it again.
    LogCapture quiet;
    EXPECT_EQ(SpriteCache::Load("Sprite/Test/nope"), nullptr);
    EXPECT_EQ(SpriteCache::TryLoad("Sprite/Test/nope"), nullptr);
    EXPECT_EQ(quiet.Lines().size(), 0u);
}

TEST_F(SpriteTest, RendererWithoutSpriteKeepsGoing)
{
    Scene scene;
    GameObject* object = scene.CreateGameObject("Broken");
    auto* sprite = object->AddComponent<SpriteRenderer>();
    // Failing to set a sprite must leave the component usable, with no sprite and a single error.
    LogCapture log;
    EXPECT_FALSE(sprite->SetSprite(std::string_view("Sprite/Test/nope")));
    EXPECT_EQ(sprite->GetSprite(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(SpriteTest, PngLoadsAtItsOwnSize)
{
    const auto dir = std::filesystem::temp_directory_path() / ("refract_png_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Sprite");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 10, 200, 30, 255));
    ASSERT_EQ(IMG_SavePNG(surface, (dir / "Sprite/dot.png").string().c_str()), 0);
    SDL_FreeSurface(surface);

    // A separate store on the temporary directory leaves the shared one on the render fixtures.
    ResourceStore store(dir);
    SpritePtr dot = SpriteCache::TryLoad(store, "Sprite/dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_FALSE(dot->IsScalable());
    EXPECT_EQ(dot->NaturalWidth(), 5);
    EXPECT_EQ(dot->NaturalHeight(), 3);

    auto renderer = Renderer::Offscreen(4, 4);
    ASSERT_NE(renderer, nullptr);
    // A PNG has one texture whatever size it is drawn at.
    EXPECT_EQ(renderer->Texture(*dot, 10, 10), renderer->Texture(*dot, 90, 90));
    std::filesystem::remove_all(dir);
}

TEST(TextureCache, RasterSizesAreExactWhenSmallAndStepwiseWhenLarge)
{
    struct Case {
        float pixels;
        int raster;
    };
    // Up to 128 the size is rounded up to a whole pixel, as 64.5 to 65. The larger ones go up to a
    // multiple of 32, as 129 to 160 and 200 to 224, and 5000 stops at the 2048 limit.
    for (Case c : {Case{0.2f, 1}, Case{31.0f, 31}, Case{64.0f, 64}, Case{64.5f, 65}, Case{128.0f, 128}, Case{129.0f, 160},
             Case{200.0f, 224}, Case{256.0f, 256}, Case{300.0f, 320}, Case{5000.0f, 2048}})
        EXPECT_EQ(TextureCache::RasterSize(c.pixels), c.raster) << c.pixels;
}

TEST_F(SpriteTest, SvgIsRasterisedAfreshForEachPpu)
{
    SpritePtr white = SpriteCache::Load("Sprite/Test/white");
    ASSERT_NE(white, nullptr);
    auto renderer = Renderer::Offscreen(8, 8);
    ASSERT_NE(renderer, nullptr);
    // Both sizes are in the exact range, so 64 and 68 must not share a raster.
    SDL_Texture* at64 = renderer->Texture(*white, 64, 64);
    SDL_Texture* at68 = renderer->Texture(*white, 68, 68);
    ASSERT_NE(at64, nullptr);
    ASSERT_NE(at68, nullptr);
    EXPECT_NE(at64, at68);
    EXPECT_EQ(renderer->Texture(*white, 64, 64), at64);
    int w = 0, h = 0;
    // The texture's real size shows that the SVG was drawn at 68, not stretched from 64.
    SDL_QueryTexture(at68, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 68);
    EXPECT_EQ(h, 68);
}
