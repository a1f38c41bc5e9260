#include "CombatFixture.h"

#include "engine/core/Log.h"

using combat::CombatWorld;

namespace {
using EnemyWalk = CombatWorld;
using EnemyLife = CombatWorld;
} // namespace

TEST_F(EnemyWalk, OneTileTakesPointEightSecondsPlusOneRestingStep)
{
    ASSERT_TRUE(Enter({"rrrrd"}));
    Core::Enemy* enemy = ShowEnemy({0, 0, 0}, 10, 1.25f);
    ASSERT_NE(enemy, nullptr);
    enemy->FixedUpdate(); // at the old target (the origin): re-finds and rests
    EXPECT_EQ(enemy->LastFindPathTarget(), (engine::Vec3{1, 0, 0}));
    EXPECT_EQ(enemy->GetTransform().Position(), (engine::Vec3{0, 0, 0}));
    for (int i = 0; i < 39; ++i) enemy->FixedUpdate();
    EXPECT_NEAR(enemy->GetTransform().Position().x, 0.975f, 1e-4f);
    enemy->FixedUpdate(); // 40 steps of 0.02 s: 0.8 s
    EXPECT_NEAR(enemy->GetTransform().Position().x, 1.0f, 1e-4f);
    enemy->FixedUpdate(); // rests at the centre while it re-finds
    EXPECT_NEAR(enemy->GetTransform().Position().x, 1.0f, 1e-4f);
    EXPECT_EQ(enemy->LastFindPathTarget(), (engine::Vec3{2, 0, 0}));
    EXPECT_EQ(enemy->PathDirection(), (engine::Vec3{1, 0, 0}));
    for (int i = 0; i < 40; ++i) enemy->FixedUpdate();
    EXPECT_NEAR(enemy->GetTransform().Position().x, 2.0f, 1e-4f);
}

TEST_F(EnemyWalk, WithoutAPathItWalksToItsTileCentreAndWaitsThere)
{
    ASSERT_TRUE(Enter({"....", "...."}));
    Core::Enemy* enemy = ShowEnemy({1.3f, 0.9f, 0}, 10, 1.0f);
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
    Steps(150);
    EXPECT_EQ(events.Arrivals, 1);
    EXPECT_EQ(events.Kills, 0);
    EXPECT_EQ(GameLogic::Hp(), GameLogic::InitialHp - 1);
    EXPECT_EQ(GameLogic::Mana(), 100);
    EXPECT_EQ(ActiveEnemies(), 0);
}
