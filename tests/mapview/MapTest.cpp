/*
 * Checks the map view object by object, without drawing: ground tiles, path arrows and buildings
 * made from catalogue entries. The fixture prepares a tilemap and a solved path, and Build passes
 * them to the map in the order it needs, with the arrows created before they are turned. Tests of
 * a partly built map make those calls themselves. Errors are observed through a log capture, and
 * objects that were destroyed are counted only after the scene has been flushed.
 */
#include "MapFixture.h"

#include "BuildingSprite.h"
#include "Constant/Game.h"
#include "Core/Extension.h"
#include "GameEntry.h"
#include "engine/core/Log.h"

using Core::TileContentType;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Registered under the class name that Entry puts into its data, so a building of exactly this
// type proves that the class was looked up by name.
class TestBuilding : public Core::Building {
    REFRACT_COMPONENT("Test.MapBuilding")
};
REFRACT_REGISTER_COMPONENT(TestBuilding)

class NotABuilding : public engine::Behaviour {
    REFRACT_COMPONENT("Test.NotABuilding")
};
// Registered as well, so the lookup by name succeeds and the refusal has to come from the check of
// its type.
REFRACT_REGISTER_COMPONENT(NotABuilding)

// 19 x 11, a road along row 5 from the spawn point at the left edge to the destination at the
// right edge.
class MapTest : public test::MapFixture {
protected:
    void SetUp() override
    {
        // Creates the scene's map. Without this call map would stay null.
        MapFixture::SetUp();
        tilemap.SetTileContent(0, 5, TileContentType::SpawnPoint);
        for (int x = 1; x < 18; ++x) tilemap.SetTileContent(x, 5, TileContentType::Road);
        tilemap.SetTileContent(18, 5, TileContentType::Destination);
        // The search runs after the tiles have their content, because the destination is where the
        // directions lead.
        pathFind.SetTilemap(tilemap);
        pathFind.Find();
    }
    // UpdatePath comes last because it only changes arrows that CreatePath has already made.
    void Build()
    {
        map->SetTilemap(tilemap);
        map->CreateGroundTile();
        map->CreatePath();
        map->UpdatePath(pathFind);
    }
    // Compares each arrow with the path given, which need not be the fixture's own. The rotation
    // of a hidden arrow is not checked, since it has no direction to match.
    void ExpectArrowsFollow(const PathFind& path)
    {
        for (int i = 0; i < tilemap.Count(); ++i) {
            engine::SpriteRenderer* arrow = map->GetPathSprite(i);
            ASSERT_NE(arrow, nullptr);
            const Core::Direction d = path.TilePathDirection(i);
            EXPECT_EQ(arrow->Enabled(), d != Core::Direction::None) << i;
            if (d != Core::Direction::None) {
                EXPECT_FLOAT_EQ(arrow->GetTransform().Rotation(), Core::Extension::ToDegree(d)) << i;
            }
        }
    }

    // 11 rows of 19 columns, 209 cells in all. The cell (x, y) has the index x + y * 19.
    Core::Tilemap tilemap{11, 19};
    PathFind pathFind;
};

// The two rotations differ from each other and from zero, so a test notices when they are swapped
// or not applied.
Core::BuildingData Entry(std::string sprite, std::string frame, std::string prefab = "Prefab/Test/Building")
{
    Core::BuildingData data;
    data.Name = "Tower";
    data.PrefabPath = std::move(prefab);
    data.SpritePath = std::move(sprite);
    data.SpriteRotation = 45.0f;
    data.FramePath = std::move(frame);
    data.FrameRotation = -90.0f;
    data.ClassType = "Test.MapBuilding";
    return data;
}

} // namespace

