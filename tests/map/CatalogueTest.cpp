/*
 * Checks how building entries are read from JSON text and kept in the shared
 * Game::BuildingDataDic. Tests hand text, or nothing for the shipped catalogue, to
 * Game::LoadBuildingData and then inspect the Added count, the Errors, the captured log and the
 * dictionary. One test calls BuildingDataReader::Read directly, which yields entries without going
 * through the dictionary. Because loads add to whatever the dictionary already holds, the fixture
 * clears it around its tests. The last two tests need no catalogue and cover the authoring
 * constructors, the layer numbers and one bullet path.
 */
#include <gtest/gtest.h>

#include "engine/resources/ResourceStore.h"

#include "Constant/Game.h"
#include "Constant/Layer.h"
#include "Core/Building/BuildingDataReader.h"
#include "Core/CircleTrack.h"
#include "Core/SnakeTrack.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/Layers.h"

using Constant::Game;
using Core::BuildingDataReader;

namespace {

// Game::BuildingDataDic is shared by the whole process. Without the clearing, an id registered by
// one test, such as 1, would collide as a duplicate in the next test that loads it.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override { Game::BuildingDataDic.Clear(); }
    void TearDown() override { Game::BuildingDataDic.Clear(); }
};

// One well-formed catalogue with the allowed variations: nested bullet data, a "$type" that is not
// the first member, Data as a plain string, null members and an entry without an Id. Unknown
// members and the run-time ones (SerialId, ActiveTimer, BounceCounter) are present so that the
// test can show they cause no error.
const char* kFull = R"([
  {"Id": 3, "Name": "Gun", "PrefabPath": "Prefab/Launcher", "SpritePath": "Sprite/Bullet/gun", "SpriteRotation": 90,
   "FramePath": "Sprite/Bullet/frame", "FrameRotation": -45, "Cost": 120, "ClassType": "Core.Launcher",
   "Rotable": true, "Uncrossable": true, "Unknown": {"deep": [1]},
   "Data": {"$type": "Core.LauncherData, GameScripts", "Name": "gun", "Cooldown": 0.5, "BulletId": 4, "FireMode": 3,
            "BulletData": {"Speed": {"x": 5, "y": 0}, "Damage": 10, "ActiveTime": 2, "Bounce": 1, "Piercing": 2,
                           "Color": {"r": 1, "g": 0.5}, "Track": {"$type": "Core.SnakeTrack, GameScripts"},
                           "SerialId": 99, "ActiveTimer": 7, "BounceCounter": 3}}},
  {"Id": 4, "ClassType": "Core.ValueModifier",
   "Data": {"Acceleration": 2, "$type": "Core.ValueModifierData, GameScripts", "Scale": {"x": 0.5, "y": -0.5},
            "Track": {"$type": "Core.CircleTrack, GameScripts"}, "Piercing": 1}},
  {"Id": 5, "ClassType": "Core.DivideModifier", "Data": "R4", "FramePath": null, "Cost": null},
  {"ClassType": "Core.Wall"}
])";

