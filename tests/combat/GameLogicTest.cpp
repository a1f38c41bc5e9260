/*
 * Checks the rules of a run: building and demolishing, mana, hit points, game over, waves, loading
 * and restarting. Most tests enter a small text level, call GameLogic directly and read its state
 * back. Effects that travel as events, such as kills and arrivals, show up only after the event
 * queue is dispatched, so those tests update the queue or step a frame before they check. Pictures
 * with 'S' start wave 1 on entry, and those without it stay at wave 0.
 */
#include "CombatFixture.h"

#include "Core/Building/Building.h"
#include "Core/Building/Launcher.h"
#include "engine/core/Log.h"

#include <limits>

using combat::CombatWorld;

namespace {
using GameController = CombatWorld;

// Catalogue ids of the shipped catalogue used here: a launcher (crossable) and the wall.
constexpr int LauncherId = 3;
constexpr int WallId = 2;

// Counts calls of the game-over event. It is a global because the handler is a plain function, and
// it outlives a test, so a test resets it before subscribing.
int g_GameOvers = 0;
void CountGameOver() { ++g_GameOvers; }
} // namespace

TEST_F(GameController, BuildingCostsManaAndNeedsEnoughOfIt)
{
    // The cost comes from the loaded catalogue, so the rows hold whatever the launcher's price is.
    const int cost = Constant::Game::BuildingDataDic[LauncherId].Cost;
    struct Row {
        int mana;
        bool built;
        int manaAfter;
    };
    // Exactly the cost is enough and leaves 0; one less is refused and keeps all the mana; five
    // more leaves 5. Each row enters the level anew, which frees the tile and sets the mana.
    for (Row row : {Row{cost, true, 0}, Row{cost - 1, false, cost - 1}, Row{cost + 5, true, 5}}) {
        ASSERT_TRUE(Enter({"...", "Srd"}, row.mana));
        EXPECT_EQ(GameLogic::Build(Tile(1, 1), LauncherId, Core::Direction::Up), row.built) << row.mana;
        EXPECT_EQ(GameLogic::Mana(), row.manaAfter);
        EXPECT_EQ(GameLogic::BuildingAt(*Tile(1, 1)) != nullptr, row.built);
    }
}

TEST_F(GameController, OnlyEmptyFreeGroundCanBeBuiltOnAndARefusalSaysWhy)
{
    using R = Core::ActionRefusal;
    // With 10000 mana a lack of it cannot hide the reason under test. Row 0 is the lower line of
    // the picture, so the spawn point is (0, 0) and the wall (3, 0).
    ASSERT_TRUE(Enter({"....", "Srd#"}, 10000));
    ASSERT_TRUE(GameLogic::Build(Tile(0, 1), LauncherId, Core::Direction::Up));
    const int mana = GameLogic::Mana();
    struct Row {
        Core::Tile* tile;
        std::int32_t id;
        R why;
        const char* what;
    };
    // A building that came with the level gives LevelBuilding, while one built during play gives
    // TileTaken, although both tiles are occupied. The launcher placed above at (0, 1) serves the
    // second case.
    for (Row row : {Row{Tile(0, 0), LauncherId, R::NotGround, "spawn point"}, Row{Tile(1, 0), LauncherId, R::NotGround, "road"},
             Row{Tile(2, 0), LauncherId, R::NotGround, "destination"}, Row{Tile(3, 0), LauncherId, R::LevelBuilding, "wall"},
             Row{Tile(0, 1), LauncherId, R::TileTaken, "occupied"}, Row{nullptr, LauncherId, R::NoTile, "beside the grid"},
             Row{Tile(1, 1), 9999, R::UnknownBuilding, "not in the catalogue"}}) {
        EXPECT_EQ(GameLogic::BuildRefusal(row.tile, row.id), row.why) << row.what;
        // Build must agree with BuildRefusal on each row, and the check after the loop shows that
        // no refusal cost mana.
        EXPECT_FALSE(GameLogic::Build(row.tile, row.id, Core::Direction::Up)) << row.what;
    }
    EXPECT_EQ(GameLogic::Mana(), mana);
    EXPECT_EQ(GameLogic::BuildRefusal(Tile(1, 1), LauncherId), R::None);
    // The amount is negative here: mana + (cost - 1 - mana) leaves cost - 1, one short. The tile
    // was accepted just before, so mana is the only thing that changed.
    GameLogic::AddMana(Constant::Game::BuildingDataDic[LauncherId].Cost - 1 - mana);
    EXPECT_EQ(GameLogic::BuildRefusal(Tile(1, 1), LauncherId), R::NotEnoughMana);
}

