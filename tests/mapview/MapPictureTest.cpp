/*
 * Draws a small level with the real map view into an offscreen surface and compares chosen pixels
 * with what the view and the path finder say should be there. One tilemap feeds both the path
 * finder and the map, and the directions found are then handed to the map's arrows. A camera
 * placed over the level turns cell coordinates into pixel positions, so each cell can be probed
 * for its ground colour and for the way its arrow points.
 */
#include "MapFixture.h"

#include <cmath>
#include <cstdlib>

#include "Core/Extension.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelPerfectCamera.h"
#include "engine/render/Screenshot.h"

using Core::TileContentType;
using engine::Pixel;
using engine::Vec2;
using engine::Vec3;

namespace {

// Rounds to the nearest step instead of cutting off: 0.5 gives 127.5 and so 128.
int Channel(float v) { return static_cast<int>(std::lround(v * 255.0f)); }

// Each channel may be off by the tolerance on its own. Alpha is not compared.
bool Near(Pixel p, engine::Rgba c, int tolerance = 4)
{
    return std::abs(p.r - Channel(c.r)) <= tolerance && std::abs(p.g - Channel(c.g)) <= tolerance &&
        std::abs(p.b - Channel(c.b)) <= tolerance;
}
bool Whitish(Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }

class MapPictureTest : public test::MapFixture {};

} // namespace

// A 5 x 3 level framed exactly at 64 pixels per unit: spawn, three road tiles and the
// destination along the middle row.
TEST_F(MapPictureTest, GroundColoursAndArrowDirections)
{
    // Height comes first, then width, so a cell's index is x + y * 5.
    Core::Tilemap tilemap(3, 5);
    tilemap.SetTileContent(0, 1, TileContentType::SpawnPoint);
    for (int x = 1; x < 4; ++x) tilemap.SetTileContent(x, 1, TileContentType::Road);
    tilemap.SetTileContent(4, 1, TileContentType::Destination);
    PathFind pathFind;
    pathFind.SetTilemap(tilemap);
    pathFind.Find();
    map->SetTilemap(tilemap);
    map->CreateGroundTile();
    map->CreatePath();
    map->UpdatePath(pathFind);

    engine::GameObject* eye = scene.CreateGameObject("Camera");
    // Cells are centred on whole coordinates, so the level spans -0.5 to 4.5 across and -0.5 to
    // 2.5 up, with its middle at (2, 1). At 64 pixels per unit, 5 x 3 units fill 320 x 192 pixels.
    eye->GetTransform().SetPosition({2, 1, -10});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetPixelSize(320, 192);
    eye->AddComponent<engine::PixelPerfectCamera>()->SetAssetsPPU(64);

    engine::SurfacePtr shot = engine::Screenshot::RenderOffscreen(scene, 320, 192);
    ASSERT_NE(shot, nullptr);
    // Set REFRACT_PICTURE_DIR to look at the picture.
    if (const char* dir = std::getenv("REFRACT_PICTURE_DIR"))
        engine::Surface::SavePng(*shot, (std::filesystem::path(dir) / "mapview_small_level.png").string());
    auto at = [&](Vec2 world) {
        const Vec3 s = camera->WorldToScreenPoint(world);
        return engine::Surface::At(*shot, static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)));
    };

    // Makes sure that the path really has directions. Without any, the loop below would take the
    // None branch for each cell and check no arrow.
    ASSERT_EQ(pathFind.TilePathDirection(2 + 1 * 5), Core::Direction::Right);
    for (int index = 0; index < tilemap.Count(); ++index) {
        // Index 7 gives x = 2 and y = 1.
        const Vec2 centre{static_cast<float>(index % 5), static_cast<float>(index / 5)};
        // The expected colour is read from the tile itself, so this test covers the drawing and
        // not the choice of colour.
        const engine::Rgba ground = map->GetTileSprite(index)->Sprite->Color();
        // The lower-left quarter of a cell is bare ground whichever way its arrow points.
        EXPECT_TRUE(Near(at(centre + Vec2{-0.25f, -0.25f}), ground)) << index;

        // Inside the arrow head, and the same point mirrored behind it, in the arrow's frame.
        const Core::Direction d = pathFind.TilePathDirection(index);
        const float turn = Core::Extension::ToDegree(d) * Core::Extension::Deg2Rad;
        // Turns counter-clockwise. At 90 degrees the offset (6, 3) becomes (-3, 6).
        auto rotate = [&](Vec2 v) {
            return Vec2{v.x * std::cos(turn) - v.y * std::sin(turn), v.x * std::sin(turn) + v.y * std::cos(turn)};
        };
        // Offsets are in pixels of a 64 pixel cell, for an arrow that points along +x before it is
        // turned.
        const Pixel head = at(centre + rotate({6.0f / 64.0f, 3.0f / 64.0f}));
        const Pixel behind = at(centre + rotate({-6.0f / 64.0f, 8.0f / 64.0f}));
        // A cell without a direction has its arrow hidden, so the ground shows where the head
        // would be.
        if (d == Core::Direction::None) {
            EXPECT_TRUE(Near(head, ground)) << index;
        } else {
            EXPECT_TRUE(Whitish(head)) << index << " " << int(head.r) << "," << int(head.g) << "," << int(head.b);
            EXPECT_TRUE(Near(behind, ground)) << index;
        }
    }
}
