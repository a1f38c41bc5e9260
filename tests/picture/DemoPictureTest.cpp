// The game as it starts, rendered offscreen: the demo level behind the main menu, checked at
// chosen pixels (ground colours, the heart, the arrows' directions). The menu dims what lies
// behind it, so the pixels are read once it has faded out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Core/Extension.h"
#include "Core/GameLogic.h"
#include "Core/PathFind.h"
#include "Core/Tilemap.h"
#include "GameEntry.h"
#include "Manager/CameraController.h"
#include "Map.h"
#include "Play/GameScene.h"
#include "TileSprite.h"
#include "UI/UIManager.h"
#include "engine/core/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Surface.h"
#include "engine/scene/Scene.h"
#include "support/ScratchDataDir.h"

using engine::Pixel;
using engine::Vec2;
using engine::Vec3;

namespace {

int Channel(float v) { return static_cast<int>(std::lround(v * 255.0f)); }
// Compares red, green and blue separately and leaves alpha out.
bool Near(Pixel p, engine::Rgba c, int tolerance = 6)
{
    return std::abs(p.r - Channel(c.r)) <= tolerance && std::abs(p.g - Channel(c.g)) <= tolerance &&
        std::abs(p.b - Channel(c.b)) <= tolerance;
}
bool Whitish(Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }

// Starts the real game scene once for each test and keeps a picture of it. Tests read that picture
// through world coordinates, or draw the scene again themselves.
class DemoPicture : public ::testing::Test {
protected:
    static constexpr int Width = 1280;
    static constexpr int Height = 720;

    void SetUp() override
    {
        // Seeded before the scene is built, so that random choices made during start-up and play
        // repeat from run to run.
        engine::Random::Shared().Seed(3);
        renderer = engine::Renderer::Offscreen(Width, Height);
        ASSERT_NE(renderer, nullptr);
        scene = std::make_unique<engine::Scene>();
        // The render system has to be in place before the first frame, as that frame already
        // starts the menu and its demo.
        scene->AddSystem<engine::RenderSystem>(*renderer);
        GameScene::Build(*scene);
        scene->Frame(0.0f); // start-up: the main menu and its demo
        ASSERT_NE(GameEntry::UI(), nullptr);
        GameEntry::UI()->CloseAllUIForm();
        // Thirty steps of a sixtieth make half a second, the time the closed menu is given to
        // fade. The demo plays on meanwhile.
        for (int i = 0; i < 30; ++i) scene->Frame(1.0f / 60.0f);
        shot = renderer->ReadPixels();
        ASSERT_NE(shot, nullptr);
        if (const char* dir = std::getenv("REFRACT_PICTURE_DIR"))
            engine::Surface::SavePng(*shot, (std::filesystem::path(dir) / "demo_level.png").string());
    }

    // The game leaves while its scene still exists, the scene is destroyed next, and the event
    // queue is updated once more after that.
    void TearDown() override
    {
        GameEntry::OnExitGame();
        scene.reset();
        GameEntry::Event().Update();
    }

    // Goes through the game's own camera, so positions stay right wherever the demo has placed it.
    Vec2 Screen(Vec2 world) const
    {
        const Vec3 s = GameEntry::Camera()->WorldToScreenPoint({world.x, world.y, 0.0f});
        return {s.x, s.y};
    }
    Pixel At(Vec2 world) const
    {
        const Vec2 s = Screen(world);
        return engine::Surface::At(*shot, static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)));
    }
    // Keeps 8 pixels away from the borders: x must lie from 8 to below 1272, y from 8 to below
    // 712. This also keeps reads inside the picture.
    bool Visible(Vec2 world) const
    {
        const Vec2 s = Screen(world);
        return s.x >= 8 && s.y >= 8 && s.x < Width - 8 && s.y < Height - 8;
    }

private:
    ScratchDataDir m_Data{"refract_demo_picture"}; // outlives the scene

protected:
    // Declared before the scene and therefore destroyed after it, since the scene's render system
    // was given a reference to it.
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::Scene> scene;
    engine::SurfacePtr shot;
};

} // namespace