TEST_F(GameController, AnUnknownBuildingIdIsRefusedWithAMessage)
{
    ASSERT_TRUE(Enter({"...", "Srd"}));
    engine::LogCapture log;
    EXPECT_FALSE(GameLogic::Build(Tile(0, 1), 9999, Core::Direction::Up));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "9999"));
}

TEST_F(GameController, PlacedBuildingsGetTheirTileFacingAndEntry)
{
    ASSERT_TRUE(Enter({"...", "Srd"}));
    ASSERT_TRUE(GameLogic::Build(Tile(2, 1), LauncherId, Core::Direction::Left));
    Core::Building* building = GameLogic::BuildingAt(*Tile(2, 1));
    ASSERT_NE(dynamic_cast<Core::Launcher*>(building), nullptr);
    EXPECT_EQ(building->Tile, Tile(2, 1));
    EXPECT_EQ(building->Direction, Core::Direction::Left);
    EXPECT_TRUE(building->Destroyable);
    EXPECT_EQ(building->BuildingData->Id, LauncherId);
    EXPECT_EQ(building->GetTransform().Position(), (engine::Vec3{2, 1, 0}));
    // Angles count counterclockwise from Right at 0 degrees, so Up is 90 and Left is 180.
    EXPECT_FLOAT_EQ(building->GetTransform().Rotation(), 180.0f);
}

TEST_F(GameController, DemolishingReturnsNoManaAndRespectsTheLevelsFlag)
{
    // A level wall that may be demolished, and one that may not.
    GameLogic::MapJson = R"({"Height":2,"Width":3,"InitialMana":500,"Tiles":[
        {"X":0,"Y":0,"ContentType":1},{"X":1,"Y":0,"ContentType":3},{"X":2,"Y":0,"ContentType":2},
        {"X":0,"Y":1,"BuildingId":2,"BuildingDestroyable":true},{"X":1,"Y":1,"BuildingId":2}]})";
    // The level is written as JSON because LevelJson has no character for a demolishable wall. The
    // wall at (1, 1) leaves the flag out, which counts as not destroyable.
    ASSERT_TRUE(GameEntry::OnEnterGame());
    EXPECT_EQ(GameLogic::DestroyRefusal(Tile(1, 1)), Core::ActionRefusal::LevelBuilding);
    EXPECT_FALSE(GameLogic::DestroyBuilding(Tile(1, 1)));
    EXPECT_NE(GameLogic::BuildingAt(*Tile(1, 1)), nullptr);
    EXPECT_TRUE(GameLogic::DestroyBuilding(Tile(0, 1)));
    EXPECT_EQ(GameLogic::BuildingAt(*Tile(0, 1)), nullptr);
    // (2, 1) is not listed in the JSON and so is plain ground. What is built there during play can
    // be demolished without any flag from the level.
    ASSERT_TRUE(GameLogic::Build(Tile(2, 1), LauncherId, Core::Direction::Up));
    int mana = GameLogic::Mana();
    EXPECT_TRUE(GameLogic::DestroyBuilding(Tile(2, 1)));
    EXPECT_EQ(GameLogic::Mana(), mana);
    EXPECT_EQ(GameLogic::DestroyRefusal(Tile(2, 1)), Core::ActionRefusal::NothingToDemolish);
    EXPECT_FALSE(GameLogic::DestroyBuilding(Tile(2, 1))) << "nothing left to demolish";
    EXPECT_EQ(GameLogic::DestroyRefusal(nullptr), Core::ActionRefusal::NoTile);
    EXPECT_FALSE(GameLogic::DestroyBuilding(nullptr));
}

