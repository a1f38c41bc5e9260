/*
 * Drives bullets through small tile maps and checks their flight, their hits on enemies and their
 * bounces off walls. A test builds a world with Enter, one string per row of tiles with # for a
 * wall, puts a bullet into it, advances it in fixed steps of 0.02 s and reads the bullet's own
 * record. The three fixture aliases are one and the same class; they only sort the tests into
 * groups. CreateBullet turns the template's speed by the given angle, while ShowBullet takes a
 * record whose speed already points along the flight. Tests that try several cases in one body
 * clear away the last bullet or world before the next, so that cases do not touch each other.
 */
#include "CombatFixture.h"

#include <algorithm>
#include <cmath>

#include "Core/CircleTrack.h"
#include "Core/CorrectionTrack.h"
#include "Core/Extension.h"
#include "Core/GoldenSpiral.h"
#include "Core/OvalTrack.h"
#include "Core/SnakeTrack.h"
#include "engine/physics/CircleCollider2D.h"

using combat::CombatWorld;

namespace {
using BulletFlight = CombatWorld;
using BulletHits = CombatWorld;
using BulletBounce = CombatWorld;

// Taken from the speed vector and not from the transform, so a test can compare it with the drawn
// rotation as an independent value.
float Heading(const Core::Bullet& b) { return Core::Extension::ToDegree(b.GetBulletData()->Speed); }
} // namespace

TEST_F(BulletFlight, LifetimeZeroVanishesOnTheFirstStepAndATimerEqualToTheLifetimeStillFlies)
{
    ASSERT_TRUE(Enter({"......"}));
    // The arguments of Data are speed, damage, lifetime in seconds and, if given, scale. With
    // lifetime 0 the timer reads 0.02 after one step, which is past the end.
    Core::Bullet* gone = Core::Bullet::CreateBullet(1, {1, 0, 0}, 0.0f, Data(1.0f, 1, 0.0f));
    // The lifetime is exactly one step: after the first step the timer equals it, and only a timer
    // greater than the lifetime ends the bullet, which happens on the second step at 0.04.
    Core::Bullet* stays = Core::Bullet::CreateBullet(1, {1, 0, 0}, 0.0f, Data(1.0f, 1, engine::Time::FixedDeltaTime));
    ASSERT_NE(gone, nullptr);
    ASSERT_NE(stays, nullptr);
    Steps(1);
    EXPECT_TRUE(gone->Hided());
    EXPECT_FALSE(stays->Hided());
    Steps(1);
    EXPECT_TRUE(stays->Hided());
}

TEST_F(BulletFlight, FliesAlongItsHeadingAndAccelerates)
{
    ASSERT_TRUE(Enter({"......", "......"}));
    auto data = Data(2.0f, 1, 10.0f);
    data->Acceleration = {0.0f, 1.0f};
    Core::Bullet* b = Core::Bullet::CreateBullet(1, {0, 0, 0}, 0.0f, std::move(data));
    EXPECT_EQ(b->GetBulletData()->BulletId, 1);
    Steps(1);
    // Accelerated first, then moved along the new heading by the new speed.
    engine::Vec2 speed = b->GetBulletData()->Speed;
    EXPECT_NEAR(speed.x, 2.0f, 1e-6f);
    EXPECT_NEAR(speed.y, 0.02f, 1e-6f);
    EXPECT_NEAR(b->GetTransform().Position().x, speed.x * 0.02f, 1e-5f);
    // The order of the two operations shows here: the new speed gives y = 0.02 * 0.02 = 0.0004,
    // while moving before accelerating would leave y at 0, well outside the tolerance.
    EXPECT_NEAR(b->GetTransform().Position().y, speed.y * 0.02f, 1e-5f);
    EXPECT_NEAR(b->GetTransform().Rotation(), Heading(*b), 1e-4f);
}