TEST_F(DemoPicture, HeartGroundAndArrowsShowWhereTheDemoLevelHasThem)
{
    // The pixels mean something only if the demo level is really running behind the menu.
    ASSERT_TRUE(GameLogic::IsInGame());
    Core::Tilemap* tilemap = GameEntry::Tilemap();
    PathFind* path = GameEntry::PathFind();
    ASSERT_NE(tilemap, nullptr);
    ASSERT_NE(path, nullptr);

    // The heart stands on the destination: a red crystal, unlike any ground colour.
    ASSERT_FALSE(tilemap->DestinationTiles().empty());
    const Core::Tile* heart = tilemap->DestinationTiles().front();
    const Vec2 heartAt{static_cast<float>(heart->X()), static_cast<float>(heart->Y())};
    ASSERT_TRUE(Visible(heartAt));
    const Pixel h = At(heartAt + Vec2{0.0f, -0.1f});
    // Compares the channels with each other and not with a fixed colour, so shading within the
    // crystal does not matter. Red must lead green by more than 60 and blue by more than 30.
    EXPECT_GT(h.r, h.g + 60) << int(h.r) << "," << int(h.g) << "," << int(h.b);
    EXPECT_GT(h.r, h.b + 30) << int(h.r) << "," << int(h.g) << "," << int(h.b);

    // Empty ground without a building: its parity colour in the lower-left quarter, and an
    // arrow pointing along the flow field.
    int groundChecked = 0;
    int arrowsChecked = 0;
    for (int index = 0; index < tilemap->Count(); ++index) {
        const Core::Tile* tile = tilemap->Tile(index);
        // Roads and special tiles are left out, and a building would cover the points that are
        // probed.
        if (tile->ConentType() != Core::TileContentType::Empty || tile->Building != nullptr) continue;
        const Vec2 centre{static_cast<float>(tile->X()), static_cast<float>(tile->Y())};
        // Two opposite corners, 0.45 from the centre, stand for the cell: if both are visible, the
        // points between them are too.
        if (!Visible(centre + Vec2{-0.45f, -0.45f}) || !Visible(centre + Vec2{0.45f, 0.45f})) continue;
        const engine::Rgba ground = GameEntry::Map()->GetTileSprite(index)->Sprite->Color();
        EXPECT_TRUE(Near(At(centre + Vec2{-0.25f, -0.25f}), ground)) << "tile " << index;
        ++groundChecked;

        const Core::Direction d = path->TilePathDirection(index);
        // Counted as ground already, but its arrow is hidden, so there is no head to find.
        if (d == Core::Direction::None) continue;
        // The direction becomes an angle counter-clockwise from +x, and the probe points are
        // turned by it. At 90 degrees (6, 3) becomes (-3, 6).
        const float turn = Core::Extension::ToDegree(d) * Core::Extension::Deg2Rad;
        auto rotate = [&](Vec2 v) {
            return Vec2{v.x * std::cos(turn) - v.y * std::sin(turn), v.x * std::sin(turn) + v.y * std::cos(turn)};
        };
        // Written as fractions of a cell, so the points stay on the same part of the arrow at
        // whatever scale the camera shows the level.
        const Pixel head = At(centre + rotate({6.0f / 64.0f, 3.0f / 64.0f}));
        const Pixel behind = At(centre + rotate({-6.0f / 64.0f, 8.0f / 64.0f}));
        EXPECT_TRUE(Whitish(head)) << "tile " << index << ": " << int(head.r) << "," << int(head.g) << "," << int(head.b);
        EXPECT_TRUE(Near(behind, ground)) << "tile " << index;
        ++arrowsChecked;
    }
    // Without these minimums the test would pass even if the loop had skipped all the cells.
    EXPECT_GE(groundChecked, 20);
    EXPECT_GE(arrowsChecked, 20);
}

// Draws the scene directly and runs no frame in between, so the game stands still and any
// difference between two pictures comes from the way the ground was drawn.
TEST_F(DemoPicture, TheCachedGroundLooksAsTheGroundDrawnSpriteBySpriteAndRedrawsOnlyWhenItChanges)
{
    auto* render = scene->GetSystem<engine::RenderSystem>();
    ::Map* map = GameEntry::Map();
    ASSERT_TRUE(render->HasCachedLayer());
    // Counts the pixels whose colour differs at all, with no tolerance. Alpha is ignored.
    auto differing = [&](const engine::SurfacePtr& a, const engine::SurfacePtr& b) {
        int count = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const Pixel p = engine::Surface::At(*a, x, y), q = engine::Surface::At(*b, x, y);
                if (p.r != q.r || p.g != q.g || p.b != q.b) ++count;
            }
        return count;
    };
    // A count taken before the draw shows whether the cached ground was used again or painted
    // anew.
    const int redraws = render->CachedLayerRedraws();
    render->DrawScene(*scene);
    EXPECT_EQ(render->CachedLayerRedraws(), redraws) << "nothing on the ground changed";
    const engine::SurfacePtr cached = renderer->ReadPixels();
    // Without a cached layer the next draw has to paint the ground sprites themselves, which gives
    // the picture to compare with.
    render->ClearCachedLayer();
    render->DrawScene(*scene);
    const engine::SurfacePtr plain = renderer->ReadPixels();
    EXPECT_EQ(differing(cached, plain), 0);

    // The layer was removed for the comparison and is set up again. It is drawn once before the
    // count is taken, so that filling it is not mistaken for a redraw caused by the arrows.
    render->SetCachedLayer(::Map::GroundLayerOrder, map->MapArea());
    render->DrawScene(*scene);
    const int drawn = render->CachedLayerRedraws();
    map->SetPathVisible(!map->PathVisible()); // the arrows leave (or join) the ground
    render->DrawScene(*scene);
    // Exactly one more: the change is noticed, and it costs a single redraw.
    EXPECT_EQ(render->CachedLayerRedraws(), drawn + 1);
    const engine::SurfacePtr toggled = renderer->ReadPixels();
    render->ClearCachedLayer();
    render->DrawScene(*scene);
    // A stale layer would still show the old arrows and differ from the directly drawn picture
    // here.
    EXPECT_EQ(differing(toggled, renderer->ReadPixels()), 0);
}
