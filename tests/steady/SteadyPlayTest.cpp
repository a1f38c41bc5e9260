// Steady play allocates nothing per fixed step once warm: bullets bouncing round a walled room
// through value, track, colour and bounce modifiers, and an area's id set meeting its first
// crowd, counted by the replaced global allocation functions.
#include "combat/CombatFixture.h"

#include "Core/BulletIdSet.h"
#include "Core/CircleTrack.h"
#include "Core/Direction.h"
#include "Core/Track.h"
#include "support/AllocationCounter.h"

namespace {

using SteadyPlay = combat::CombatWorld;

TEST_F(SteadyPlay, AWarmCombatStepAllocatesNothing)
{
    if (!Core::Track::ReusesMemory()) GTEST_SKIP() << "sanitizer builds give every track to the heap, so misuse stays visible";
    std::vector<std::string> rows(14, "#....................#");
    rows.front() = rows.back() = std::string(22, '#');
    ASSERT_TRUE(Enter(rows, 1000000));
    // The speed, damage, bounce, correction, orbit and colour modifiers of the catalogue.
    const int modifiers[] = {11, 12, 13, 16, 17, 18};
    int placed = 0;
    for (int y = 3; y <= 10; y += 7)
        for (int x = 3; x <= 18; x += 3)
            ASSERT_TRUE(GameLogic::Build(Tile(x, y), modifiers[placed++ % 6], Core::Direction::Right));
    engine::Random random(11);
    for (int i = 0; i < 400; ++i) {
        auto data = Data(random.Range(1.0f, 4.0f), 1, 1000.0f);
        data->Bounce = 1000000;
        if (i % 3 == 0) data->Track = std::make_unique<Core::CircleTrack>();
        const engine::Vec3 at{random.Range(1.5f, 19.5f), random.Range(1.5f, 11.5f), 0};
        ASSERT_NE(Core::Bullet::CreateBullet(1, at, random.Range(-180.0f, 180.0f), std::move(data)), nullptr);
    }
    Steps(300); // warm: pools, contact arrays, grids and event queues reach their size

    bench::AllocationScope allocations;
    Steps(300);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(Core::Bullet::LiveCount(), 400);
}

TEST(SteadyAreas, AnAreasIdSetTakesItsFirstCrowdWithoutAllocating)
{
    Core::BulletIdSet set; // made with its building, outside any step
    bench::AllocationScope allocations;
    for (int i = 0; i < static_cast<int>(Core::BulletIdSet::InitialCapacity); ++i) set.Add(5000 - 3 * i);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(set.Count(), Core::BulletIdSet::InitialCapacity);
    EXPECT_TRUE(set.Contains(5000) && set.Contains(5000 - 3 * 255) && !set.Contains(4999));
}

} // namespace
