// The balance tool's pieces: the planner's choices on a small grid and the ranking of
// strategies. The tool itself runs on the shipped levels in balance_refract_short.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Core/Building/BuildingData.h"
#include "Core/Building/BuildingDataDictionary.h"
#include "Core/Extension.h"
#include "Core/PathFind.h"
#include "Core/Tilemap.h"
#include "Play/BalancePlanner.h"
#include "Play/BalanceRun.h"
#include "Play/BalanceStrategy.h"
#include "Play/BalanceTable.h"

namespace {

std::shared_ptr<Core::BuildingData> Entry(
    std::int32_t id, const std::string& name, std::int32_t cost, const char* type, Core::BuildingDataValue data)
{
    auto entry = std::make_shared<Core::BuildingData>();
    entry->Id = id;
    entry->Name = name + std::to_string(id);
    entry->Cost = cost;
    entry->ClassType = type;
    entry->Data = std::move(data);
    return entry;
}

std::shared_ptr<Core::BuildingData> Launcher(std::int32_t id, std::int32_t cost, float speed, float cooldown = 1.0f)
{
    auto data = std::make_shared<Core::LauncherData>();
    data->Cooldown = cooldown;
    data->BulletId = 1;
    data->BulletData.Speed = {speed, 0.0f};
    data->BulletData.Damage = 5;
    data->BulletData.ActiveTime = 2.0f;
    auto entry = Entry(id, "L", cost, "Core.Launcher", data);
    entry->Rotable = true;
    return entry;
}

std::shared_ptr<Core::BuildingData> DamageModifier(std::int32_t id, std::int32_t cost)
{
    auto data = std::make_shared<Core::ValueModifierData>();
    data->Damage = 5;
    return Entry(id, "M", cost, "Core.ValueModifier", data);
}

// A 9 x 5 field with the route along the middle row, from (0, 2) to the heart at (8, 2).
struct Field {
    Core::Tilemap Map{5, 9};
    PathFind Paths;
    Core::BuildingDataDictionary Catalogue;
    Field()
    {
        Map.SetTileContent(0, 2, Core::TileContentType::SpawnPoint);
        for (int x = 1; x < 8; ++x) Map.SetTileContent(x, 2, Core::TileContentType::Road);
        Map.SetTileContent(8, 2, Core::TileContentType::Destination);
        Paths.SetTilemap(Map);
        Paths.Find();
        Catalogue.Add(Launcher(3, 100, 5.0f));
        // Too slow for its bullets to leave the tile it stands on: it can never hit.
        Catalogue.Add(Launcher(4, 50, 0.1f));
        // The cheapest, of shorter reach: what leaning on another launcher opens with.
        Catalogue.Add(Launcher(5, 40, 2.5f));
    }
};

} // namespace

TEST(BalancePlanner, PlansWhatEachStrategyWouldBuild)
{
    Field f;
    BalancePlanner nothing({"nothing", BalanceStrategy::Kind::Nothing, -1}, f.Map, f.Paths, f.Catalogue);
    EXPECT_FALSE(nothing.Next(10000));
    EXPECT_EQ(nothing.Route().size(), 9u);

    BalancePlanner greedy({"greedy", BalanceStrategy::Kind::Greedy, -1}, f.Map, f.Paths, f.Catalogue);
    auto cheap = greedy.Next(99);
    ASSERT_TRUE(cheap);
    EXPECT_EQ(cheap->BuildingId, 5) << "the useless launcher is never bought";
    auto first = greedy.Next(100);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->BuildingId, 3);
    EXPECT_NE(first->Y, 2) << "not on the road";
    EXPECT_GT(first->Value, 0.0);
    // Its bullets fly towards the road.
    const float towards = first->Y < 2 ? 1.0f : -1.0f;
    EXPECT_GT(Core::Extension::ToVector3(first->Facing).y * towards, 0.0f);

    greedy.Done(*first, true);
    auto second = greedy.Next(100);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->X == first->X && second->Y == first->Y) << "a tile holds one building";

    // Leaning on a launcher that cannot hit: the cheapest one opens the level a few times, and
    // then nothing more is built.
    BalancePlanner useless({"lean:l4", BalanceStrategy::Kind::LeanOn, 4}, f.Map, f.Paths, f.Catalogue);
    int openers = 0;
    while (auto next = useless.Next(10000)) {
        ASSERT_EQ(next->BuildingId, 5);
        useless.Done(*next, true);
        ASSERT_LT(++openers, 10) << "the openers never stop";
    }
    EXPECT_EQ(openers, 3);

    // Leaning on a launcher: the cheapest opens while it cannot be paid, then it comes first.
    BalancePlanner lean({"lean:l3", BalanceStrategy::Kind::LeanOn, 3}, f.Map, f.Paths, f.Catalogue);
    auto opener = lean.Next(60);
    ASSERT_TRUE(opener);
    EXPECT_EQ(opener->BuildingId, 5);
    lean.Done(*opener, true);
    auto own = lean.Next(10000);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->BuildingId, 3);
}

TEST(BalancePlanner, LeaningOnAModifierPutsItInFrontOfALauncherOnceItCanBePaid)
{
    Field f;
    f.Catalogue.Add(DamageModifier(6, 70));
    BalancePlanner lean({"lean:m6", BalanceStrategy::Kind::LeanOn, 6}, f.Map, f.Paths, f.Catalogue);
    // A launcher two rows below the road, facing it: the row between is its front.
    const BalancePlanner::Placement launcher{4, 0, 3, Core::Direction::Up, 100, 1.0};
    const double alone = lean.LauncherValue(*f.Catalogue.Find(3), 4, 0, Core::Direction::Up);
    lean.Done(launcher, true);
    auto next = lean.Next(69);
    EXPECT_FALSE(next && next->BuildingId == 6) << "not before it can be paid";
    next = lean.Next(70);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->BuildingId, 6);
    EXPECT_EQ(next->X, 4);
    EXPECT_EQ(next->Y, 1);
    lean.Done(*next, true);
    EXPECT_GT(lean.LauncherValue(*f.Catalogue.Find(3), 4, 0, Core::Direction::Up), alone)
        << "its bullets pass the modifier on the way to the road";
}

