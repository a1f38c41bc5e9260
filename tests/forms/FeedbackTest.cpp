// What the player sees and hears around building, driven as a player drives it: the palette's
// dimmed entries, the placement preview under the mouse or a held finger, and the sounds and the
// marker's flash after a tap.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Constant/Game.h"
#include "Core/Building/Launcher.h"
#include "Core/Building/LauncherData.h"
#include "Core/BulletData.h"
#include "Core/Extension.h"
#include "InGameFixture.h"
#include "Manager/Sound/SoundAgent.h"
#include "Manager/Sound/SoundExtension.h"
#include "Manager/Sound/SoundGroup.h"
#include "UI/ActionFeedback.h"
#include "UI/PlacementPreview.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"

using namespace forms;

namespace {

class Feedback : public InGame {
protected:
    void SetUp() override
    {
        InGame::SetUp();
        preview = form->GetGameObject().GetComponent<PlacementPreview>();
        ASSERT_NE(preview, nullptr);
    }

    void SetMana(std::int32_t mana) { GameLogic::AddMana(mana - GameLogic::Mana()); }

    // The clip of the latest sound request that is still playing, or "".
    std::string LastSound() const
    {
        const SoundAgent* last = nullptr;
        for (const SoundAgent* agent : GameEntry::Sound()->GetSoundGroup(SoundGroupType::Sound).SoundAgents())
            if (agent->IsPlaying() && (last == nullptr || agent->SerialId() > last->SerialId())) last = agent;
        return last != nullptr && last->Source()->Clip() ? last->Source()->Clip()->Name() : std::string();
    }
    engine::Rgba MarkerColor() const { return form->SelectMarker()->GetComponent<engine::SpriteRenderer>()->Color(); }

    void HoverTile(const Core::Tile& tile)
    {
        fingers->MouseMove(TileScreen(tile.X(), tile.Y()));
        Frames(1);
    }
    // A part of the preview by name; none when it is not shown.
    const engine::SpriteRenderer* Part(const char* name) const
    {
        const engine::Transform* t = preview->Root()->GetTransform().Find(name);
        return t != nullptr && t->GetGameObject().ActiveInHierarchy() ? t->GetGameObject().GetComponent<engine::SpriteRenderer>()
                                                                      : nullptr;
    }
    // The entry's own group alpha (the form above it fades in on its own).
    float EntryAlpha(std::int32_t id) const
    {
        const engine::GameObject& item = Entry(id)->GetGameObject();
        const float above = engine::CanvasGroup::EffectiveAlpha(item.GetTransform().Parent()->GetGameObject());
        return engine::CanvasGroup::EffectiveAlpha(item) / above;
    }
    bool Shown() const { return preview->Root()->ActiveSelf(); }

    Core::Tile* RoadTile() const
    {
        return MiddleTile([](const Core::Tile& tile) { return tile.ConentType() == Core::TileContentType::Road; });
    }