TEST_F(MapTest, OneGroundTileAndOneArrowPerCell)
{
    LogCapture log;
    Build();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(Children(map->TileContent), 209u);
    EXPECT_EQ(Children(map->PathContent), 209u);
    ASSERT_NE(map->GetTileSprite(20), nullptr);
    // Index 20 is 1 + 1 * 19, the cell (1, 1), and index 208 is 18 + 10 * 19, the last cell (18,
    // 10).
    EXPECT_EQ(map->GetTileSprite(20)->GetTransform().Position(), (engine::Vec3{1, 1, 0}));
    EXPECT_EQ(map->GetPathSprite(208)->GetTransform().Position(), (engine::Vec3{18, 10, 0}));

    const engine::Rect area = map->MapArea();
    // Tiles are centred on whole coordinates, so the area begins half a cell before the first
    // centre.
    EXPECT_EQ(area, (engine::Rect{-0.5f, -0.5f, 19, 11}));
}

TEST_F(MapTest, GroundColoursFollowContentAndParity)
{
    Build();
    struct Case {
        int x, y;
        // A pointer to a member, so that the expected colour is read from the very tile under test
        // and follows its template.
        engine::Rgba TileSprite::*color;
    };
    // An odd width: a checkerboard.
    for (Case c : {Case{0, 0, &TileSprite::Color0}, Case{1, 0, &TileSprite::Color1}, Case{0, 1, &TileSprite::Color1},
             Case{1, 1, &TileSprite::Color0}, Case{0, 5, &TileSprite::SpawnPointColor}, Case{7, 5, &TileSprite::RoadColor},
             Case{18, 5, &TileSprite::DestinationColor}}) {
        // With 19 columns the next row starts on an odd index, which shifts the pattern: (0, 1)
        // has index 19 and Color1, (1, 1) has index 20 and Color0.
        TileSprite* tile = map->GetTileSprite(c.x + c.y * 19);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->Sprite->Color(), tile->*c.color) << c.x << "," << c.y;
    }
    // If both colours were the same, the parity cases above would prove nothing.
    EXPECT_NE(map->GetTileSprite(0)->Color0, map->GetTileSprite(0)->Color1);

    // An even width: alternating columns.
    Core::Tilemap even(2, 4);
    // The old view goes before the smaller level is set. No flush is needed here, as the tiles are
    // looked up by index and not counted.
    map->ClearAll();
    map->SetTilemap(even);
    map->CreateGroundTile();
    // With 4 columns, indices 1 and 5 are (1, 0) and (1, 1), the same column in two rows, and both
    // are odd.
    EXPECT_EQ(map->GetTileSprite(1)->Sprite->Color(), map->GetTileSprite(5)->Sprite->Color());
    EXPECT_NE(map->GetTileSprite(0)->Sprite->Color(), map->GetTileSprite(1)->Sprite->Color());
}

TEST_F(MapTest, ArrowsFollowThePathAndHideWhereItHasNoStep)
{
    // Walled-in cell: never reached.
    pathFind.SetCanPass(3, 9, false);
    // The search in SetUp ran before the cell was closed, so it has to be repeated before Build
    // hands the directions to the arrows.
    pathFind.Find();
    Build();
    ExpectArrowsFollow(pathFind);
    EXPECT_FALSE(map->GetPathSprite(18 + 5 * 19)->Enabled()); // destination
    EXPECT_FALSE(map->GetPathSprite(3 + 9 * 19)->Enabled());
    EXPECT_TRUE(map->GetPathSprite(7 + 5 * 19)->Enabled());
    // Right is the arrow's unturned position, so its rotation is zero.
    EXPECT_FLOAT_EQ(map->GetPathSprite(7 + 5 * 19)->GetTransform().Rotation(), 0.0f);

    // A blocker on the road: the arrows are refreshed in place from the new directions.
    engine::SpriteRenderer* before = map->GetPathSprite(9 + 5 * 19);
    // Kept as a value, because the same arrow object is turned below.
    const float oldTurn = map->GetPathSprite(8 + 5 * 19)->GetTransform().Rotation();
    PathFind blocked;
    blocked.SetTilemap(tilemap);
    blocked.SetCanPass(9, 5, false);
    blocked.Find();
    map->UpdatePath(blocked);
    ExpectArrowsFollow(blocked);
    // The same renderer as before the update: UpdatePath changes arrows and does not replace them.
    EXPECT_EQ(map->GetPathSprite(9 + 5 * 19), before);
    EXPECT_FALSE(before->Enabled());
    // The arrow at (8, 5) pointed at (9, 5), which is now closed, so it has to turn another way.
    EXPECT_NE(map->GetPathSprite(8 + 5 * 19)->GetTransform().Rotation(), oldTurn);
    EXPECT_EQ(Children(map->PathContent), 209u);
}

