/*
 * Runs the wave spawner with hand-fed frame times and checks when enemies are released, how many
 * each wave has and what values they are given. StartWave moves on to the next wave, Update
 * advances its clock and releases at most one enemy per call, and Spawning drops to false once the
 * wave is out. Releases are measured as the growth of the enemies' serial id counter, which is
 * shared by all tests, so only differences mean anything. Waves have to be started in order,
 * because there is no way here to jump to a later one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Core/Enemy.h"
#include "Core/Tilemap.h"
#include "Core/WaveSpawner.h"

namespace {

// A spawner on a one-tile grid with no object pools: releases are counted by the serial ids
// the enemies are given before the pool is asked.
struct Spawner {
    // Declared before the spawner and so destroyed after it, which keeps the map valid for as long
    // as the spawner that was given it.
    Core::Tilemap map{1, 1};
    Core::WaveSpawner spawner;
    Spawner() { spawner.Init(map); }

    int Released(float dt) const
    {
        int before = Core::Enemy::NextSerialId();
        // Casting const away is allowed because the Spawner objects in these tests are themselves
        // not const.
        const_cast<Core::WaveSpawner&>(spawner).Update(dt);
        return Core::Enemy::NextSerialId() - before;
    }
};

} // namespace

TEST(WaveSpawner, FirstWaveStartsAfterFiveSecondsThenOneEnemyPerSecond)
{
    Spawner s;
    s.spawner.StartWave();
    std::vector<float> times;
    float t = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        // 0.125 is exact in binary, so the summed times carry no rounding error and can be
        // compared for equality.
        t += 0.125f;
        if (s.Released(0.125f) == 1) times.push_back(t);
    }
    // A spawn is due once the run time is past the schedule, not at it.
    EXPECT_EQ(times, (std::vector<float>{5.125f, 6.125f, 7.125f, 8.125f, 9.125f}));
    EXPECT_FALSE(s.spawner.Spawning);
    // The finished wave had 5 enemies; Amount() already gives the size of wave 2.
    EXPECT_EQ(s.spawner.Amount(), 7);
}

TEST(WaveSpawner, PausedFramesReleaseNothingAndTimeResumesWhereItStopped)
{
    Spawner s;
    s.spawner.StartWave();
    for (int i = 0; i < 40; ++i) EXPECT_EQ(s.Released(0.125f), 0); // 5.0 s: not yet past
    for (int i = 0; i < 100; ++i) EXPECT_EQ(s.Released(0.0f), 0);
    EXPECT_EQ(s.Released(0.125f), 1);
}

TEST(WaveSpawner, ALongFrameReleasesOneEnemyAndTheOverdueOnesFollowFrameByFrame)
{
    Spawner s;
    s.spawner.StartWave();
    int released = 0;
    while (released == 0) released += s.Released(0.125f); // first enemy at 5.125
    EXPECT_EQ(s.Released(3.0f), 1); // 8.125: three were due
    // The enemies due at 7 and 8 s come out at 8.25 and 8.375, one per call, so a backlog delays
    // enemies but loses none.
    EXPECT_EQ(s.Released(0.125f), 1);
    EXPECT_EQ(s.Released(0.125f), 1);
    EXPECT_EQ(s.Released(0.125f), 0); // the fifth is due after 9.0
    EXPECT_TRUE(s.spawner.Spawning);
}

TEST(WaveSpawner, WaveSizesAndIntervals)
{
    struct Row {
        int wave;
        int enemies;
        float interval;
    };
    const std::vector<Row> table = {
        {1, 5, 1.0f},
        {2, 7, 1.0f},
        {3, 9, 1.0f},
        {4, 11, 1.0f},
        {5, 13, 0.8f},
        {6, 17, 0.8f},
        {7, 21, 0.8f},
        {10, 33, 0.6f},
        {11, 39, 0.6f},
        {15, 63, 0.4f},
        {20, -1, 0.2f},
        {25, -1, 0.2f},
        {30, -1, 0.2f},
    };
    Spawner s;
    std::size_t next = 0;
    for (int wave = 1; wave <= 30 && next < table.size(); ++wave) {
        s.spawner.StartWave();
        ASSERT_EQ(s.spawner.Wave, wave);
        // Each wave is played to its end, even those without a row. Frames of 0.25 s are longer
        // than the 0.2 s interval of late waves, which slows the release but leaves the count
        // alone. A count of -1 in the table is not checked.
        int released = 0;
        while (s.spawner.Spawning) released += s.Released(0.25f);
        if (table[next].wave != wave) continue;
        if (table[next].enemies >= 0) {
            EXPECT_EQ(released, table[next].enemies) << "wave " << wave;
        }
        EXPECT_NEAR(s.spawner.SpawnInterval, table[next].interval, 1e-5f) << "wave " << wave;
        ++next;
    }
    EXPECT_EQ(next, table.size());
}

TEST(WaveSpawner, FifthWaveReleasesAtTheShorterInterval)
{
    Spawner s;
    for (int wave = 1; wave < 5; ++wave) {
        s.spawner.StartWave();
        while (s.spawner.Spawning) s.Released(0.5f);
    }
    s.spawner.StartWave();
    std::vector<float> times;
    float t = 0.0f;
    while (s.spawner.Spawning) {
        t += 0.05f;
        if (s.Released(0.05f) == 1) times.push_back(t);
    }
    ASSERT_EQ(times.size(), 13u);
    // A release comes up to one 0.05 s frame after it is due, so any gap may be off by that much.
    // The last check shows that the error does not add up over twelve intervals.
    EXPECT_NEAR(times[1] - times[0], 0.8f, 0.051f);
    EXPECT_NEAR(times[12] - times[0], 12 * 0.8f, 0.051f);
}

TEST(WaveSpawner, RolledValuesForAFixedSize)
{
    struct Row {
        int wave;
        float s;
        int hp;
        float speed;
        int mana;
    };
    const Row table[] = {
        {1, 0.4f, 9, 1.5f, 8},
        {1, 0.5f, 12, 1.25f, 10},
        {1, 0.8f, 19, 0.5f, 16},
        {10, 0.8f, 48, 0.5f, 16},
    };
    for (const Row& row : table) {
        Core::WaveSpawner spawner;
        // Starting waves without updating them is enough to raise the wave number. It changes only
        // the health: size 0.8 has 19 in wave 1 and 48 in wave 10, with equal speed and mana.
        for (int w = 0; w < row.wave; ++w) spawner.StartWave();
        auto data = spawner.EnemyDataOfScale(row.s);
        EXPECT_EQ(data->MaxHp, row.hp) << "s " << row.s << " wave " << row.wave;
        EXPECT_NEAR(data->Speed, row.speed, 1e-6f);
        EXPECT_EQ(data->Mana, row.mana);
        EXPECT_EQ(data->Scale, (engine::Vec2{row.s, row.s}));
        EXPECT_NEAR(data->RotateSpeed, data->Speed * 2.0f * 57.29578f, 1e-4f);
    }
}

TEST(WaveSpawner, RandomRollsStayInTheSizeRange)
{
    Core::WaveSpawner spawner;
    spawner.StartWave();
    for (int i = 0; i < 200; ++i) {
        auto data = spawner.RandomEnemyData();
        EXPECT_GE(data->Scale.x, 0.4f);
        EXPECT_LE(data->Scale.x, 0.8f);
        // 9 and 19 are the wave 1 health values for the sizes 0.4 and 0.8 in the table above, so
        // these bounds hold for the first wave only.
        EXPECT_GE(data->MaxHp, 9);
        EXPECT_LE(data->MaxHp, 19);
    }
}