TEST_F(Catalogue, ReadsEveryMemberAndResolvesTags)
{
    auto loaded = Game::LoadBuildingData(kFull);
    // The streamed operand is evaluated only when the assertion fails, so Errors is not indexed
    // after a successful load.
    ASSERT_TRUE(loaded.Ok()) << loaded.Errors[0];
    EXPECT_EQ(loaded.Added, 4u);

    // Indexing never inserts a default entry as std::map would: an absent id throws, which the
    // lookup of 77 below relies on.
    const Core::BuildingData& gun = Game::BuildingDataDic[3];
    EXPECT_EQ(gun.Name, "Gun");
    EXPECT_EQ(gun.SpriteRotation, 90.0f);
    EXPECT_EQ(gun.FrameRotation, -45.0f);
    EXPECT_EQ(gun.Cost, 120);
    EXPECT_TRUE(gun.Rotable);
    EXPECT_TRUE(gun.Uncrossable);
    EXPECT_TRUE(gun.HasFrame());
    const Core::LauncherData* launcher = gun.AsLauncherData();
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(launcher->Cooldown, 0.5f);
    EXPECT_EQ(launcher->BulletId, 4);
    // The file stores the enum as its number. 3 is the highest value accepted; kBad holds the row
    // where 4 is refused.
    EXPECT_EQ(launcher->FireMode, Core::FireMode::Three_8);
    const Core::BulletData& bullet = launcher->BulletData;
    EXPECT_EQ(bullet.Speed, engine::Vec2(5, 0));
    EXPECT_EQ(bullet.Scale, engine::Vec2(1, 1)); // absent: the record's default
    EXPECT_EQ(bullet.Damage, 10);
    EXPECT_EQ(bullet.Piercing, 2);
    // The text gives only r and g. The absent b and a become 0, so the alpha is 0 and not 1.
    EXPECT_EQ(bullet.Color, (engine::Rgba{1, 0.5f, 0, 0}));
    ASSERT_NE(bullet.Track, nullptr);
    EXPECT_EQ(bullet.Track->TypeTag(), Core::SnakeTrack::Tag);
    // Run-time members are not read.
    EXPECT_EQ(bullet.SerialId, 0);
    EXPECT_EQ(bullet.ActiveTimer, 0.0f);
    EXPECT_EQ(bullet.BounceCounter, 0);

    const Core::ValueModifierData* modifier = Game::BuildingDataDic[4].AsValueModifierData();
    ASSERT_NE(modifier, nullptr);
    EXPECT_EQ(modifier->Acceleration, 2.0f);
    EXPECT_EQ(modifier->Scale, engine::Vec2(0.5f, -0.5f));
    EXPECT_EQ(modifier->Piercing, 1);
    ASSERT_NE(modifier->Track, nullptr);
    EXPECT_EQ(modifier->Track->TypeTag(), Core::CircleTrack::Tag);
    // The typed accessors return null when Data holds another kind, so callers can use them as the
    // type test.
    EXPECT_EQ(Game::BuildingDataDic[4].AsLauncherData(), nullptr);

    const Core::BuildingData& divide = Game::BuildingDataDic[5];
    // Data given as a plain string needs no "$type" tag and is reached through AsString.
    ASSERT_NE(divide.AsString(), nullptr);
    EXPECT_EQ(*divide.AsString(), "R4");
    // A null member reads like an absent one: FramePath stays empty, so there is no frame, and
    // Cost stays 0.
    EXPECT_FALSE(divide.HasFrame());
    EXPECT_EQ(divide.Cost, 0);

    // No "Id": 0. Enumeration follows file order.
    EXPECT_EQ(Game::BuildingDataDic[0].ClassType, "Core.Wall");
    std::vector<int> ids;
    for (const auto& entry : Game::BuildingDataDic) ids.push_back(entry->Id);
    EXPECT_EQ(ids, (std::vector<int>{3, 4, 5, 0}));
    EXPECT_THROW((void)Game::BuildingDataDic[77], std::out_of_range);
}

