// The in-game screen drawn offscreen by the render and UI systems, on a desktop window, a
// phone held upright and a phone held sideways: the HUD and the build menu lie inside the
// screen (and its safe area) without overlapping, and the picture shows them where the
// layout put them. The pictures are written to the build folder for a look.
#include <gtest/gtest.h>

#include <ostream>

#include "Core/Tilemap.h"
#include "FormsFixture.h"
#include "Map.h"
#include "UI/BuildMenu.h"
#include "UI/Component/CommonToggle.h"
#include "UI/Form/InGameForm.h"
#include "UI/Item/SelectionItem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Surface.h"

using namespace forms;

namespace {

struct ScreenCase {
    const char* name;
    engine::Vec2 size;
    engine::Rect safeArea; // pixels, origin lower-left; empty for the full screen
};
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class InGamePicture : public FormsWorld, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {}
};

// A rectangle's screen bounds (pixels, y down).
engine::Rect ScreenBounds(const engine::UISystem& ui, const engine::GameObject& object)
{
    engine::Vec3 c[4];
    object.GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    const engine::Vec2 a = ui.WorldToScreen({c[0].x, c[0].y});
    const engine::Vec2 b = ui.WorldToScreen({c[2].x, c[2].y});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}
bool Inside(const engine::Rect& inner, const engine::Rect& outer)
{
    const float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.width <= outer.x + outer.width + e &&
        inner.y + inner.height <= outer.y + outer.height + e;
}
bool Overlap(const engine::Rect& a, const engine::Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

} // namespace

TEST_P(InGamePicture, TheHudFitsTheScreenAndIsDrawnWhereItIsLaidOut)
{
    const ScreenCase& c = GetParam();
    std::unique_ptr<engine::Renderer> renderer =
        engine::Renderer::Offscreen(static_cast<int>(c.size.x), static_cast<int>(c.size.y));
    ASSERT_NE(renderer, nullptr);
    Build(c.size, renderer.get());
    if (c.safeArea.width > 0) ui->SetSafeArea(c.safeArea);
    EnterLevel();
    Frames(30); // fades done
    auto* form = Find<InGameForm>(UIFormId::InGameForm);
    ASSERT_NE(form, nullptr);

    // Safe area in screen pixels (y down).
    const engine::Rect safe = ui->SafeArea();
    const engine::Rect safeScreen{safe.x, c.size.y - safe.y - safe.height, safe.width, safe.height};
    const char* hud[] = {"SafeArea/Controls", "SafeArea/Stats", "SafeArea/BuildMenu"};
    std::vector<engine::Rect> bounds;
    for (const char* path : hud) {
        engine::Rect r = ScreenBounds(*ui, form->GetTransform().Find(path)->GetGameObject());
        EXPECT_TRUE(Inside(r, safeScreen)) << c.name << " " << path << " at " << r.x << "," << r.y << " " << r.width << "x"
                                           << r.height;
        bounds.push_back(r);
    }
    for (std::size_t i = 0; i < bounds.size(); ++i)
        for (std::size_t j = i + 1; j < bounds.size(); ++j)
            EXPECT_FALSE(Overlap(bounds[i], bounds[j])) << hud[i] << " / " << hud[j];
    // Controls a finger can hit: at least 7 mm on a phone of about 400 pixels per inch.
    const engine::Rect pause = ScreenBounds(*ui, form->GetTransform().Find("SafeArea/Controls/Tog_Pause")->GetGameObject());
    if (c.size.x * c.size.y > 1920 * 1000) {
        EXPECT_GE(std::min(pause.width, pause.height), 110.0f) << c.name;
    }
    // Every palette entry lies on the panel.
    const engine::Rect panel = bounds[2];
    for (SelectionItem* item : form->GetBuildMenu()->Selections())
        EXPECT_TRUE(Inside(ScreenBounds(*ui, item->GetGameObject()), panel)) << c.name << " entry " << item->BuildingId;

    engine::SurfacePtr pic = renderer->ReadPixels();
    ASSERT_NE(pic, nullptr);
    engine::Surface::SavePng(*pic, std::string("forms_ingame_") + c.name + ".png");
    // The panel's colour shows in the middle of its left margin, and the HUD buttons draw
    // their dark faces where they were laid out.
    const auto dark = [](engine::Pixel p) { return p.r < 60 && p.g < 70 && p.b < 110; };
    EXPECT_TRUE(dark(engine::Surface::At(*pic, static_cast<int>(panel.x + 4), static_cast<int>(panel.y + panel.height / 2))))
        << c.name;
    EXPECT_TRUE(dark(engine::Surface::At(*pic, static_cast<int>(pause.x + 4), static_cast<int>(pause.y + 4)))) << c.name;
    // Between the HUD and the panel the map shows: not the dark HUD colour everywhere.
    int light = 0;
    const int y = static_cast<int>((bounds[1].y + bounds[1].height + panel.y) / 2);
    for (int x = 0; x < static_cast<int>(c.size.x); x += 4)
        if (!dark(engine::Surface::At(*pic, x, y))) ++light;
    EXPECT_GT(light, 20) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, InGamePicture,
    ::testing::Values(ScreenCase{"desktop", {1280, 720}, {}}, ScreenCase{"phone_portrait", {1080, 1920}, {0, 90, 1080, 1740}},
        ScreenCase{"phone_landscape", {1920, 1080}, {100, 0, 1720, 1080}}),
    [](const ::testing::TestParamInfo<ScreenCase>& param) { return std::string(param.param.name); });