TEST_F(GameController, OnlyUncrossableBuildingsChangeThePath)
{
    // S at the left, D at the right, ground between: the path runs along row 0.
    ASSERT_TRUE(Enter({"....", "S..d"}));
    // Tiles are numbered row by row from the bottom, y * width + x. With width 4, index 1 is (1,
    // 0), straight ahead, and index 4 is (0, 1), the detour upwards.
    auto pathFrom = [] { return GameLogic::PathFind()->NextTileIndex(0, 0); };
    ASSERT_EQ(pathFrom(), 1);
    ASSERT_TRUE(GameLogic::Build(Tile(1, 0), LauncherId, Core::Direction::Up));
    EXPECT_EQ(pathFrom(), 1) << "a launcher is crossable";
    // The launcher has to go before the wall is tried, since an occupied tile would refuse it.
    ASSERT_TRUE(GameLogic::DestroyBuilding(Tile(1, 0)));
    // A wall is uncrossable: building one re-routes over row 1, demolishing it restores row 0.
    const Core::BuildingData& wall = Constant::Game::BuildingDataDic[WallId];
    ASSERT_TRUE(wall.Uncrossable);
    // Demolishing gave nothing back, so the wall's price is added to make sure the next build can
    // be paid.
    GameLogic::AddMana(wall.Cost);
    ASSERT_TRUE(GameLogic::Build(Tile(1, 0), WallId, Core::Direction::None));
    EXPECT_EQ(pathFrom(), 4);
    ASSERT_TRUE(GameLogic::DestroyBuilding(Tile(1, 0)));
    EXPECT_EQ(pathFrom(), 1);
}

TEST_F(GameController, HitPointsAndGameOver)
{
    ASSERT_TRUE(Enter({"Srd"}));
    g_GameOvers = 0;
    GameLogic::OnGameOver().Subscribe(engine::Delegate<void()>::Bind<&CountGameOver>());
    // From 10 hit points, -9 leaves 1 and the next -1 reaches 0, which fires the event. Later
    // changes still count, 0 - 3 + 10 = 7, but the flag stays set and the event does not fire
    // again.
    GameLogic::AddHp(-9);
    EXPECT_EQ(g_GameOvers, 0);
    GameLogic::AddHp(-1);
    EXPECT_EQ(g_GameOvers, 1);
    EXPECT_TRUE(GameLogic::State().GameOver);
    GameLogic::AddHp(-3);
    EXPECT_EQ(GameLogic::Hp(), -3);
    GameLogic::AddHp(10);
    EXPECT_EQ(GameLogic::Hp(), 7);
    EXPECT_TRUE(GameLogic::State().GameOver);
    EXPECT_EQ(g_GameOvers, 1);
    EXPECT_TRUE(GameLogic::IsInGame()) << "the run goes on after game over";
    GameLogic::OnGameOver().Unsubscribe(engine::Delegate<void()>::Bind<&CountGameOver>());
}

// Script and debug-panel amounts stop at the 32-bit limits instead of wrapping.
TEST_F(GameController, ManaAndHitPointsSaturateAtThe32BitLimits)
{
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    struct Step {
        void (*Add)(std::int32_t);
        std::int32_t (*Read)();
        std::int32_t Amount;
        std::int32_t Expected;
    };
    ASSERT_TRUE(Enter({"Srd"}));
    // Each step starts from the result of the one before, so their order matters. Mana begins at
    // 1000 and stops at Max; Max + Min is -1 without any clamping; -1 + Min would pass the lower
    // limit and stops at Min. Hit points begin at 10 and go the same way.
    const Step steps[] = {
        {&GameLogic::AddMana, &GameLogic::Mana, Max, Max},
        {&GameLogic::AddMana, &GameLogic::Mana, Max, Max},
        {&GameLogic::AddMana, &GameLogic::Mana, Min, -1},
        {&GameLogic::AddMana, &GameLogic::Mana, Min, Min},
        {&GameLogic::AddMana, &GameLogic::Mana, -1, Min},
        {&GameLogic::AddHp, &GameLogic::Hp, Max, Max},
        {&GameLogic::AddHp, &GameLogic::Hp, 1, Max},
        {&GameLogic::AddHp, &GameLogic::Hp, Min, -1},
        {&GameLogic::AddHp, &GameLogic::Hp, Min, Min},
    };
    for (const Step& step : steps) {
        step.Add(step.Amount);
        EXPECT_EQ(step.Read(), step.Expected) << step.Amount;
    }
}