TEST_F(MapTest, UpdatePathBeforeCreatePathDoesNothing)
{
    map->SetTilemap(tilemap);
    map->CreateGroundTile();
    // The overload without an argument takes its path finder from here.
    GameEntry::SetPathFind(&pathFind);
    map->UpdatePath();
    map->UpdatePath(pathFind);
    // Neither overload creates the arrows that are missing.
    EXPECT_EQ(Children(map->PathContent), 0u);

    // Arrows start pointing along +x; the game's path finder turns them.
    map->CreatePath();
    map->UpdatePath();
    ExpectArrowsFollow(pathFind);
    // The path finder is a member of the fixture, so the global pointer must be cleared before the
    // test ends or it would dangle.
    GameEntry::SetPathFind(nullptr);
    map->UpdatePath(); // no path finder: the arrows stay as they are
    ExpectArrowsFollow(pathFind);
}

// The call compares with the map's own flag and not with the state of the content object. The last
// step shows the difference.
TEST_F(MapTest, SetPathVisibleActsOnlyOnAChange)
{
    Build();
    // The flag starts as the arrows are seen.
    EXPECT_TRUE(map->PathVisible());
    EXPECT_TRUE(map->PathContent->ActiveSelf());
    map->SetPathVisible(true); // already shown: nothing happens
    EXPECT_TRUE(map->PathContent->ActiveSelf());

    map->SetPathVisible(true);
    map->SetPathVisible(false);
    EXPECT_FALSE(map->PathVisible());
    EXPECT_FALSE(map->PathContent->ActiveSelf());
    map->SetPathVisible(true);
    EXPECT_TRUE(map->PathContent->ActiveSelf());
    // Switched off behind the map's back: the flag still says visible, so asking for visible again
    // changes nothing.
    map->PathContent->SetActive(false);
    map->SetPathVisible(true);
    EXPECT_FALSE(map->PathContent->ActiveSelf());
}

TEST_F(MapTest, ClearAllDestroysTheViewAndKeepsPathVisibility)
{
    Build();
    map->SetPathVisible(true);
    map->SetPathVisible(false);
    ASSERT_NE(map->CreateBuilding(Entry("Sprite/Building/heart", ""), {2, 2, 0}, 0.0f), nullptr);
    // A handle notices the destruction of its object, where a plain pointer would dangle.
    engine::Handle<TileSprite> tile = map->GetTileSprite(0);
    map->ClearAll();
    // Destroyed objects leave the scene at the flush, so the children are counted after it.
    scene.FlushDestroyed();
    EXPECT_FALSE(tile);
    EXPECT_EQ(Children(map->TileContent), 0u);
    EXPECT_EQ(Children(map->PathContent), 0u);
    EXPECT_EQ(Children(map->BuildingContent), 0u);
    EXPECT_EQ(map->GetTileSprite(0), nullptr);
    EXPECT_EQ(map->Width(), 0);
    // The choice to hide the arrows survives the clearing and carries over to the next level.
    EXPECT_FALSE(map->PathVisible());
    EXPECT_FALSE(map->PathContent->ActiveSelf());

    // Built again from scratch for the next level.
    Build();
    EXPECT_EQ(Children(map->TileContent), 209u);
}