namespace {
// Summed colour difference of two pictures over a screen rectangle.
long Difference(const SDL_Surface& a, const SDL_Surface& b, const engine::Rect& r)
{
    long sum = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            const engine::Pixel p = engine::Surface::At(a, x, y);
            const engine::Pixel q = engine::Surface::At(b, x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return sum;
}
} // namespace

TEST_F(InGamePicture, SpeedTogglesTurnedOffLookNeverPressed)
{
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::Offscreen(1280, 720);
    ASSERT_NE(renderer, nullptr);
    Build({1280, 720}, renderer.get());
    EnterLevel();
    Frames(30);
    auto* form = Find<InGameForm>(UIFormId::InGameForm);
    ASSERT_NE(form, nullptr);
    const char* paths[] = {"SafeArea/Controls/Tog_Play", "SafeArea/Controls/Tog_Play2", "SafeArea/Controls/Tog_Play3"};
    engine::Rect rects[3];
    for (int i = 0; i < 3; ++i) rects[i] = ScreenBounds(*ui, form->GetTransform().Find(paths[i])->GetGameObject());
    engine::SurfacePtr before = renderer->ReadPixels();

    for (int i : {1, 2, 0}) {
        Press(form->GetTransform().Find(paths[i])->GetGameObject());
        Frames(2);
    }
    Frames(30); // springs back
    engine::SurfacePtr after = renderer->ReadPixels();
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    engine::Surface::SavePng(*after, "forms_ingame_speed_toggles.png");
    EXPECT_EQ(Difference(*before, *after, rects[1]), 0) << "2x, turned off";
    EXPECT_EQ(Difference(*before, *after, rects[2]), 0) << "3x, turned off";
    EXPECT_EQ(Difference(*before, *after, rects[0]), 0) << "1x, on again";
}

TEST_F(InGamePicture, ThePreviewDrawsTheLaunchersReachGreenOnFreeGroundAndRedOnTheRoad)
{
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::Offscreen(1280, 720);
    ASSERT_NE(renderer, nullptr);
    Build({1280, 720}, renderer.get());
    EnterLevel();
    Frames(30);
    auto* form = Find<InGameForm>(UIFormId::InGameForm);
    ASSERT_NE(form, nullptr);
    GameLogic::AddMana(1000);
    for (SelectionItem* item : form->GetBuildMenu()->Selections())
        if (item->BuildingId == 3) Press(*item);
    const Core::Tilemap& map = *GameEntry::Tilemap();
    struct Row {
        Core::TileContentType content;
        bool green;
        const char* file;
    };
    for (Row row : {Row{Core::TileContentType::Empty, true, "forms_ingame_preview_free.png"},
             Row{Core::TileContentType::Road, false, "forms_ingame_preview_road.png"}}) {
        // A tile of that kind in the middle rows whose reach (facing Left) runs over the same kind.
        const Core::Tile* tile = nullptr;
        auto free = [&](std::int32_t x, std::int32_t y) {
            return map.Tile(x, y)->ConentType() == row.content && GameLogic::BuildingAt(*map.Tile(x, y)) == nullptr;
        };
        for (std::int32_t x = map.Width() - 1; x >= 4 && tile == nullptr; --x)
            for (std::int32_t y = 3; y < map.Height() - 3 && tile == nullptr; ++y)
                if (free(x, y) && free(x - 2, y) && free(x - 3, y)) tile = map.Tile(x, y);
        ASSERT_NE(tile, nullptr) << row.file;
        fingers->MouseMove(ScreenOfTile(tile->X(), tile->Y()));
        Frames(1);
        engine::SurfacePtr pic = renderer->ReadPixels();
        ASSERT_NE(pic, nullptr);
        engine::Surface::SavePng(*pic, row.file);
        // On the reach line, two and a half tiles to the left.
        const engine::Vec2 on = ScreenOfWorld({static_cast<float>(tile->X()) - 2.5f, static_cast<float>(tile->Y()), 0});
        // The line is a few pixels thick; where its middle falls depends on the map's scale.
        engine::Pixel p = engine::Surface::At(*pic, static_cast<int>(on.x), static_cast<int>(on.y));
        for (int dy = -3; dy <= 3; ++dy) {
            const engine::Pixel q = engine::Surface::At(*pic, static_cast<int>(on.x), static_cast<int>(on.y) + dy);
            if (row.green ? q.g - q.r > p.g - p.r : q.r - q.g > p.r - p.g) p = q;
        }
        // The first level's free ground all lies beside a road and is drawn light green itself,
        // so the green line shows less against it than the red one does on the road.
        if (row.green)
            EXPECT_GT(p.g - p.r, 30) << row.file << " " << int(p.r) << "," << int(p.g) << "," << int(p.b);
        else
            EXPECT_GT(p.r - p.g, 60) << row.file << " " << int(p.r) << "," << int(p.g) << "," << int(p.b);
    }
}

namespace {

struct FramingCase {
    const char* name;
    engine::Vec2 size;
};
void PrintTo(const FramingCase& c, std::ostream* out) { *out << c.name; }

class Framing : public FormsWorld, public ::testing::WithParamInterface<FramingCase> {
protected:
    void SetUp() override {}

