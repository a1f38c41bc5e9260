/*
 * Checks how an enemy walks its path, loses hit points, dies into its pool and reaches the heart.
 * The walking tests that call FixedUpdate themselves move one enemy by exactly one 0.02 s step per
 * call, while the rest of the scene stands still. Deaths and arrivals are queued as events, so the
 * recorded counts change only after the queue is dispatched, by hand or by a scene frame. The last
 * test plays whole levels through scene frames until three waves have ended.
 */
#include "CombatFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/Log.h"

using combat::CombatWorld;

namespace {
using EnemyWalk = CombatWorld;
using EnemyLife = CombatWorld;

// Returns the whole file as one string. A file that cannot be opened gives an empty string, not an
// error, so the caller asserts that the level is not empty.
std::string ReadLevel(const char* name)
{
    std::ifstream file(std::filesystem::path(REFRACT_TEST_DATA_DIR) / "map" / name);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
} // namespace

TEST_F(EnemyWalk, OneTileTakesPointEightSecondsPlusOneRestingStep)
{
    ASSERT_TRUE(Enter({"rrrrd"}));
    Core::Enemy* enemy = ShowEnemy({0, 0, 0}, 10, 1.25f);
    ASSERT_NE(enemy, nullptr);
    enemy->FixedUpdate(); // at the old target (the origin): re-finds and rests
    EXPECT_EQ(enemy->LastFindPathTarget(), (engine::Vec3{1, 0, 0}));
    EXPECT_EQ(enemy->GetTransform().Position(), (engine::Vec3{0, 0, 0}));
    // At speed 1.25 a step covers 1.25 * 0.02 = 0.025 tiles, so 39 steps reach 0.975 and the
    // fortieth lands on the centre.
    for (int i = 0; i < 39; ++i) enemy->FixedUpdate();
    EXPECT_NEAR(enemy->GetTransform().Position().x, 0.975f, 1e-4f);
    enemy->FixedUpdate(); // 40 steps of 0.02 s: 0.8 s
    EXPECT_NEAR(enemy->GetTransform().Position().x, 1.0f, 1e-4f);
    enemy->FixedUpdate(); // rests at the centre while it re-finds
    EXPECT_NEAR(enemy->GetTransform().Position().x, 1.0f, 1e-4f);
    EXPECT_EQ(enemy->LastFindPathTarget(), (engine::Vec3{2, 0, 0}));
    EXPECT_EQ(enemy->PathDirection(), (engine::Vec3{1, 0, 0}));
    // A tile takes 41 calls: one that rests and picks the next target, then 40 that move. The
    // resting call has just been made.
    for (int i = 0; i < 40; ++i) enemy->FixedUpdate();
    EXPECT_NEAR(enemy->GetTransform().Position().x, 2.0f, 1e-4f);
}

TEST_F(EnemyWalk, WithoutAPathItWalksToItsTileCentreAndWaitsThere)
{
    ASSERT_TRUE(Enter({"....", "...."}));
    Core::Enemy* enemy = ShowEnemy({1.3f, 0.9f, 0}, 10, 1.0f);
    // Without a destination there is no path. The nearest centre, (1, 1), is about 0.32 away, some
    // 16 steps of 0.02; the remaining steps show that the enemy stays there.
    for (int i = 0; i < 100; ++i) enemy->FixedUpdate();
    EXPECT_NEAR(enemy->GetTransform().Position().x, 1.0f, 0.02f);
    EXPECT_NEAR(enemy->GetTransform().Position().y, 1.0f, 0.02f);
    enemy->AddHp(-10);
    EXPECT_TRUE(enemy->Hided());
}

TEST_F(EnemyWalk, OffTheGridItKeepsItsOldTarget)
{
    ASSERT_TRUE(Enter({"rrd"}));
    Core::Enemy* enemy = ShowEnemy({-3.0f, 0, 0}, 10, 1.0f);
    // The grid covers x 0 to 2, so x = -3 lies on no tile and the step has nowhere to search from.
    engine::Vec3 target = enemy->LastFindPathTarget();
    enemy->FixedUpdate();
    EXPECT_EQ(enemy->LastFindPathTarget(), target);
}

TEST_F(EnemyLife, AnOverkillQueuesOneDeathWithPositionAndManaAndLaterHitsDoNothing)
{
    ASSERT_TRUE(Enter({"....."}));
    RecordEvents();
    Core::Enemy* enemy = ShowEnemy({2, 0, 0}, 10, 0.0f, 13);
    enemy->AddHp(-4);
    EXPECT_EQ(enemy->Hp(), 6);
    // 6 - 50 stops at 0. The enemy leaves the pool's active count at once, while its death event
    // waits for Update; the extra hit in between must not queue a second one.
    enemy->AddHp(-50);
    EXPECT_TRUE(enemy->Hided());
    EXPECT_EQ(enemy->Hp(), 0);
    enemy->AddHp(-5);
    EXPECT_EQ(ActiveEnemies(), 0);
    GameEntry::Event().Update();
    EXPECT_EQ(events.Kills, 1);
    EXPECT_EQ(events.KillMana, std::vector<int>{13});
    EXPECT_EQ(events.KillPositions[0], (engine::Vec3{2, 0, 0}));
    EXPECT_FALSE(enemy->GetGameObject().ActiveSelf()); // back in its pool
}

TEST_F(EnemyLife, HealingNeverExceedsFullHitPoints)
{
    ASSERT_TRUE(Enter({"..."}));
    Core::Enemy* enemy = ShowEnemy({1, 0, 0}, 10);
    enemy->AddHp(-3);
    enemy->AddHp(100);
    EXPECT_EQ(enemy->Hp(), 10);
}

TEST_F(EnemyLife, ShowingSetsFullHitPointsScaleAndANewSerialEveryTime)
{
    ASSERT_TRUE(Enter({"..."}));
    Core::Enemy* a = ShowEnemy({1, 0, 0}, 10);
    EXPECT_EQ(a->Hp(), 10);
    EXPECT_EQ(a->GetTransform().LocalScale(), (engine::Vec3{0.5f, 0.5f, 0.0f}));
    int first = a->SerialId();
    Core::Enemy::HideEnemy(*a);
    Core::Enemy* b = ShowEnemy({1, 0, 0}, 10);
    EXPECT_EQ(b, a); // the pooled object comes back...
    EXPECT_EQ(b->SerialId(), first + 1); // ...with a serial never used before
    EXPECT_EQ(Core::Enemy::NextSerialId(), first + 2);
}

TEST_F(EnemyLife, SerialIdsKeepGrowingAcrossLevels)
{
    ASSERT_TRUE(Enter({"..."}));
    int first = ShowEnemy({1, 0, 0}, 10)->SerialId();
    ASSERT_TRUE(Enter({"...."}));
    EXPECT_GT(ShowEnemy({1, 0, 0}, 10)->SerialId(), first);
}

TEST_F(EnemyLife, ArrivingAtTheHeartCostsOneHitPointAndNoMana)
{
    ASSERT_TRUE(Enter({"rrrD"}, 100));
    RecordEvents();
    ShowEnemy({0, 0, 0}, 10, 2.0f);
    // Speed 2 covers a tile in 25 steps, so three tiles need 75 plus the resting steps; 150 leaves
    // room.
    Steps(150);
    EXPECT_EQ(events.Arrivals, 1);
    EXPECT_EQ(events.Kills, 0);
    EXPECT_EQ(GameLogic::Hp(), GameLogic::InitialHp - 1);
    EXPECT_EQ(GameLogic::Mana(), 100);
    EXPECT_EQ(ActiveEnemies(), 0);
}

TEST_F(EnemyWalk, EveryEnemyLeavesPlayAndEveryWaveEndsOnWindingRoads)
{
    // Nothing is built, so every enemy must reach the heart, each within the time the slowest
    // one needs to walk every tile of the grid, and the next wave must follow.
    const struct {
        const char* name;
        std::string level;
    } cases[] = {
        // A road spiralling in to the heart at the centre, open ground between its turns.
        {"spiral", ReadLevel("Map_Spiral.json")},
        // Walls between the turns and road on all four sides of the heart.
        {"ring", combat::LevelJson({
                     "#####################",
                     "#Srrrrrrrrrrrrrrrrrr#",
                     "##################.r#",
                     "#rrrrrrrrrrrrrrrr#.r#",
                     "#r##############r#.r#",
                     "#r#rrrrrrrrrrrr#r#.r#",
                     "#r#r####r#####r#r#.r#",
                     "#r#r##rrDrr###r#r#.r#",
                     "#r#r##r#r#r###r#r#.r#",
                     "#r#r##rrrrr###r#r#.r#",
                     "#r#rrrrrrrrrrrr#r#.r#",
                     "#r##############r#.r#",
                     "#rrrrrrrrrrrrrrrr#rr#",
                     "#####################",
                 })},
        // U-turns without a gap, dead ends beside the road, the heart in a pocket of road.
        {"u-turns", combat::LevelJson({
                        "###################",
                        "#Srrrrrrrrrrrrrrrr#",
                        "#rrrrrrrrrrrrrrrrr#",
                        "#r.r.r.r.r.r.r.r..#",
                        "#rrrrrrrrrrrrrrrrr#",
                        "#................r#",
                        "#.......rDr......r#",
                        "#.......rrr......r#",
                        "#........rrrrrrrrr#",
                        "###################",
                    })},
    };
    constexpr int Waves = 3; // 5 + 7 + 9 enemies
    constexpr float SlowestSpeed = 0.5f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.level.empty());
        GameLogic::MapJson = c.level;
        GameLogic::MapName = c.name;
        ASSERT_TRUE(GameEntry::OnEnterGame());
        scene.FlushDestroyed();
        events = {};
        RecordEvents();
        const int tiles = GameLogic::Tilemap()->Count();
        // One tile at 0.5 tiles a second takes 2 s, or 100 steps, and each tile adds one resting
        // step: a grid of 100 tiles allows 10000 + 100 steps.
        const int longestWalk = static_cast<int>(static_cast<float>(tiles) / SlowestSpeed / engine::Time::FixedDeltaTime) + tiles;
        std::map<int, int> shownAt;
        std::vector<Core::Enemy*> enemies;
        int step = 0;
        for (; step < Waves * (longestWalk + 2000) && GameLogic::State().Wave <= Waves; ++step) {
            Steps(1);
            // The 21 arrivals would use up the 10 initial hit points and end in game over. Topping
            // up turns 9 into 19, since AddHp does not stop at the initial value.
            if (GameLogic::Hp() < GameLogic::InitialHp) GameLogic::AddHp(GameLogic::InitialHp);
            if (step % 25 != 0) continue;
            scene.FindObjectsOfType<Core::Enemy>(enemies);
            for (const Core::Enemy* e : enemies) {
                if (e->Hided()) continue;
                // try_emplace stores the step only when a serial is first seen, so the difference
                // is the enemy's age. The serial is the key because a pooled object comes back as
                // a later enemy.
                int age = step - shownAt.try_emplace(e->SerialId(), step).first->second;
                engine::Vec3 at = e->GetTransform().Position();
                ASSERT_LE(age, longestWalk) << "enemy " << e->SerialId() << " stays at " << at.x << ", " << at.y;
            }
        }
        EXPECT_EQ(GameLogic::State().Wave, Waves + 1) << "after " << step << " steps";
        EXPECT_EQ(events.Arrivals, 5 + 7 + 9);
        // The next level subscribes again, so this level's handlers are removed first; TearDown
        // runs only once, after the last level.
        GameEntry::Event().Unsubscrible(DamageEventArgs::EventId, events.Bound());
        GameEntry::Event().Unsubscrible(EnemyDeadEventArgs::EventId, events.Bound());
    }
}