TEST_F(Catalogue, DuplicateIdStopsTheLoadAtThatEntry)
{
    engine::LogCapture log;
    auto loaded = Game::LoadBuildingData(R"([{"Id":1,"Name":"a"},{"Id":2},{"Id":1,"Name":"b"},{"Id":3}])");
    // Entries 0 and 1 (ids 1 and 2) go in, entry 2 repeats id 1 and ends the load, so entry 3 is
    // never reached. Unlike a reading error, a duplicate leaves the entries before it registered.
    EXPECT_EQ(loaded.Added, 2u);
    ASSERT_EQ(loaded.Errors.size(), 1u);
    EXPECT_EQ(loaded.Errors[0], "Config/BuildingData: entry 2 (Id 1): Id is already in the catalogue; the load stops here");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, loaded.Errors[0]));
    // The first entry with the id is kept; the duplicate named "b" does not replace it.
    EXPECT_EQ(Game::BuildingDataDic[1].Name, "a");
    EXPECT_FALSE(Game::BuildingDataDic.Contains(3));

    // A second load adds without clearing, so its first entry already collides.
    auto again = Game::LoadBuildingData(R"([{"Id":9},{"Id":10}])");
    EXPECT_EQ(again.Added, 2u);
    // Id 9 is present from the load just before, so this one fails at its entry 0 and adds
    // nothing.
    auto twice = Game::LoadBuildingData(R"([{"Id":9}])");
    EXPECT_EQ(twice.Added, 0u);
    // Ids 1 and 2 from the first load plus 9 and 10 from the second; the two refused entries
    // changed nothing.
    EXPECT_EQ(Game::BuildingDataDic.Count(), 4u);
}

// A catalogue text that must be refused, and the start of its first error. Only the start is
// compared, so the syntax error row can stop before the byte number and the parser's own wording.
struct BadCatalogue {
    const char* text;
    const char* message;
};

// Messages locate the fault as source, entry index, Id once it could be read, then a dotted member
// path such as Data.BulletData.Track. A tag must match in full: "Core.LauncherData" without ",
// GameScripts" is refused. Where a tag may stand matters too: a launcher tag is valid for Data but
// not for Track, and BulletData takes no tag at all.
const BadCatalogue kBad[] = {
    {R"([{"Id":1},)", "Config/BuildingData: JSON syntax error at byte "},
    {R"({"Id":1})", "Config/BuildingData: root: expected an array of entries, got an object"},
    {R"([{"Id":1}, 7])", "Config/BuildingData: entry 1: expected an object, got an integer"},
    {R"([{"Id":"1"}])", "Config/BuildingData: entry 0: Id: expected an integer, got a string"},
    {R"([{"Id":6,"Cost":1.5}])", "Config/BuildingData: entry 0 (Id 6): Cost: expected an integer, got a fractional number"},
    {R"([{"Id":6,"Rotable":"yes"}])", "Config/BuildingData: entry 0 (Id 6): Rotable: expected true or false, got a string"},
    {R"([{"Id":6,"Data":{"$type":"System.IO.FileInfo, mscorlib","FileName":"x"}}])",
        "Config/BuildingData: entry 0 (Id 6): Data: type \"System.IO.FileInfo, mscorlib\" is not allowed"},
    {R"([{"Id":6,"Data":{"$type":"Core.LauncherData"}}])",
        "Config/BuildingData: entry 0 (Id 6): Data: type \"Core.LauncherData\" is not allowed"},
    {R"([{"Id":6,"Data":{"Cooldown":1}}])", "Config/BuildingData: entry 0 (Id 6): Data: the object has no \"$type\" tag"},
    {R"([{"Id":6,"Data":{"$type":5}}])", "Config/BuildingData: entry 0 (Id 6): Data.$type: expected a string, got an integer"},
    {R"([{"Id":6,"Data":12}])",
        "Config/BuildingData: entry 0 (Id 6): Data: expected an object with a \"$type\" tag or a string, got an integer"},
    {R"([{"Id":6,"Data":{"$type":"Core.LauncherData, GameScripts","BulletData":{"Track":{"$type":"Core.LauncherData, GameScripts"}}}}])",
        "Config/BuildingData: entry 0 (Id 6): Data.BulletData.Track: type \"Core.LauncherData, GameScripts\" is not a track "
        "kind"},
    {R"([{"Id":6,"Data":{"$type":"Core.LauncherData, GameScripts","BulletData":{"$type":"Core.BulletData, GameScripts"}}}])",
        "Config/BuildingData: entry 0 (Id 6): Data.BulletData.$type: a tag is not allowed here"},
    {R"([{"Id":6,"Data":{"$type":"Core.LauncherData, GameScripts","FireMode":4}}])",
        "Config/BuildingData: entry 0 (Id 6): Data.FireMode: 4 outside 0..3"},
    {R"([{"Id":6,"Data":{"$type":"Core.ValueModifierData, GameScripts","Scale":[1,2]}}])",
        "Config/BuildingData: entry 0 (Id 6): Data.Scale: expected an object with \"x\" and \"y\", got an array"},
    {R"([{"Id":6,"Data":{"$type":"Core.ValueModifierData, GameScripts","Track":"Core.CircleTrack, GameScripts"}}])",
        "Config/BuildingData: entry 0 (Id 6): Data.Track: expected an object with a \"$type\" tag, got a string"},
};