TEST_F(GameController, KillsAddManaAndArrivalsCostHitPoints)
{
    ASSERT_TRUE(Enter({"Srd"}, 50));
    GameEntry::Event().Fire(nullptr, EnemyDeadEventArgs::Create(engine::Vec3{1, 0, 0}, 12));
    GameEntry::Event().Fire(nullptr, EnemyDeadEventArgs::Create(true));
    GameEntry::Event().Fire(nullptr, DamageEventArgs::Create(5, engine::Vec3{}));
    // Fire only queues, so nothing has changed before this call. The kill then brings 50 + 12 = 62
    // mana, the arrival takes one hit point and no mana, and the damage event changes neither.
    GameEntry::Event().Update();
    EXPECT_EQ(GameLogic::Mana(), 62);
    EXPECT_EQ(GameLogic::State().KilledEnemy, 1);
    EXPECT_EQ(GameLogic::Hp(), GameLogic::InitialHp - 1);
}

TEST_F(GameController, TheNextWaveStartsWhenTheLastEnemyOfAReleasedWaveDies)
{
    ASSERT_TRUE(Enter({"Srrrrrrrrrrrrrrrrrrrrrrrrrrrrrrd"}));
    Core::WaveSpawner* spawner = GameLogic::WaveSpawner();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(GameLogic::State().Wave, 1);
    // Kill every enemy the moment it appears: while the wave is still being released no
    // death may start the next one.
    while (spawner->Spawning) {
        // Spawning can turn false during these steps. The checks below then leave the wave's last
        // enemy alive for the second half of the test, and the loop ends.
        Steps(5);
        std::vector<Core::Enemy*> enemies;
        scene.FindObjectsOfType<Core::Enemy>(enemies);
        for (Core::Enemy* e : enemies)
            if (!e->Hided() && spawner->Spawning) e->AddHp(-1000);
        if (spawner->Spawning) {
            Steps(1);
            EXPECT_EQ(GameLogic::State().Wave, 1);
        }
    }
    // Lets deaths that are still queued be counted, so that just the last enemy of the wave
    // remains.
    Steps(1);
    // The wave's last enemy is alive: nothing starts until it dies.
    ASSERT_EQ(ActiveEnemies(), 1);
    EXPECT_EQ(GameLogic::State().Wave, 1);
    std::vector<Core::Enemy*> enemies;
    scene.FindObjectsOfType<Core::Enemy>(enemies);
    for (Core::Enemy* e : enemies)
        if (!e->Hided()) e->AddHp(-1000);
    EXPECT_EQ(GameLogic::State().Wave, 1) << "the death is counted at the next frame";
    Steps(1);
    EXPECT_EQ(GameLogic::State().Wave, 2);
    EXPECT_EQ(spawner->Wave, 2);
    EXPECT_TRUE(spawner->Spawning);
    // Four kills during the release and the last one after it make the five enemies of wave 1.
    EXPECT_EQ(GameLogic::State().KilledEnemy, 5);
}

TEST_F(GameController, ALastArrivalAtTheHeartAlsoStartsTheNextWave)
{
    ASSERT_TRUE(Enter({"SD"}));
    // Five enemies walk one tile each into the heart.
    for (int i = 0; i < 600 && GameLogic::State().Wave < 2; ++i) Steps(1);
    EXPECT_EQ(GameLogic::State().Wave, 2);
    EXPECT_EQ(GameLogic::Hp(), GameLogic::InitialHp - 5);
    EXPECT_EQ(GameLogic::State().KilledEnemy, 0);
}