TEST_F(BulletFlight, CreateTurnsTheTemplateSpeedAndShowAppliesScaleAndColour)
{
    ASSERT_TRUE(Enter({"...."}));
    auto data = Data(3.0f, 1, 5.0f, 1.5f);
    data->Color = {1, 0, 0, 1};
    Core::Bullet* b = Core::Bullet::CreateBullet(2, {1, 0, 0}, 90.0f, std::move(data));
    // The template speed (3, 0) turned by 90 degrees becomes (0, 3): the direction changes, the
    // magnitude stays.
    EXPECT_NEAR(b->GetBulletData()->Speed.x, 0.0f, 1e-6f);
    EXPECT_NEAR(b->GetBulletData()->Speed.y, 3.0f, 1e-6f);
    EXPECT_EQ(b->Scale(), (engine::Vec2{1.5f, 1.5f}));
    EXPECT_FLOAT_EQ(b->GetTransform().Rotation(), 90.0f);
}

TEST_F(BulletFlight, ScaleBelowTheMinimumHidesOnlyWhenChanged)
{
    ASSERT_TRUE(Enter({"...."}));
    Core::Bullet* small = Core::Bullet::CreateBullet(1, {1, 0, 0}, 0.0f, Data(0.0f, 1, 5.0f, 0.3f));
    Steps(2);
    EXPECT_FALSE(small->Hided()) << "a template scale below 0.5 stays";
    Core::Bullet* b = Core::Bullet::CreateBullet(1, {1, 0, 0}, 0.0f, Data(0.0f, 1, 5.0f));
    // Only x shrinks, from 1 to 0.6, which is still above the minimum of 0.5. The next change
    // takes it to 0.4, and one axis below the minimum is enough to hide the bullet.
    b->AddScale({-0.4f, 0.0f});
    EXPECT_FALSE(b->Hided());
    b->AddScale({-0.2f, 0.0f});
    EXPECT_TRUE(b->Hided());
}

TEST_F(BulletFlight, SerialIdsOnlyGrow)
{
    ASSERT_TRUE(Enter({"...."}));
    int first = Core::Bullet::CreateBullet(1, {1, 0, 0}, 0.0f, Data(0.0f, 1, 0.0f))->SerialId();
    // The first bullet has lifetime 0, so this step hides it. The second must still get a fresh
    // number, even if it were to take over what the first one left.
    Steps(1);
    int second = Core::Bullet::CreateBullet(1, {1, 0, 0}, 0.0f, Data(0.0f, 1, 5.0f))->SerialId();
    EXPECT_EQ(second, first + 1);
}

TEST_F(BulletFlight, AnUnknownBulletIdMakesNoBullet)
{
    ASSERT_TRUE(Enter({"...."}));
    // Has to exist before the call, since it is what catches the error line that names the unknown
    // id.
    engine::LogCapture log;
    EXPECT_EQ(Core::Bullet::CreateBullet(99, {1, 0, 0}, 0.0f, Data(1.0f, 1, 1.0f)), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "99"));
}