TEST_F(Catalogue, BadTextRegistersNothingAndNamesEntryAndMember)
{
    for (const BadCatalogue& bad : kBad) {
        SCOPED_TRACE(bad.text);
        // A fresh capture for each row keeps the error count below from including the rows before
        // it.
        engine::LogCapture log;
        auto loaded = Game::LoadBuildingData(bad.text);
        EXPECT_FALSE(loaded.Ok());
        EXPECT_EQ(loaded.Added, 0u);
        // The dictionary is not cleared between rows, so an entry that slipped in from one row
        // would also fail the rows after it.
        EXPECT_EQ(Game::BuildingDataDic.Count(), 0u);
        ASSERT_FALSE(loaded.Errors.empty());
        // rfind with position 0 can match only at the start of the string, so this means "begins
        // with". Streaming the actual message shows the difference on failure.
        EXPECT_EQ(loaded.Errors[0].rfind(bad.message, 0), 0u) << loaded.Errors[0];
        // Each error is logged once, neither dropped nor repeated.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), loaded.Errors.size());
    }
    // With a good entry before the bad one nothing is registered either.
    auto loaded = Game::LoadBuildingData(R"([{"Id":1},{"Id":2,"Data":{"$type":"Core.Evil, GameScripts"}}])", "BuildingData.json");
    // Entry 0 is valid, yet it is not registered: the whole text has to read without error before
    // the first entry goes into the dictionary. The second argument replaces "Config/BuildingData"
    // at the start of the messages.
    EXPECT_EQ(loaded.Added, 0u);
    EXPECT_EQ(loaded.Errors[0], "BuildingData.json: entry 1 (Id 2): Data: type \"Core.Evil, GameScripts\" is not allowed");
    EXPECT_FALSE(Game::BuildingDataDic.Contains(1));
}

// A track tag is acceptable to the reader as Data even though ClassType says launcher: the two are
// not checked against each other here. The mismatch shows only when code asks for the data it
// wants and gets null.
TEST_F(Catalogue, TrackKindsAreAllowedAsDataAndReportedByTheirUser)
{
    auto read =
        BuildingDataReader::Read(R"([{"Id":6,"ClassType":"Core.Launcher","Data":{"$type":"Core.OvalTrack, GameScripts"}}])", "c");
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.Entries[0]->AsLauncherData(), nullptr);
    EXPECT_EQ(read.Entries[0]->AsString(), nullptr);
}

// Called without text, LoadBuildingData reads the shipped catalogue. Ids 1 and 2 must stay the
// heart and the wall, and each id in CreatorBuildingList needs an entry, so this fails if the list
// and the file drift apart.
TEST_F(Catalogue, ShippedCatalogueHoldsTheHeartAndTheWall)
{
    auto loaded = Game::LoadBuildingData();
    ASSERT_TRUE(loaded.Ok()) << loaded.Errors[0];
    EXPECT_EQ(Game::BuildingDataDic[1].ClassType, "Core.Heart");
    EXPECT_FALSE(Game::BuildingDataDic[1].Uncrossable);
    EXPECT_EQ(Game::BuildingDataDic[2].ClassType, "Core.Wall");
    EXPECT_TRUE(Game::BuildingDataDic[2].Uncrossable);
    for (int id : Game::CreatorBuildingList) EXPECT_TRUE(Game::BuildingDataDic.Contains(id));
}