TEST_F(GameController, ABrokenLevelIsRefusedAndTheRunningLevelStays)
{
    ASSERT_TRUE(Enter({"Srd"}, 321));
    Core::Tilemap* before = GameLogic::Tilemap();
    engine::LogCapture log;
    GameLogic::MapJson = R"({"Height":2,"Width":3,"Tiles":[{"X":7,"Y":0}]})";
    GameLogic::MapName = "broken.json";
    // Load checks the level before it replaces anything. X 7 does not fit a width of 3, so the
    // tile map pointer, the mana and the running state must stay as they were.
    GameLogic::LoadResult result = GameLogic::Load();
    EXPECT_FALSE(result.Ok());
    ASSERT_FALSE(result.Problems.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "broken.json: Tiles[0]: X 7 outside 0..2"));
    EXPECT_EQ(GameLogic::Tilemap(), before);
    EXPECT_EQ(GameEntry::Tilemap(), before);
    EXPECT_EQ(GameLogic::Mana(), 321);
    EXPECT_TRUE(GameLogic::IsInGame());
    // The entry refuses it before tearing the level down.
    EXPECT_FALSE(GameEntry::OnEnterGame());
    EXPECT_TRUE(GameLogic::IsInGame());
    EXPECT_EQ(GameLogic::Tilemap(), before);
}

TEST_F(GameController, ALevelWithoutSpawnPointRunsWithoutWaves)
{
    ASSERT_TRUE(Enter({"..rD"}));
    EXPECT_EQ(GameLogic::WaveSpawner(), nullptr);
    EXPECT_TRUE(GameLogic::IsInGame());
    // 400 steps of 0.02 s make 8 s; the tolerance below covers the rounding of the summed steps.
    Steps(400);
    EXPECT_EQ(GameLogic::State().Wave, 0);
    EXPECT_EQ(ActiveEnemies(), 0);
    EXPECT_NEAR(GameLogic::State().UsedTime, 8.0f, 0.01f);
    // A death from elsewhere is still counted and starts nothing.
    GameEntry::Event().Fire(nullptr, EnemyDeadEventArgs::Create(engine::Vec3{}, 3));
    Steps(1);
    EXPECT_EQ(GameLogic::State().KilledEnemy, 1);
    EXPECT_EQ(GameLogic::State().Wave, 0);
}

TEST_F(GameController, ARestartBeginsAFreshRun)
{
    ASSERT_TRUE(Enter({"Srd"}, 100));
    // Six seconds of play, lost hit points and extra mana make the old run differ from a fresh
    // one, so values carried over would show.
    Steps(300);
    GameLogic::AddHp(-4);
    GameLogic::AddMana(77);
    ASSERT_TRUE(Enter({"Srrd"}, 40));
    EXPECT_EQ(GameLogic::State().Wave, 1);
    EXPECT_EQ(GameLogic::State().KilledEnemy, 0);
    EXPECT_EQ(GameLogic::State().UsedTime, 0.0f);
    EXPECT_FALSE(GameLogic::State().GameOver);
    EXPECT_EQ(GameLogic::Hp(), 10);
    EXPECT_EQ(GameLogic::Mana(), 40);
    EXPECT_EQ(ActiveEnemies(), 0) << "the old level's enemies went back to their pool";
}

TEST_F(GameController, PausedGameTimeDoesNotAdvanceTheRun)
{
    ASSERT_TRUE(Enter({"Srd"}));
    scene.GetTime().SetTimeScale(0.0f);
    // These frames add up to 10 s of real time, but a time scale of 0 turns each into no game
    // time.
    for (int i = 0; i < 100; ++i) scene.Frame(0.1f);
    EXPECT_EQ(GameLogic::State().UsedTime, 0.0f);
    scene.GetTime().SetTimeScale(1.0f);
}