TEST_F(BulletHits, PiercingLosesTwoDamagePerEnemyAndIsCappedByTheHitPoints)
{
    // One bullet against three equal enemies in a row. The damages in dealt are listed in the
    // order the enemies are met, and survives means that the bullet flies on past the last of
    // them.
    struct Row {
        int damage;
        int piercing;
        int enemyHp;
        std::vector<int> dealt;
        bool survives;
    };
    // Piercing is the number of enemies a bullet may pass through, so piercing 2 ends it on the
    // third hit. The loss of two is taken from the bullet's own damage, not from the capped
    // amount: against 7 hit points, 10, 8 and 6 deal 7, 7 and 6. Damage does not go below zero: 1
    // is followed by 0, and that hit still uses up the bullet.
    const std::vector<Row> table = {
        {10, 2, 100, {10, 8, 6}, false},
        {10, 2, 7, {7, 7, 6}, false},
        {1, 1, 100, {1, 0}, false},
        {10, 5, 100, {10, 8, 6}, true},
        {10, 0, 100, {10}, false},
    };
    for (const Row& row : table) {
        ASSERT_TRUE(Enter({"..........."}));
        RecordEvents();
        // The recorder belongs to the fixture and outlives the row, so the damages of the row
        // before are dropped here.
        events = {};
        std::vector<Core::Enemy*> enemies;
        for (int x : {3, 5, 7}) enemies.push_back(ShowEnemy({static_cast<float>(x), 0, 0}, row.enemyHp));
        auto data = Data(10.0f, row.damage, 1.0f);
        data->Piercing = row.piercing;
        Core::Bullet* b = Core::Bullet::CreateBullet(1, {1, 0, 0}, 0.0f, std::move(data));
        bool hiddenEarly = false;
        // At 0.2 units a step, 40 steps take the bullet from x = 1 to x = 9, past the last enemy
        // at 7. They last 0.8 s, less than its lifetime of 1 s, so within the loop only a hit can
        // end it.
        for (int i = 0; i < 40; ++i) {
            Steps(1);
            // Ending before x = 8 means it was stopped by one of the enemies, the last of which
            // stands at 7.
            if (b->Hided()) hiddenEarly = b->GetTransform().Position().x < 8.0f;
            if (b->Hided()) break;
        }
        EXPECT_EQ(events.Damages, row.dealt) << "damage " << row.damage << " piercing " << row.piercing;
        for (std::size_t i = 0; i < row.dealt.size(); ++i) {
            int left = std::max(0, row.enemyHp - row.dealt[i]);
            // A killed enemy is hidden, and its hit points are then taken as zero instead of being
            // read.
            EXPECT_EQ(enemies[i]->Hided() ? 0 : enemies[i]->Hp(), left);
        }
        EXPECT_EQ(hiddenEarly, !row.survives);
        // RecordEvents subscribes again for each row, so both handlers are removed first; left in
        // place, they would still be bound when the next row begins.
        GameEntry::Event().Unsubscrible(DamageEventArgs::EventId, events.Bound());
        GameEntry::Event().Unsubscrible(EnemyDeadEventArgs::EventId, events.Bound());
    }
}

TEST_F(BulletHits, DamageEventsCarryTheEnemyPosition)
{
    ASSERT_TRUE(Enter({"......"}));
    RecordEvents();
    ShowEnemy({3, 0, 0}, 50);
    Core::Bullet::CreateBullet(1, {1, 0, 0}, 0.0f, Data(8.0f, 4, 2.0f));
    Steps(30);
    ASSERT_EQ(events.DamagePositions.size(), 1u);
    // The event reports where the enemy stands, not where the bullet was when it touched it.
    EXPECT_EQ(events.DamagePositions[0], (engine::Vec3{3, 0, 0}));
}

TEST_F(BulletHits, ARepeatedContactWithTheSameEnemyCountsOnlyWithinTheSameTargetInterval)
{
    ASSERT_TRUE(Enter({"......"}));
    Core::Enemy* enemy = ShowEnemy({3, 0, 0}, 100);
    // With speed 0 the bullet stays at x = 1, away from the enemy at x = 3, so the only contacts
    // are the ones made by hand below. Piercing 10 keeps it alive through them.
    auto data = Data(0.0f, 5, 10.0f);
    data->Piercing = 10;
    Core::Bullet* b = Core::Bullet::CreateBullet(1, {1, 0, 0}, 0.0f, std::move(data));
    // Contacts arrive as trigger entries: drive them directly, at chosen flight times.
    engine::Collider2D* enemyCollider = enemy->GetGameObject().GetComponent<engine::Collider2D>();
    b->OnTriggerEnter2D(*enemyCollider);
    EXPECT_EQ(enemy->Hp(), 95);
    b->GetBulletData()->ActiveTimer = 0.25f; // within 0.3 s of the recorded hit
    b->OnTriggerEnter2D(*enemyCollider);
    // The second hit deals 3, since the first one cost the bullet two of its 5 damage: 95 - 3 =
    // 92.
    EXPECT_EQ(enemy->Hp(), 92);
    b->GetBulletData()->ActiveTimer = 0.9f; // more than 0.3 s after the last recorded hit
    b->OnTriggerEnter2D(*enemyCollider);
    // The last counted hit was at 0.25 s, so 0.65 s have gone by and the contact is ignored.
    EXPECT_EQ(enemy->Hp(), 92);
    ASSERT_NE(b->GetHitRecord(), nullptr);
    // Both counted hits were on one enemy and share a single entry.
    EXPECT_EQ(b->GetHitRecord()->Count(), 1u);
}