    PlacementPreview* preview = nullptr;
};

TEST_F(Feedback, UnaffordableEntriesAreDimmedAndLightUpTheFrameManaAllows)
{
    const std::int32_t cheap = Constant::Game::BuildingDataDic[3].Cost;
    const std::int32_t dear = Constant::Game::BuildingDataDic[10].Cost;
    ASSERT_LT(cheap, dear);
    SetMana(cheap);
    Frames(1);
    EXPECT_FALSE(Entry(3)->IsDimmed()) << "exactly enough mana";
    EXPECT_FLOAT_EQ(EntryAlpha(3), 1.0f);
    EXPECT_TRUE(Entry(10)->IsDimmed());
    EXPECT_FLOAT_EQ(EntryAlpha(10), SelectionItem::DimmedAlpha);

    SetMana(dear);
    Frames(1);
    EXPECT_FALSE(Entry(10)->IsDimmed());
    EXPECT_FLOAT_EQ(EntryAlpha(10), 1.0f);

    // A dimmed entry can still be chosen; the preview then shows red.
    SetMana(0);
    Press(*Entry(3));
    EXPECT_TRUE(menu->IsSelecting());
    HoverTile(*EmptyTile());
    EXPECT_TRUE(Entry(3)->IsDimmed());
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(preview->ShowsBuildable());
}

TEST_F(Feedback, ABuildChimesADemolitionThudsAndEveryRefusedTapBuzzesAndFlashesTheMarkerRed)
{
    Core::Tile* tile = EmptyTile();
    Core::Tile* road = RoadTile();
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(road, nullptr);
    const engine::Rgba plain = MarkerColor();
    SetMana(1000);
    Press(*Entry(3));
    Tap(TileScreen(tile->X(), tile->Y()));
    ASSERT_NE(GameLogic::BuildingAt(*tile), nullptr);
    EXPECT_EQ(LastSound(), SoundExtension::BuildAudioClip);
    EXPECT_EQ(MarkerColor(), plain);

    struct Row {
        const char* what;
        std::function<void()> prepare;
        Core::Tile* at;
    };
    const Row rows[] = {
        {"tile taken", [] {}, tile},
        {"road", [] {}, road},
        {"not enough mana", [this] { SetMana(0); }, EmptyTile()},
        {"nothing to demolish", [this] { Press(Demolish()); }, EmptyTile()},
    };
    for (const Row& row : rows) {
        row.prepare();
        const std::int32_t mana = GameLogic::Mana();
        Tap(TileScreen(row.at->X(), row.at->Y()));
        EXPECT_EQ(LastSound(), SoundExtension::RefuseAudioClip) << row.what;
        EXPECT_EQ(MarkerColor(), ActionFeedback::FlashColor) << row.what;
        EXPECT_EQ(GameLogic::Mana(), mana) << row.what;
        Frames(static_cast<int>(ActionFeedback::FlashSeconds / Frame) + 2);
        EXPECT_EQ(MarkerColor(), plain) << row.what << ": the flash ends";
    }

    // Still demolishing (the last row chose it): the launcher built above comes down with a sound
    // of its own.
    Tap(TileScreen(tile->X(), tile->Y()));
    EXPECT_EQ(GameLogic::BuildingAt(*tile), nullptr);
    EXPECT_EQ(LastSound(), SoundExtension::DemolishAudioClip);
    EXPECT_EQ(MarkerColor(), plain);
}

TEST_F(Feedback, ThePreviewFollowsTheMouseGreenWhereItCanBuildRedWhereNot)
{
    Core::Tile* tile = EmptyTile();
    Core::Tile* road = RoadTile();
    ASSERT_NE(road, nullptr);
    SetMana(1000);
    HoverTile(*tile);
    EXPECT_FALSE(Shown()) << "nothing selected";

    // The twin launcher, facing Left: two lines 45 degrees either side, as long as a bullet flies.
    const Core::LauncherData& twin = *Constant::Game::BuildingDataDic[4].AsLauncherData();
    Press(*Entry(4));
    HoverTile(*tile);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(preview->ShownTile(), tile);
    EXPECT_TRUE(preview->ShowsBuildable());
    const engine::Rgba green = PlacementPreview::BuildableColor;
    EXPECT_EQ(Part("Tile")->Color(), (engine::Rgba{green.r, green.g, green.b, PlacementPreview::TileAlpha}));
    EXPECT_EQ(Part("Body")->Color(), (engine::Rgba{green.r, green.g, green.b, PlacementPreview::GhostAlpha}));
    EXPECT_NEAR(preview->Root()->GetTransform().Position().x, static_cast<float>(tile->X()), 1e-4f);
    const float reach = twin.BulletData.Speed.Length() * twin.BulletData.ActiveTime;
    for (const char* name : {"Reach0", "Reach1"}) {
        ASSERT_NE(Part(name), nullptr) << name;
        EXPECT_FLOAT_EQ(Part(name)->Size().x, reach) << name;
        // The line's far end lies `reach` away from the tile.
        const float angle = Part(name)->GetTransform().Rotation();
        const engine::Vec2 along = Core::Extension::DegreeToVector2(angle);
        const engine::Vec3 middle = Part(name)->GetTransform().Position();
        EXPECT_NEAR(middle.x + along.x * reach / 2 - static_cast<float>(tile->X()), reach * along.x, 1e-3f) << name;
    }
    EXPECT_NEAR(std::abs(Part("Reach0")->GetTransform().Rotation() - Part("Reach1")->GetTransform().Rotation()), 90.0f, 1e-3f);
    EXPECT_EQ(Part("Reach2"), nullptr);
    Press(DirectionButton());
    HoverTile(*tile);
    EXPECT_NEAR(preview->Root()->GetTransform().Rotation(), Core::Extension::ToDegree(menu->Direction()), 1e-3f)
        << "faces the chosen way";

    HoverTile(*road);
    EXPECT_EQ(preview->ShownTile(), road);
    EXPECT_FALSE(preview->ShowsBuildable());
    const engine::Rgba red = PlacementPreview::BlockedColor;
    EXPECT_EQ(Part("Tile")->Color(), (engine::Rgba{red.r, red.g, red.b, PlacementPreview::TileAlpha}));

    // A modifier: the outline of its trigger area instead of reach lines.
    Press(*Entry(11));
    HoverTile(*tile);
    EXPECT_EQ(Part("Reach0"), nullptr);
    ASSERT_NE(Part("Area0"), nullptr);
    EXPECT_FLOAT_EQ(Part("Area0")->Size().x, 1.5f) << "the shipped modifiers' continuous area has radius 0.75";

    // Over the HUD, after the mouse left the window, and with nothing selected: nothing.
    fingers->MouseMove(ScreenCenter(Entry(3)->GetGameObject()));
    Frames(1);
    EXPECT_FALSE(Shown()) << "over the palette";
    HoverTile(*tile);
    fingers->MouseLeave();
    Frames(1);
    EXPECT_FALSE(Shown()) << "the mouse left";
    HoverTile(*tile);
    Press(*Entry(11));
    Frames(1);
    EXPECT_FALSE(Shown()) << "selection cleared";
}

// The pieces of the reach lines shown, as world segments (from, to).
std::vector<std::pair<engine::Vec2, engine::Vec2>> ReachPieces(const PlacementPreview& preview)
{
    std::vector<std::pair<engine::Vec2, engine::Vec2>> pieces;
    for (int i = 0;; ++i) {
        const engine::Transform* t = preview.Root()->GetTransform().Find("Reach" + std::to_string(i));
        if (t == nullptr || !t->GetGameObject().ActiveInHierarchy()) break;
        const float length = t->GetGameObject().GetComponent<engine::SpriteRenderer>()->Size().x;
        const engine::Vec2 half = Core::Extension::DegreeToVector2(t->Rotation()) * (length / 2.0f);
        const engine::Vec2 middle{t->Position().x, t->Position().y};
        pieces.emplace_back(middle - half, middle + half);
    }
    return pieces;
}

float PathLength(const std::vector<std::pair<engine::Vec2, engine::Vec2>>& pieces)
{
    float length = 0.0f;
    for (const auto& [from, to] : pieces) length += (to - from).Length();
    return length;
}

TEST_F(Feedback, CurvedAndAcceleratedFlightsShowTheWayTheirBulletsFly)
{
    Core::Tile* tile = EmptyTile();
    SetMana(5000);
    const engine::Vec2 origin{static_cast<float>(tile->X()), static_cast<float>(tile->Y())};

    // The orbit launcher's bullets circle: a chain of pieces from the tile, as long as a bullet
    // flies, ending nearer the tile than a straight line would.
    const Core::BulletData& orbit = Constant::Game::BuildingDataDic[7].AsLauncherData()->BulletData;
    ASSERT_NE(orbit.Track, nullptr);
    Press(*Entry(7));
    HoverTile(*tile);
    const auto circle = ReachPieces(*preview);
    ASSERT_GT(circle.size(), 4u);
    EXPECT_LT((circle.front().first - origin).Length(), 1e-3f);
    for (std::size_t i = 1; i < circle.size(); ++i)
        if ((circle[i].first - circle[i - 1].second).Length() > 1e-3f) {
            // A new bullet of the volley starts again at the tile.
            EXPECT_LT((circle[i].first - origin).Length(), 1e-3f) << "piece " << i;
        }
    const float flown = orbit.Speed.Length() * orbit.ActiveTime;
    const std::size_t bullets = static_cast<std::size_t>(Core::Launcher::VolleyOf(
        Constant::Game::BuildingDataDic[7].AsLauncherData()->FireMode).Count);
    EXPECT_NEAR(PathLength(circle) / static_cast<float>(bullets), flown, flown * 0.03f);
    EXPECT_LT((circle.back().second - origin).Length(), flown * 0.9f) << "the path bends";

    // The Heavy launcher's bullets speed up along +x in the world whichever way it faces: facing
    // right they fly further than speed x lifetime, facing left less far.
    const Core::BulletData& heavy = Constant::Game::BuildingDataDic[10].AsLauncherData()->BulletData;
    ASSERT_GT(heavy.Acceleration.x, 0.0f);
    Press(*Entry(10));
    const auto facing = [&](Core::Direction wanted) {
        for (int i = 0; i < 9 && menu->Direction() != wanted; ++i) Press(DirectionButton());
        EXPECT_EQ(menu->Direction(), wanted);
        HoverTile(*tile);
        return PathLength(ReachPieces(*preview));
    };
    const float plain = heavy.Speed.Length() * heavy.ActiveTime;
    EXPECT_GT(facing(Core::Direction::Right), plain * 1.02f);
    EXPECT_LT(facing(Core::Direction::Left), plain * 0.98f);
}

TEST_F(Feedback, AHeldFingerShowsThePreviewAndAQuickTapStillBuilds)
{
    Core::Tile* tile = EmptyTile();
    SetMana(1000);
    Press(*Entry(3));
    fingers->TouchDown(1, TileScreen(tile->X(), tile->Y()));
    Frames(1);
    EXPECT_EQ(preview->ShownTile(), tile);
    EXPECT_TRUE(preview->ShowsBuildable());
    fingers->TouchDown(2, TileScreen(tile->X() + 1, tile->Y()));
    Frames(1);
    EXPECT_FALSE(Shown()) << "two fingers pinch";
    fingers->TouchUp(2, TileScreen(tile->X() + 1, tile->Y()));
    fingers->TouchUp(1, TileScreen(tile->X(), tile->Y()));
    Frames(2);
    EXPECT_FALSE(Shown()) << "no finger, no mouse";

    Tap(TileScreen(tile->X(), tile->Y()));
    EXPECT_NE(GameLogic::BuildingAt(*tile), nullptr);
}

} // namespace