TEST(BalancePlanner, LeaningOnAModifierBuysAGainlessOneOnlyWithManaToSpareBeyondTheNextPurchase)
{
    Field f;
    // Changes nothing in a bullet: the estimate sees no gain in it anywhere.
    f.Catalogue.Add(Entry(6, "M", 30, "Core.ValueModifier", std::make_shared<Core::ValueModifierData>()));
    BalancePlanner lean({"lean:m6", BalanceStrategy::Kind::LeanOn, 6}, f.Map, f.Paths, f.Catalogue);
    lean.Done({4, 0, 3, Core::Direction::Up, 100, 1.0}, true);
    // Enough for it, not for it and a launcher: the mana is kept for the launcher.
    auto next = lean.Next(40);
    EXPECT_FALSE(next && next->BuildingId == 6);
    next = lean.Next(10000);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->BuildingId, 6) << "it still goes in front of the launcher";
    EXPECT_EQ(next->X, 4);
    EXPECT_EQ(next->Y, 1);
}

TEST(BalancePlanner, LeaningStrategiesTurnPiledUpManaIntoADearLauncherOnceTheGroundIsFull)
{
    Field f;
    f.Catalogue.Add(DamageModifier(6, 70));
    // Ten times the price of launcher 3 and, by the estimate, a quarter of its worth.
    f.Catalogue.Add(Launcher(7, 1000, 5.0f, 4.0f));
    BalancePlanner lean({"lean:m6", BalanceStrategy::Kind::LeanOn, 6}, f.Map, f.Paths, f.Catalogue);
    // Just short of its price and a quarter more: the ground fills and nothing dear is bought.
    int placed = 0;
    while (auto next = lean.Next(1249)) {
        ASSERT_LT(++placed, 500) << "the planner never stops";
        ASSERT_NE(next->BuildingId, 7);
        lean.Done(*next, true);
    }
    EXPECT_GT(placed, 10);
    auto rich = lean.Next(1250);
    ASSERT_TRUE(rich);
    EXPECT_EQ(rich->BuildingId, 7);
    EXPECT_TRUE(rich->Replace) << "it takes the tile of a placed launcher";
    EXPECT_EQ(rich->Cost, 1000);

    // The plain greedy strategy spends as a new player would: never on a demolition.
    BalancePlanner greedy({"greedy", BalanceStrategy::Kind::Greedy, -1}, f.Map, f.Paths, f.Catalogue);
    while (auto next = greedy.Next(100000)) {
        ASSERT_FALSE(next->Replace);
        greedy.Done(*next, true);
    }
}

TEST(BalanceTable, RanksHeldSeedsThenLaterWavesAndPrintsOneObjectPerLevelAndStrategy)
{
    BalanceTable table;
    auto add = [&](const char* level, const char* strategy, std::uint64_t seed, std::optional<std::int32_t> wave, int kills) {
        BalanceRun::Outcome o;
        o.Level = level;
        o.Strategy = strategy;
        o.Seed = seed;
        o.Wave = wave;
        o.Kills = kills;
        o.Built = {{"Launcher", 2}};
        table.Add(o);
    };
    add("A", "nothing", 1, 2, 0);
    add("A", "nothing", 2, 2, 0);
    add("A", "greedy", 1, 20, 900);
    add("A", "greedy", 2, std::nullopt, 1500);
    add("A", "lean", 1, 30, 1000);
    add("A", "lean", 2, 31, 1100);
    add("B", "greedy", 1, 9, 50);
    add("B", "lean", 1, 9, 60);
    table.Rank();

    ASSERT_NE(table.Best("A"), nullptr);
    EXPECT_EQ(table.Best("A")->Strategy, "greedy") << "a seed that held outranks later falls";
    EXPECT_EQ(table.Best("B")->Strategy, "lean") << "equal waves: more kills";

    const std::string lines = table.ToJsonLines();
    std::size_t count = 0;
    for (std::size_t at = 0, end; (end = lines.find('\n', at)) != std::string::npos; at = end + 1, ++count) {
        const auto j = nlohmann::json::parse(lines.substr(at, end - at));
        for (const char* key : {"level", "strategy", "seeds", "wave", "kills", "manaUnspent"})
            EXPECT_TRUE(j.contains(key)) << key;
        if (j["level"] == "A" && j["strategy"] == "greedy") {
            EXPECT_EQ(j["wave"], nlohmann::json::parse("[20, null]"));
            EXPECT_EQ(j["built"]["Launcher"], 4);
            EXPECT_TRUE(j["best"].get<bool>());
        }
    }
    EXPECT_EQ(count, 5u);

    // A run's outcome survives the trip through its line.
    BalanceRun::Outcome o;
    o.Level = "L";
    o.Strategy = "s";
    o.Seed = 3;
    o.Kills = 7;
    o.ManaSpent = 300;
    o.Built = {{"Heavy Launcher", 1}};
    auto back = BalanceRun::Outcome::FromJson(o.ToJson());
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->Wave);
    EXPECT_EQ(back->Kills, 7);
    EXPECT_EQ(back->Built, o.Built);
    EXPECT_FALSE(BalanceRun::Outcome::FromJson("{\"level\": 1}"));
}