TEST_F(BulletBounce, AWallReflectsTheFlightAndUsesOneBounce)
{
    // A wall column at x = 0; the bullet comes in from the right, moving left and up.
    ASSERT_TRUE(Enter({"#.....", "#.....", "#.....", "#.....", "#....."}));
    auto data = Data(1.0f, 1, 5.0f);
    data->Speed = {-3.0f, 1.0f};
    data->Bounce = 1;
    Core::Bullet* b =
        Core::Bullet::ShowBullet(1, {1.2f, 1.5f, 0}, Core::Extension::ToDegree(engine::Vec2{-3, 1}), std::move(data));
    // Stops on the very step that counts the bounce, so that the speed is read right after the
    // reflection. The limit of 20 steps is ample: the wall face is 0.7 away and x changes by 0.06
    // a step.
    for (int i = 0; i < 20 && b->GetBulletData()->BounceCounter == 0; ++i) Steps(1);
    ASSERT_EQ(b->GetBulletData()->BounceCounter, 1);
    // The wall faces along x, so only that component changes sign and the upward part is kept.
    EXPECT_NEAR(b->GetBulletData()->Speed.x, 3.0f, 1e-4f);
    EXPECT_NEAR(b->GetBulletData()->Speed.y, 1.0f, 1e-4f);
    Steps(10);
    EXPECT_FALSE(b->Hided());
    // The single bounce is spent, so counting the same wall again while flying off would also have
    // ended the bullet.
    EXPECT_EQ(b->GetBulletData()->BounceCounter, 1);
    EXPECT_GT(b->GetTransform().Position().x, 1.0f);
}

TEST_F(BulletBounce, ALongStepStopsAtTheWallWhereTheColliderAsItIsNowMeetsIt)
{
    // Grown in flight, the collider meets the wall column at x = 0 (face at 0.5) sooner: the
    // long step that reaches it ends just inside the wall by the grown radius, not the first.
    ASSERT_TRUE(Enter({"#.....", "#.....", "#.....", "#.....", "#....."}));
    auto data = Data(25.0f, 1, 5.0f);
    data->Bounce = 1;
    Core::Bullet* b = Core::Bullet::CreateBullet(1, {4.6f, 2.0f, 0}, 180.0f, std::move(data));
    // One step is flown with the original radius, so the growth below really happens in flight.
    Steps(1);
    auto* circle = dynamic_cast<engine::CircleCollider2D*>(b->Collider());
    ASSERT_NE(circle, nullptr);
    constexpr float Grown = 0.4f;
    circle->SetRadius(Grown);
    float nearest = b->GetTransform().Position().x;
    for (int i = 0; i < 20 && b->GetBulletData()->BounceCounter == 0; ++i) {
        Steps(1);
        nearest = std::min(nearest, b->GetTransform().Position().x);
    }
    EXPECT_FALSE(b->Hided());
    // At 0.5 units a step the centre goes from 4.6 to 1.1 in seven steps, and an uncut eighth
    // would end at 0.6. The grown collider touches the face when its centre is at 0.9, so the step
    // has to end there, less the small overlap that makes the contact register.
    EXPECT_NEAR(nearest, 0.5f + Grown - Core::Bullet::WallOverlap, 1e-3f);
}