    // The heart's tile on screen (pixels, y down), a little inside its edges.
    engine::Rect HeartOnScreen() const
    {
        const Core::Tile* heart = GameEntry::Tilemap()->DestinationTiles().front();
        const engine::Vec3 at = TileExtension::WorldPos(*heart);
        CameraController* camera = GameEntry::Camera();
        const engine::Vec3 a = camera->WorldToScreenPoint({at.x - 0.4f, at.y - 0.4f, 0});
        const engine::Vec3 b = camera->WorldToScreenPoint({at.x + 0.4f, at.y + 0.4f, 0});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    std::vector<engine::Rect> Hud(const InGameForm& form) const
    {
        std::vector<engine::Rect> out;
        for (const char* path : {"SafeArea/Controls", "SafeArea/Stats", "SafeArea/BuildMenu"}) {
            const engine::Transform* t = form.GetTransform().Find(path);
            if (t != nullptr && t->GetGameObject().ActiveInHierarchy()) out.push_back(ScreenBounds(*ui, t->GetGameObject()));
        }
        return out;
    }
    void ExpectHeartInTheClear(const InGameForm& form, engine::Vec2 size, const std::string& what) const
    {
        const engine::Rect heart = HeartOnScreen();
        EXPECT_TRUE(Inside(heart, {0, 0, size.x, size.y})) << what << ": heart at " << heart.x << "," << heart.y;
        for (const engine::Rect& hud : Hud(form))
            EXPECT_FALSE(Overlap(heart, hud)) << what << ": heart under the HUD at " << hud.x << "," << hud.y;
    }
};

} // namespace

TEST_P(Framing, EveryLevelStartsWithItsHeartOnScreenAndClearOfTheHud)
{
    const FramingCase& c = GetParam();
    std::unique_ptr<engine::Renderer> renderer =
        engine::Renderer::Offscreen(static_cast<int>(c.size.x), static_cast<int>(c.size.y));
    ASSERT_NE(renderer, nullptr);
    Build(c.size, renderer.get());
    const std::vector<engine::TextAsset> levels = engine::ResourceStore::Shared().LoadAllTexts("Config/Map");
    ASSERT_FALSE(levels.empty());
    for (const engine::TextAsset& level : levels) {
        EnterLevel(level.path);
        Frames(30);
        auto* form = Find<InGameForm>(UIFormId::InGameForm);
        ASSERT_NE(form, nullptr);
        ExpectHeartInTheClear(*form, c.size, std::string(c.name) + " " + level.path);
        engine::SurfacePtr pic = renderer->ReadPixels();
        ASSERT_NE(pic, nullptr);
        std::string file = level.path.substr(level.path.rfind('/') + 1);
        engine::Surface::SavePng(*pic, std::string("framing_") + c.name + "_" + file + ".png");
        // The heart is drawn where the camera put it: not the HUD's dark face.
        const engine::Rect heart = HeartOnScreen();
        const engine::Pixel p =
            engine::Surface::At(*pic, static_cast<int>(heart.x + heart.width / 2), static_cast<int>(heart.y + heart.height / 2));
        EXPECT_FALSE(p.r < 60 && p.g < 70 && p.b < 110) << c.name << " " << level.path;

        // Collapsing the build menu frames the map again for the larger free part.
        Press(form->GetTransform().Find("SafeArea/Controls/Tog_Expand")->GetGameObject());
        Frames(3);
        ExpectHeartInTheClear(*form, c.size, std::string(c.name) + " " + level.path + " collapsed");
    }
}

TEST_P(Framing, TheHudsPartsLeaveEachOtherClearSoThePauseToggleTakesATap)
{
    const FramingCase& c = GetParam();
    Build(c.size);
    EnterLevel("Config/Map/Map_1");
    Frames(3);
    auto* form = Find<InGameForm>(UIFormId::InGameForm);
    ASSERT_NE(form, nullptr);
    const std::vector<engine::Rect> hud = Hud(*form);
    ASSERT_EQ(hud.size(), 3u);
    for (std::size_t i = 0; i < hud.size(); ++i) {
        EXPECT_TRUE(Inside(hud[i], {0, 0, c.size.x, c.size.y})) << c.name << " part " << i;
        for (std::size_t j = i + 1; j < hud.size(); ++j) EXPECT_FALSE(Overlap(hud[i], hud[j])) << c.name << " parts " << i << ", " << j;
    }
    CommonToggle* pause = form->GetTransform().Find("SafeArea/Controls/Tog_Pause")->GetGameObject().GetComponent<CommonToggle>();
    ASSERT_NE(pause, nullptr);
    Press(pause->GetGameObject());
    EXPECT_TRUE(pause->IsOn()) << c.name;
    EXPECT_EQ(scene.GetTime().TimeScale(), 0.0f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, Framing,
    ::testing::Values(FramingCase{"desktop", {1280, 720}}, FramingCase{"full_hd", {1920, 1080}},
        FramingCase{"phone_landscape", {2340, 1080}}, FramingCase{"phone_portrait", {1080, 1920}},
        FramingCase{"narrow_phone_portrait", {824, 1830}}),
    [](const ::testing::TestParamInfo<FramingCase>& param) { return std::string(param.param.name); });

TEST_F(Framing, EveryTileCanBePannedOutFromUnderTheHud)
{
    Build({1280, 720});
    EnterLevel("Config/Map/Map_3");
    Frames(3);
    CameraController* camera = GameEntry::Camera();
    // Zoomed in as far as it goes, the free part of the screen still reaches every corner.
    for (int i = 0; i < 40; ++i) camera->AddSize(1);
    Frames(1);
    const engine::Rect map = GameEntry::Map()->MapArea();
    const engine::Vec3 far[] = {{-100, -100, 0}, {100, 100, 0}, {-100, 100, 0}, {100, -100, 0}};
    for (const engine::Vec3& move : far) {
        camera->MoveCamera(move);
        const engine::Rect free = camera->FreeWorldArea();
        const bool reachesX = move.x < 0 ? free.x <= map.x : free.x + free.width >= map.x + map.width;
        const bool reachesY = move.y < 0 ? free.y <= map.y : free.y + free.height >= map.y + map.height;
        EXPECT_TRUE(reachesX && reachesY) << move.x << "," << move.y;
    }
}

TEST_F(Framing, AResizeFramesTheMapForTheNewScreen)
{
    Build({1920, 1080});
    GameEntry::Camera()->GetCamera()->SetPixelSize(1920, 1080);
    EnterLevel("Config/Map/Map_2");
    Frames(3);
    // Back from fullscreen: the window shrinks and the UI and camera take the new size.
    ui->SetScreenSize({800, 600});
    GameEntry::Camera()->GetCamera()->SetPixelSize(800, 600);
    Frames(3);
    auto* form = Find<InGameForm>(UIFormId::InGameForm);
    ASSERT_NE(form, nullptr);
    for (const engine::Rect& hud : Hud(*form)) EXPECT_TRUE(Inside(hud, {0, 0, 800, 600})) << hud.x << "," << hud.y;
    ExpectHeartInTheClear(*form, {800, 600}, "800x600");
    // The position area is the one the new size gives.
    CameraController* camera = GameEntry::Camera();
    const engine::Vec2 upRight = camera->CameraPosUpRight;
    const engine::Vec2 lowerLeft = camera->CameraPosBottonLeft;
    camera->CalculateCameraPosArea();
    EXPECT_EQ(camera->CameraPosUpRight, upRight);
    EXPECT_EQ(camera->CameraPosBottonLeft, lowerLeft);
}