TEST_F(Catalogue, MissingCatalogueFileIsAnError)
{
    auto& store = engine::ResourceStore::Shared();
    auto saved = store.Root();
    store.SetRoot("/nonexistent/refract/Resources");
    engine::LogCapture log;
    auto loaded = Game::LoadBuildingData();
    // The root is shared with the other tests, so it is put back right after the load and before
    // the checks. ShippedCatalogueHoldsTheHeartAndTheWall, for one, needs the real folder.
    store.SetRoot(saved);
    EXPECT_FALSE(loaded.Ok());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(Game::BuildingDataDic.Count(), 0u);
}

// The constructors take short names and add the folders themselves: "Building/Wall" becomes
// "Prefab/Building/Wall" and "wall" becomes "Sprite/wall". The sprite name also serves as the
// entry's Name.
TEST(BuildingData, AuthoringConstructors)
{
    Core::BuildingData plain("Building/Wall", "wall", 5, "Core.Wall");
    EXPECT_EQ(plain.Name, "wall");
    EXPECT_EQ(plain.PrefabPath, "Prefab/Building/Wall");
    EXPECT_EQ(plain.SpritePath, "Sprite/wall");
    EXPECT_EQ(plain.FramePath, "");
    EXPECT_EQ(plain.Cost, 5);
    EXPECT_EQ(plain.ClassType, "Core.Wall");

    // Launchers take both sprite and frame from "Sprite/Bullet/", and the frame name is an
    // argument.
    auto launcher = Core::BuildingData::CreateLauncher(
        "Launcher", "gun", "frame", 100, "Core.Launcher", std::make_shared<Core::LauncherData>());
    EXPECT_EQ(launcher.PrefabPath, "Prefab/Launcher");
    EXPECT_EQ(launcher.SpritePath, "Sprite/Bullet/gun");
    EXPECT_EQ(launcher.FramePath, "Sprite/Bullet/frame");
    EXPECT_EQ(launcher.Name, "gun");
    EXPECT_NE(launcher.AsLauncherData(), nullptr);

    // Modifiers share one fixed frame, so there is no frame argument. Data may be a plain string
    // here, just as in the file.
    auto modifier = Core::BuildingData::CreateModifier("Modifier", "speed", 50, "Core.DivideModifier", std::string("2"));
    EXPECT_EQ(modifier.SpritePath, "Sprite/Modifier/speed");
    EXPECT_EQ(modifier.FramePath, "Sprite/Modifier/frame_modifier");
    EXPECT_EQ(*modifier.AsString(), "2");
    // None of them sets the id, the rotations or the flags.
    EXPECT_EQ(modifier.Id, 0);
    EXPECT_EQ(modifier.SpriteRotation, 0.0f);
    EXPECT_FALSE(modifier.Rotable);
    EXPECT_FALSE(modifier.Uncrossable);
}

TEST(ConstantLayer, NumbersComeFromTheNamedLayers)
{
    // Init has to run first, since the ids and the mask are compared with the layer table right
    // after it.
    Constant::Layer::Init();
    EXPECT_EQ(Constant::Layer::BulletId, engine::Layers::NameToLayer("Bullet"));
    EXPECT_EQ(Constant::Layer::EnemyId, engine::Layers::NameToLayer("Enemy"));
    EXPECT_EQ(Constant::Layer::WallId, engine::Layers::NameToLayer("Wall"));
    // The mask has the single bit of the layer's number set: a layer numbered 3 would give 8.
    EXPECT_EQ(Constant::Layer::WallMask, 1u << Constant::Layer::WallId);
    EXPECT_EQ(Game::BulletDic.at(5), "Prefab/Bullet/Cross");
}

} // namespace