TEST_F(BulletBounce, AWallHeadOnUsesOneBounceAtEverySpeed)
{
    // Past the swept step's speed (12.5 units a second) the bullet ends the step that meets the
    // wall just inside it; bounced, it must fly off, not count the wall it is leaving as one
    // it heads into and spend every bounce left on the spot.
    ASSERT_TRUE(Enter({"#.......", "#.......", "#.......", "#......."}));
    // The speeds lie on both sides of 12.5, which is 0.25 units a step; 40 makes 0.8 units a step.
    for (const float speed : {3.0f, 10.0f, 13.0f, 25.0f, 40.0f}) {
        auto data = Data(speed, 1, 5.0f);
        // More than one bounce is allowed so that a wall counted twice shows up as a wrong counter
        // and not merely as a vanished bullet.
        data->Bounce = 5;
        Core::Bullet* b = Core::Bullet::CreateBullet(1, {4.0f, 2.0f, 0}, 180.0f, std::move(data));
        for (int i = 0; i < 120 && b->GetBulletData()->BounceCounter == 0; ++i) Steps(1);
        ASSERT_EQ(b->GetBulletData()->BounceCounter, 1) << speed;
        const float after = b->GetTransform().Position().x;
        Steps(3);
        ASSERT_FALSE(b->Hided()) << speed;
        EXPECT_EQ(b->GetBulletData()->BounceCounter, 1) << speed;
        EXPECT_GT(b->GetBulletData()->Speed.x, 0.0f) << speed;
        EXPECT_GT(b->GetTransform().Position().x, after) << speed;
        // All speeds share one world, so the bullet is removed before the next one starts from the
        // same place.
        Core::Bullet::HideBullet(*b);
    }
}

TEST_F(BulletBounce, WithoutBouncesLeftAWallEndsTheBullet)
{
    ASSERT_TRUE(Enter({"#.....", "#.....", "#....."}));
    Core::Bullet* b = Core::Bullet::CreateBullet(1, {2, 1, 0}, 180.0f, Data(5.0f, 1, 5.0f));
    // 30 steps cover 3 units, twice the distance to the wall face, and take 0.6 s of a 5 s
    // lifetime, so it is the wall that ends the bullet.
    Steps(30);
    EXPECT_TRUE(b->Hided());
}

TEST_F(BulletBounce, ASeamBetweenTwoWallTilesBouncesOnce)
{
    // Aimed at the seam between the wall tiles (0, 1) and (0, 2).
    ASSERT_TRUE(Enter({"#.....", "#.....", "#.....", "#....."}));
    auto data = Data(1.0f, 1, 5.0f);
    data->Speed = {-3.0f, 0.0f};
    // With one bounce allowed, a second count from the neighbouring tile would end the bullet, and
    // a second reflection would send it back into the wall.
    data->Bounce = 1;
    Core::Bullet* b = Core::Bullet::ShowBullet(1, {2.0f, 1.5f, 0}, 180.0f, std::move(data));
    Steps(40);
    EXPECT_FALSE(b->Hided());
    EXPECT_EQ(b->GetBulletData()->BounceCounter, 1);
    EXPECT_GT(b->GetBulletData()->Speed.x, 0.0f);
}

namespace {
struct TrackCase {
    const char* name;
    std::unique_ptr<Core::Track> (*make)();
};
// Gives every track class a plain function of the same signature, so that tables can hold pointers
// to them. Each call makes a new track, because a track carries the state of one flight and is
// owned by one bullet record.
template <class T>
std::unique_ptr<Core::Track> Make()
{
    return std::make_unique<T>();
}
const TrackCase s_Tracks[] = {
    {"Oval", &Make<Core::OvalTrack>},
    {"Circle", &Make<Core::CircleTrack>},
    {"Spiral", &Make<Core::GoldenSpiral>},
    {"Snake", &Make<Core::SnakeTrack>},
    {"Correction", &Make<Core::CorrectionTrack>},
};
} // namespace

TEST_F(BulletFlight, EveryTrackKindSteersTheBulletAsTheTrackPrescribes)
{
    ASSERT_TRUE(Enter({"..........", "..........", "..........", "..........", ".........."}));
    for (const TrackCase& kind : s_Tracks) {
        auto data = Data(2.0f, 1, 10.0f);
        data->Track = kind.make();
        Core::Bullet* b = Core::Bullet::CreateBullet(1, {5, 2, 0}, 30.0f, std::move(data));
        // The same kind bound to a record of the same speed gives the expected headings.
        Core::BulletData reference;
        reference.Speed = Core::Extension::DegreeToVector2(30.0f) * 2.0f;
        auto track = kind.make();
        // Binds the track to the record it steers by. The record is declared before the track and
        // so outlives it.
        track->OnInit(reference);
        for (int step = 0; step < 5; ++step) {
            // Called directly, so that the bullet and the reference track each advance by exactly
            // one update per round.
            b->FixedUpdate();
            track->OnUpdate(engine::Time::FixedDeltaTime);
            // Direction gives a unit vector. The turned speed is written back at the bullet's
            // magnitude of 2, so the reference record stays in step with the bullet's for the next
            // update.
            reference.Speed = track->Direction() * 2.0f;
            EXPECT_NEAR(Heading(*b), Core::Extension::ToDegree(reference.Speed), 1e-3f) << kind.name << " step " << step;
        }
        Core::Bullet::HideBullet(*b);
    }
}