TEST_F(MapTest, CreateBuildingFromACatalogueEntry)
{
    LogCapture log;
    Core::Building* building =
        map->CreateBuilding(Entry("Sprite/Building/heart", "Sprite/Bullet/frame_launcher"), {3, 4, 0}, 90.0f);
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // The type comes from ClassType in the entry and not from the template, which holds no
    // building component.
    EXPECT_NE(dynamic_cast<TestBuilding*>(building), nullptr);
    engine::GameObject& object = building->GetGameObject();
    EXPECT_EQ(object.Name(), "Tower");
    EXPECT_EQ(object.GetTransform().Parent(), &map->BuildingContent->GetTransform());
    EXPECT_EQ(object.GetTransform().Position(), (engine::Vec3{3, 4, 0}));
    // The rotation passed to the call turns the whole building. The entry's angles below turn only
    // the body and the frame inside it, hence the local rotations there.
    EXPECT_FLOAT_EQ(object.GetTransform().Rotation(), 90.0f);

    auto* look = object.GetComponent<BuildingSprite>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->Sprite->GetSprite()->Path(), "Sprite/Building/heart");
    EXPECT_FLOAT_EQ(look->SpriteTrans()->LocalRotation(), 45.0f);
    EXPECT_EQ(look->Frame->GetSprite()->Path(), "Sprite/Bullet/frame_launcher");
    EXPECT_FLOAT_EQ(look->FrameTrans()->LocalRotation(), -90.0f);

    map->DestroyBuilding(building);
    scene.FlushDestroyed();
    EXPECT_EQ(Children(map->BuildingContent), 0u);
}

TEST_F(MapTest, MissingSpritesFallBackToTheDefaults)
{
    LogCapture log;
    Core::Building* building = map->CreateBuilding(Entry("Sprite/Nope", "Sprite/NoFrame"), {0, 0, 0}, 0.0f);
    ASSERT_NE(building, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Load 'Sprite/Nope' failure."));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Load 'Sprite/NoFrame' failure."));
    // Exactly one error for each missing sprite: loading the defaults adds none.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    auto* look = building->GetComponent<BuildingSprite>();
    EXPECT_EQ(look->Sprite->GetSprite()->Path(), Constant::Game::DefaultSpritePath);
    EXPECT_EQ(look->Frame->GetSprite()->Path(), Constant::Game::DefaultFramePath);
    // The entry's angle is applied to the default sprite too.
    EXPECT_FLOAT_EQ(look->SpriteTrans()->LocalRotation(), 45.0f);

    // No frame path: the template's frame stays.
    log.Clear();
    building = map->CreateBuilding(Entry("Sprite/Building/wall", ""), {1, 0, 0}, 0.0f);
    look = building->GetComponent<BuildingSprite>();
    EXPECT_EQ(look->Frame->GetSprite()->Path(), "Sprite/Misc/select");
    // With no frame path the entry's -90 degrees are ignored as well, so the template's frame
    // keeps its own angle.
    EXPECT_FLOAT_EQ(look->FrameTrans()->LocalRotation(), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(MapTest, BadTemplatesAndClassesAreReported)
{
    LogCapture log;
    // A template without BuildingSprite is reported but not refused: the building is still made
    // and named, only without its look.
    Core::Building* plain = map->CreateBuilding(Entry("Sprite/Building/wall", "", "Prefab/Test/Plain"), {0, 0, 0}, 0.0f);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Can not find BuidlingSprite in 'Prefab/Test/Plain'."));
    EXPECT_EQ(plain->GetGameObject().Name(), "Tower");

    log.Clear();
    Core::BuildingData unknown = Entry("Sprite/Building/wall", "");
    // Two different failures: first a name nobody registered, then a registered component that
    // does not derive from Building.
    unknown.ClassType = "Core.NoSuchBuilding";
    EXPECT_EQ(map->CreateBuilding(unknown, {1, 0, 0}, 0.0f), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Building class 'Core.NoSuchBuilding' is unknown."));
    unknown.ClassType = "Test.NotABuilding";
    EXPECT_EQ(map->CreateBuilding(unknown, {1, 0, 0}, 0.0f), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Building class 'Test.NotABuilding' is not a building."));

    log.Clear();
    EXPECT_EQ(map->CreateBuilding(Entry("Sprite/Building/wall", "", "Prefab/Test/Missing"), {2, 0, 0}, 0.0f), nullptr);
    // Only a lower bound, so the store and the map may each report the missing template.
    EXPECT_GE(log.Count(LogLevel::Error), 1u);
    scene.FlushDestroyed();
    // Only the building from the plain template is left. The three refused calls leave no object
    // behind once the scene is flushed.
    EXPECT_EQ(Children(map->BuildingContent), 1u);
}