TEST_F(BulletFlight, ATrackAlreadyBoundToTheShownRecordKeepsFollowingTheBulletsNumbers)
{
    ASSERT_TRUE(Enter({"..........", "..........", "..........", "..........", ".........."}));
    auto data = Data(2.0f, 1, 10.0f);
    data->Speed = Core::Extension::DegreeToVector2(30.0f) * 2.0f;
    data->Track = std::make_unique<Core::CircleTrack>();
    // Bound before the record is handed over: the track must go on reading the numbers the bullet
    // flies with after the move.
    data->Track->OnInit(*data);
    Core::Bullet* b = Core::Bullet::ShowBullet(1, {5, 2, 0}, 30.0f, std::move(data));
    ASSERT_NE(b, nullptr);
    Core::BulletData reference;
    reference.Speed = Core::Extension::DegreeToVector2(30.0f) * 2.0f;
    Core::CircleTrack track;
    track.OnInit(reference);
    for (int step = 0; step < 3; ++step) {
        b->FixedUpdate();
        track.OnUpdate(engine::Time::FixedDeltaTime);
        reference.Speed = track.Direction() * 2.0f;
        EXPECT_NEAR(Heading(*b), Core::Extension::ToDegree(reference.Speed), 1e-3f) << "step " << step;
    }
    // At speed 2 the circle turns about 2.3 degrees a step, so three steps lead from 30 to about
    // 23. A track that read a speed of zero would stay at 30.
    EXPECT_LT(Heading(*b), 29.0f) << "the track turns with the bullet's speed";
}

TEST_F(BulletBounce, TracksCarryOnFromTheHeadingAfterABounce)
{
    struct Row {
        const char* name;
        std::unique_ptr<Core::Track> (*make)();
        // Heading one step after the bounce, from the bounced heading h and the turn per step.
        float (*expected)(float h, float turn, float snapped);
    };
    // The circle turns by one unit of turn a step and the spiral by two, both towards smaller
    // angles; the correction goes to the nearest multiple of 45 degrees.
    const Row table[] = {
        {"Circle", &Make<Core::CircleTrack>, [](float h, float turn, float) { return h - turn; }},
        {"Spiral", &Make<Core::GoldenSpiral>, [](float h, float turn, float) { return h - 2.0f * turn; }},
        // Snapped again from the bounced heading, not back to the one it was fired with.
        {"Correction", &Make<Core::CorrectionTrack>, [](float h, float, float) { return std::round(h / 45.0f) * 45.0f; }},
    };
    for (const Row& row : table) {
        ASSERT_TRUE(Enter({"#.....", "#.....", "#.....", "#.....", "#....."}));
        auto data = Data(1.0f, 1, 10.0f);
        data->Speed = {-3.0f, 0.0f};
        data->Bounce = 3;
        data->Track = row.make();
        Core::Bullet* b = Core::Bullet::ShowBullet(1, {1.0f, 2.0f, 0}, 180.0f, std::move(data));
        float snapped = Core::Extension::ToDegree(b->GetBulletData()->Track->Direction());
        for (int i = 0; i < 30 && b->GetBulletData()->BounceCounter == 0; ++i) Steps(1);
        ASSERT_EQ(b->GetBulletData()->BounceCounter, 1) << row.name;
        float h = Heading(*b);
        // The bounce restarts the track from the new heading. Otherwise its next update would
        // steer from the old one, back towards the wall.
        EXPECT_FLOAT_EQ(b->GetBulletData()->Track->InitialDegree(), h) << row.name;
        float speed = b->GetSpeed();
        // The turn in radians per second equals the speed, and 57.29578 converts it to degrees: at
        // speed 3 a step turns about 3.44 degrees.
        float turn = speed * 57.29578f * engine::Time::FixedDeltaTime;
        b->FixedUpdate();
        EXPECT_NEAR(Heading(*b), row.expected(h, turn, snapped), 0.05f) << row.name;
    }
}

TEST_F(BulletBounce, NoBulletEndsAStepOutsideAWalledRoom)
{
    // Bullets on every kind of track, aimed every way, in a room walled all round: a track
    // that turns a bullet back into the wall it has just bounced off must not carry it through,
    // nor may a dense crowd or a speed of several tiles a step.
    struct Crowd {
        const char* name;
        int bullets;
        float minSpeed, maxSpeed; // world units per second
        float acceleration; // along the flight, per second
        int steps;
    };
    // At 150 units a second a bullet covers three tiles in one step, and an acceleration of 400
    // adds 8 units a second within one step. The longest run is 1000 steps, or 20 s, shorter than
    // the 30 s lifetime given below.
    const Crowd crowds[] = {
        {"steering", 300, 1.0f, 4.0f, 0.0f, 1000},
        {"dense and fast", 2000, 10.0f, 150.0f, 0.0f, 120},
        {"accelerating", 600, 2.0f, 6.0f, 400.0f, 250},
    };
    // The room is 16 by 12 tiles, with wall tiles centred on x = 0 and 15 and on y = 0 and 11.
    std::vector<std::string> rows(12, "#..............#");
    rows.front() = rows.back() = std::string(16, '#');
    // The last entry makes no track, so every sixth bullet flies without steering.
    std::unique_ptr<Core::Track> (*const tracks[])() = {&Make<Core::CircleTrack>, &Make<Core::OvalTrack>, &Make<Core::SnakeTrack>,
        &Make<Core::GoldenSpiral>, &Make<Core::CorrectionTrack>, [] { return std::unique_ptr<Core::Track>(); }};
    for (const Crowd& crowd : crowds) {
        SCOPED_TRACE(crowd.name);
        ASSERT_TRUE(Enter(rows));
        // A fixed seed gives each run the same bullets, so a failing step can be reproduced.
        engine::Random random(3);
        std::vector<Core::Bullet*> flying;
        for (int i = 0; i < crowd.bullets; ++i) {
            auto data = Data(random.Range(crowd.minSpeed, crowd.maxSpeed), 1, 30.0f, random.Range(0.5f, 1.5f));
            // Far more bounces than a run can use, so a hidden bullet is always a failure here.
            data->Bounce = 100000;
            data->Track = tracks[i % std::size(tracks)]();
            // Starts at least one unit from the wall faces, so that no bullet begins inside a
            // wall.
            const engine::Vec3 at{random.Range(1.5f, 13.5f), random.Range(1.5f, 9.5f), 0};
            const float heading = random.Range(-180.0f, 180.0f);
            data->Acceleration = Core::Extension::DegreeToVector2(heading) * crowd.acceleration;
            flying.push_back(Core::Bullet::CreateBullet(1, at, heading, std::move(data)));
        }
        for (int step = 0; step < crowd.steps; ++step) {
            Steps(1);
            for (Core::Bullet* b : flying) {
                ASSERT_FALSE(b->Hided());
                const engine::Vec3 at = b->GetTransform().Position();
                // The limits are the centres of the wall tiles, not their faces: a bullet may
                // overlap a wall a little at the end of a step, but not get halfway through it.
                ASSERT_TRUE(at.x > 0.0f && at.x < 15.0f && at.y > 0.0f && at.y < 11.0f)
                    << "a bullet left the room at (" << at.x << ", " << at.y << ") on step " << step;
            }
        }
        // Ends the game, so that the next crowd enters the room afresh, without the bullets of
        // this one.
        GameEntry::OnExitGame();
    }
}
