/*
 * Checks the buildings that alter, split and colour bullets, from single calls up to whole flights
 * through their trigger areas. Each test enters a level, places a modifier through the map from a
 * template entry and launches bullets. Some then hand a bullet straight to ModifyBulletSlow or
 * ModifyBulletImmed, so that the result depends on a known number of calls; others step the world
 * and leave it to the triggers to act. The outcome is read back from the bullet's own data, its
 * hidden state or the log. The direct calls need no contact, which is why many of those bullets
 * start far from the modifier.
 */
#include "CombatFixture.h"

#include "Core/Building/DivideModifier.h"
#include "Core/Building/GradientColorModifier.h"
#include "Core/Building/ValueModifier.h"
#include "Core/CircleTrack.h"
#include "Core/ContinuousTrigger.h"
#include "Core/Extension.h"
#include "Core/ImmediateTrigger.h"
#include "Core/OvalTrack.h"
#include "Map.h"

using combat::CombatWorld;

namespace {

// The suite names below are aliases of this one class, so the tests are reported by topic while
// they share the same helpers and the same field.
class ModifierWorld : public CombatWorld {
protected:
    // A modifier built from its template as the map view builds it, at (x, y) facing `facing`.
    template <class T>
    T* Place(int x, int y, Core::Direction facing, Core::BuildingDataValue data, const char* prefab)
    {
        auto entry = std::make_shared<Core::BuildingData>();
        entry->PrefabPath = prefab;
        entry->SpritePath = "Sprite/Modifier/speed";
        entry->ClassType = std::string(T::StaticClassName);
        // The value can hold a string, shared ValueModifierData or nothing at all (`{}`). Nothing
        // here checks that it suits T, which lets the tests place a modifier with data of the
        // wrong kind.
        entry->Data = std::move(data);
        // OnInit below gets a bare pointer to the entry, so this list keeps the entry alive after
        // Place returns.
        entries.push_back(entry);
        engine::Component* made = GameEntry::Map()->CreateBuilding(
            *entry, {static_cast<float>(x), static_cast<float>(y), 0}, Core::Extension::ToDegree(facing));
        // The prefab decides which component comes back. If it is not a T the cast yields null,
        // OnInit is skipped and the caller gets null, hence the null checks in the tests.
        auto* modifier = dynamic_cast<T*>(made);
        if (modifier != nullptr) modifier->OnInit(Tile(x, y), facing, entry.get(), true);
        return modifier;
    }

    Core::ValueModifier* PlaceValue(int x, int y, Core::Direction facing, std::shared_ptr<Core::ValueModifierData> data)
    {
        return Place<Core::ValueModifier>(x, y, facing, std::move(data), "Prefab/Building/ValueModifier");
    }

    // Launches a bullet with damage 1 and 30 s of active time, which the expected sums below start
    // from. The heading is in degrees: 0 flies along +x, 90 along +y.
    Core::Bullet* Flying(engine::Vec3 at, float heading, float speed, float scale = 1.0f)
    {
        return Core::Bullet::CreateBullet(1, at, heading, Data(speed, 1, 30.0f, scale));
    }

    std::vector<std::shared_ptr<Core::BuildingData>> entries;
    // Seven by three open tiles, so (3, 1), where most modifiers stand, is the middle one.
    const std::vector<std::string> field = {".......", ".......", "......."};
};

using ValueModifierTest = ModifierWorld;
using DivideModifierTest = ModifierWorld;
using ColorModifierTest = ModifierWorld;
using TriggerAreas = ModifierWorld;

std::shared_ptr<Core::ValueModifierData> Values() { return std::make_shared<Core::ValueModifierData>(); }

} // namespace

TEST_F(ValueModifierTest, EachStepAddsTheShareOfTheCrossingFlownInIt)
{
    ASSERT_TRUE(Enter(field));
    auto data = Values();
    data->Speed = 3.0f;
    Core::ValueModifier* modifier = PlaceValue(3, 1, Core::Direction::None, data);
    struct Row {
        float speed;
        float added;
    };
    // The share is speed × 0.02 s / 1.5 units, capped at 1. Speed 1.5 flies 0.03 in a step, a
    // share of 0.02; speed 150 flies 3 units, which would be a share of 2 but adds the value just
    // once. A bullet at rest covers no distance and gains nothing, so it stays at rest.
    for (Row row : {Row{1.5f, 3.0f * 0.02f}, Row{3.0f, 3.0f * 0.04f}, Row{150.0f, 3.0f}, Row{0.0f, 0.0f}}) {
        Core::Bullet* b = Flying({0, 0, 0}, 90.0f, row.speed);
        modifier->ModifyBulletSlow(*b);
        EXPECT_NEAR(b->GetBulletData()->Speed.y, row.speed + row.added, 1e-5f) << row.speed;
        EXPECT_NEAR(b->GetBulletData()->Speed.x, 0.0f, 1e-5f);
        Core::Bullet::HideBullet(*b);
    }
}

TEST_F(ValueModifierTest, AFacingPushesAlongItInsteadOfTheFlight)
{
    ASSERT_TRUE(Enter(field));
    auto data = Values();
    data->Speed = 3.0f;
    data->Acceleration = 1.5f;
    data->ActiveTime = 6.0f;
    Core::ValueModifier* modifier = PlaceValue(3, 1, Core::Direction::UpRight, data);
    Core::Bullet* b = Flying({0, 0, 0}, 0.0f, 15.0f); // share 0.2
    // Read before the call, because the modifier changes the bullet's data in place.
    float life = b->GetBulletData()->ActiveTime;
    modifier->ModifyBulletSlow(*b);
    const float h = Core::Extension::HalfSqrt2;
    // A share of 0.2 turns Speed 3 into 0.6, Acceleration 1.5 into 0.3 and ActiveTime 6 into 1.2.
    // The first two are vectors along UpRight, so each axis gets the amount times half the square
    // root of 2; the time has no direction and is added whole.
    EXPECT_NEAR(b->GetBulletData()->Speed.x, 15.0f + 0.6f * h, 1e-4f);
    EXPECT_NEAR(b->GetBulletData()->Speed.y, 0.6f * h, 1e-4f);
    EXPECT_NEAR(b->GetBulletData()->Acceleration.x, 0.3f * h, 1e-5f);
    EXPECT_NEAR(b->GetBulletData()->ActiveTime, life + 1.2f, 1e-4f);
}

TEST_F(ValueModifierTest, ScaleGrowsBulletsFlyingWithThePushAndShrinksThoseAgainstIt)
{
    ASSERT_TRUE(Enter(field));
    auto data = Values();
    data->Scale = {1.0f, 1.0f};
    Core::ValueModifier* modifier = PlaceValue(3, 1, Core::Direction::Right, data);
    Core::Bullet* with = Flying({0, 0, 0}, 0.0f, 15.0f); // share 0.2
    Core::Bullet* against = Flying({0, 0, 0}, 180.0f, 15.0f);
    modifier->ModifyBulletSlow(*with);
    modifier->ModifyBulletSlow(*against);
    // Both bullets get 1 × 0.2, and the sign depends on whether they fly with the facing or
    // against it: 1 + 0.2 and 1 - 0.2.
    EXPECT_NEAR(with->Scale().x, 1.2f, 1e-5f);
    EXPECT_NEAR(against->Scale().x, 0.8f, 1e-5f);
    modifier->ModifyBulletSlow(*against);
    EXPECT_FALSE(against->Hided()); // 0.6
    // The third call takes the shrinking bullet from 0.6 to 0.4. Falling under the limit of 0.5
    // hides it, so a modifier that only changes scale can still end a bullet.
    modifier->ModifyBulletSlow(*against);
    EXPECT_TRUE(against->Hided()); // 0.4 < 0.5
}

TEST_F(ValueModifierTest, ACrossingAddsTheWholeValue)
{
    ASSERT_TRUE(Enter(field));
    auto data = Values();
    data->Speed = 3.0f;
    PlaceValue(3, 1, Core::Direction::None, data);
    Core::Bullet* b = Flying({0.5f, 1, 0}, 0.0f, 2.0f);
    Steps(200);
    ASSERT_FALSE(b->Hided());
    // The area spans 2.25 to 3.75 around the tile's centre. The speed is compared only once the
    // bullet is beyond it, or part of the push would still be to come.
    ASSERT_GT(b->GetTransform().Position().x, 4.0f);
    // The shares sum to the distance flown inside the 1.5-unit area over 1.5, give or take
    // the last step (at most 5 × 0.02 / 1.5 of it).
    EXPECT_NEAR(b->GetSpeed(), 2.0f + 3.0f, 3.0f * 0.07f);
}

TEST_F(ValueModifierTest, ImmediateValuesAndANewTrackOnEveryPassage)
{
    ASSERT_TRUE(Enter(field));
    auto data = Values();
    data->Damage = 4;
    data->Bounce = 2;
    data->Piercing = 1;
    data->Track = std::make_unique<Core::CircleTrack>();
    Core::ValueModifier* modifier = PlaceValue(3, 1, Core::Direction::None, data);
    Core::Bullet* b = Flying({0, 0, 0}, 0.0f, 2.0f);
    // Starts the bullet on a track of another type, so that finding a CircleTrack after the first
    // call proves a replacement.
    b->GetBulletData()->Track = std::make_unique<Core::OvalTrack>();
    modifier->ModifyBulletImmed(*b);
    Core::Track* first = b->GetBulletData()->Track.Get();
    ASSERT_NE(dynamic_cast<const Core::CircleTrack*>(first), nullptr);
    EXPECT_TRUE(first->IsBound());
    // One update gives the first track a direction other than zero, the mark by which it is told
    // from its successor. Comparing addresses would not do, as a new track may be allocated where
    // the old one was freed. For the same reason `first` must not be followed after the next call.
    first->OnUpdate(0.02f);
    ASSERT_NE(first->Direction(), engine::Vec2{});
    modifier->ModifyBulletImmed(*b);
    // A fresh track has computed no direction yet: the one that steered is gone.
    ASSERT_NE(dynamic_cast<const Core::CircleTrack*>(b->GetBulletData()->Track.Get()), nullptr);
    EXPECT_EQ(b->GetBulletData()->Track->Direction(), engine::Vec2{});
    EXPECT_TRUE(b->GetBulletData()->Track->IsBound());
    // Immediate values are added whole at each call, with no share: damage 1 + 2 × 4, bounce 2 × 2
    // and piercing 2 × 1.
    EXPECT_EQ(b->GetBulletData()->Damage, 1 + 8);
    EXPECT_EQ(b->GetBulletData()->Bounce, 4);
    EXPECT_EQ(b->GetBulletData()->Piercing, 2);
    EXPECT_NE(data->Track.get(), b->GetBulletData()->Track.Get()) << "the catalogue's track is never handed out";
}

TEST_F(ValueModifierTest, WrongDataIsReportedAndHasNoEffect)
{
    ASSERT_TRUE(Enter(field));
    // The error is logged while the modifier is being placed, so the capture has to exist before
    // Place runs.
    engine::LogCapture log;
    Core::ValueModifier* modifier =
        Place<Core::ValueModifier>(3, 1, Core::Direction::None, std::string("2"), "Prefab/Building/ValueModifier");
    ASSERT_NE(modifier, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ValueModifierData is invalid."));
    Core::Bullet* b = Flying({0.5f, 1, 0}, 0.0f, 2.0f);
    // Two seconds at speed 2 take the bullet from 0.5 to 4.5, right through the area, so an
    // unchanged speed means the modifier did nothing and not that it was missed.
    Steps(100);
    EXPECT_NEAR(b->GetSpeed(), 2.0f, 1e-5f);
}

// Mode "2" sends one child 45 degrees to each side of the building's facing, whatever the parent's
// heading: Up is 90, giving 135 and 45. A child has 0.75 of the parent's scale, and if that is
// under 0.5 the parent vanishes without children. The table lists the angles in the order in which
// the children are created.
TEST_F(DivideModifierTest, ChildrenTheirAnglesAndScales)
{
    using D = Core::Direction;
    struct Row {
        const char* mode;
        D facing;
        float scale;
        std::vector<float> angles;
    };
    const std::vector<Row> table = {
        {"2", D::Up, 1.0f, {135, 45}}, {"2", D::Right, 1.0f, {45, -45}},
        {"2", D::Down, 1.0f, {-45, -135}}, // 270 + 45, then 270 - 45, as headings
        {"2", D::Up, 0.7f, {135, 45}}, // 0.525 still splits
        {"2", D::Up, 0.65f, {}}, // 0.4875 does not
        {"2", D::Up, 0.6f, {}}, {"X", D::Up, 1.0f, {}}, // swallowed without splitting
    };
    for (const Row& row : table) {
        // Entering again for each row leaves no children of the row before, which the count taken
        // from Bullets() relies on.
        ASSERT_TRUE(Enter(field));
        auto* divide = Place<Core::DivideModifier>(3, 1, row.facing, std::string(row.mode), "Prefab/Building/DivideModifier");
        ASSERT_NE(divide, nullptr);
        Core::Bullet* parent = Flying({3, 1, 0}, 0.0f, 2.0f, row.scale);
        parent->GetBulletData()->ActiveTimer = 10.0f; // 20 s of its 30 left
        parent->AddDamage(6);
        divide->ModifyBulletImmed(*parent);
        EXPECT_TRUE(parent->Hided());
        std::vector<Core::Bullet*> children = Bullets();
        ASSERT_EQ(children.size(), row.angles.size()) << row.mode << " " << row.scale;
        for (std::size_t i = 0; i < children.size(); ++i) {
            const Core::BulletData& c = *children[i]->GetBulletData();
            EXPECT_NEAR(Core::Extension::ToDegree(c.Speed), row.angles[i], 1e-3f);
            EXPECT_NEAR(c.Speed.Length(), 2.0f, 1e-5f);
            EXPECT_NEAR(c.Scale.x, row.scale * 0.75f, 1e-6f);
            EXPECT_NEAR(c.ActiveTimer, 20.0f, 1e-5f);
            // Children inherit the damage as it stands at the split, 1 + 6, and not the amount the
            // parent was launched with.
            EXPECT_EQ(c.Damage, 7);
            EXPECT_EQ(children[i]->GetTransform().Position(), (engine::Vec3{3, 1, 0}));
            // The children start at the modifier's own centre, inside its area. Excluding their
            // serial ids keeps the trigger from splitting them again at once.
            EXPECT_TRUE(divide->GetImmediateTrigger()->IsExcluded(children[i]->SerialId()));
        }
    }
}

TEST_F(DivideModifierTest, AtTheLiveBulletBudgetABulletPassesUnsplit)
{
    ASSERT_TRUE(Enter(field));
    auto* divide = Place<Core::DivideModifier>(3, 1, Core::Direction::Up, std::string("2"), "Prefab/Building/DivideModifier");
    ASSERT_NE(divide, nullptr);
    Core::Bullet* parent = Flying({3, 1, 0}, 0.0f, 2.0f);
    // The parent is already alive and counts towards the budget, so the fillers make up only the
    // rest.
    std::vector<Core::Bullet*> still = FillTo(Core::Bullet::LiveBudget);
    divide->ModifyBulletImmed(*parent); // two children for one parent: one bullet too many
    EXPECT_FALSE(parent->Hided());
    EXPECT_EQ(parent->GetBulletData()->Scale.x, 1.0f);
    EXPECT_EQ(Core::Bullet::LiveCount(), Core::Bullet::LiveBudget);

    // With one filler gone there is room: the budget less 1, less the parent, plus two children
    // comes out at exactly the budget, which is still allowed.
    Core::Bullet::HideBullet(*still.back());
    divide->ModifyBulletImmed(*parent);
    EXPECT_TRUE(parent->Hided());
    EXPECT_EQ(Core::Bullet::LiveCount(), Core::Bullet::LiveBudget);
}

TEST_F(DivideModifierTest, ScatterKeepsEachDiagonalOnAnEvenDraw)
{
    ASSERT_TRUE(Enter(field));
    auto* divide = Place<Core::DivideModifier>(3, 1, Core::Direction::None, std::string("R4"), "Prefab/Building/DivideModifier");
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        Core::Bullet* parent = Flying({3, 1, 0}, 0.0f, 2.0f);
        // The shared generator is seeded just before the split, and `draws` gets the same seed, so
        // both yield the same numbers. The prediction holds only while the modifier makes one draw
        // per diagonal in the order listed here, keeping those of 0.5 or more.
        engine::Random::Shared().Seed(seed);
        engine::Random draws(seed);
        std::vector<float> expected;
        for (float angle : {135.0f, 45.0f, -45.0f, -135.0f})
            if (draws.Value01() >= 0.5f) expected.push_back(angle);
        // Serial ids only grow, so an id from this value on belongs to a child of this split; the
        // parent's id is lower.
        int before = Core::Bullet::NextSerialId();
        divide->ModifyBulletImmed(*parent);
        std::vector<float> angles;
        for (Core::Bullet* b : Bullets())
            if (b->SerialId() >= before) angles.push_back(Core::Extension::ToDegree(b->GetBulletData()->Speed));
        ASSERT_EQ(angles.size(), expected.size()) << "seed " << seed;
        for (std::size_t i = 0; i < angles.size(); ++i) EXPECT_NEAR(angles[i], expected[i], 1e-3f);
        for (Core::Bullet* b : Bullets()) Core::Bullet::HideBullet(*b);
    }
}

TEST_F(DivideModifierTest, TheScatterTemplateCatchesBulletsAcrossMostOfItsTile)
{
    // The scatter's immediate area is wide: a bullet crossing its tile off the middle still
    // splits there, as the balance planner's estimate assumes; the divide's is narrow.
    ASSERT_TRUE(Enter(field));
    struct Row {
        const char* prefab;
        float offset;
        bool split;
    };
    int x = 1;
    for (Row row : {Row{"Prefab/Building/ScatterModifier", 0.35f, true}, Row{"Prefab/Building/ScatterModifier", 0.0f, true},
             Row{"Prefab/Building/DivideModifier", 0.35f, false}, Row{"Prefab/Building/DivideModifier", 0.0f, true}}) {
        // Modifiers of earlier rows stay on the map, so each row moves to a column of its own,
        // from 2 to 5.
        x += 1;
        auto* scatter = Place<Core::DivideModifier>(x, 1, Core::Direction::None, std::string("R4"), row.prefab);
        ASSERT_NE(scatter, nullptr);
        Core::Bullet* b = Core::Bullet::CreateBullet(1, {static_cast<float>(x) + row.offset, 0.0f, 0}, 90.0f, Data(2.0f, 1, 30.0f));
        // 1.5 s at speed 2 carry an unsplit bullet from y = 0 to y = 3, with the modifier at y =
        // 1.
        Steps(75); // up past the modifier's row
        EXPECT_EQ(b->Hided(), row.split) << row.prefab << " at " << row.offset;
        for (Core::Bullet* other : Bullets()) Core::Bullet::HideBullet(*other);
    }
}

TEST_F(DivideModifierTest, DataThatIsNoStringIsReported)
{
    ASSERT_TRUE(Enter(field));
    engine::LogCapture log;
    auto* divide = Place<Core::DivideModifier>(3, 1, Core::Direction::None, Values(), "Prefab/Building/DivideModifier");
    ASSERT_NE(divide, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Data is invalid."));
    Core::Bullet* b = Flying({1, 1, 0}, 0.0f, 2.0f);
    // Two seconds at speed 2 lead from x = 1 to x = 5, across the modifier at 3.
    Steps(100);
    EXPECT_FALSE(b->Hided()) << "a modifier without data swallows nothing";
}

TEST_F(ColorModifierTest, BulletsGetWhiteThenThreeBlendsThenEachColourOfTheTable)
{
    ASSERT_TRUE(Enter(field));
    auto* colour = Place<Core::GradientColorModifier>(3, 1, Core::Direction::None, {}, "Prefab/Building/GradientColorModifier");
    const engine::Rgba white = engine::Rgba::White();
    const auto& table = Core::GradientColorModifier::m_Colors;
    std::vector<engine::Rgba> expected = {white, engine::Rgba::Lerp(white, table[0], 0.25f),
        engine::Rgba::Lerp(white, table[0], 0.5f), engine::Rgba::Lerp(white, table[0], 0.75f), table[0],
        engine::Rgba::Lerp(table[0], table[1], 0.25f)};
    // After the first blends only the full table colours are filled in: i = 8 gives table[1], i =
    // 20 gives table[4]. The blends between them are left as placeholders, and the check below
    // skips those positions.
    for (int i = 6; i < 25; ++i) expected.push_back(i % 4 == 0 ? table[static_cast<std::size_t>(i / 4 - 1)] : engine::Rgba{});
    expected[24] = table[5]; // the cycle of 24 ends on magenta and starts again from it
    for (std::size_t i = 0; i < expected.size(); ++i) {
        Core::Bullet* b = Flying({0, 0, 0}, 0.0f, 0.0f);
        colour->ModifyBulletImmed(*b);
        if (i < 6 || i % 4 == 0) {
            const engine::Rgba c = b->GetBulletData()->Color;
            EXPECT_NEAR(c.r, expected[i].r, 1e-5f) << "bullet " << i + 1;
            EXPECT_NEAR(c.g, expected[i].g, 1e-5f) << "bullet " << i + 1;
            EXPECT_NEAR(c.b, expected[i].b, 1e-5f) << "bullet " << i + 1;
        }
        Core::Bullet::HideBullet(*b);
    }
}

TEST_F(TriggerAreas, TheImmediateAreaActsOncePerPassageAndAgainAfterComingBack)
{
    // A wall at x = 6 sends the bullet back through the modifier at x = 3.
    ASSERT_TRUE(Enter({"......#", "......#", "......#"}));
    auto* colour = Place<Core::GradientColorModifier>(3, 1, Core::Direction::None, {}, "Prefab/Building/GradientColorModifier");
    auto data = Data(3.0f, 1, 30.0f);
    // One bounce lets the bullet turn round at the wall, for a second passage.
    data->Bounce = 1;
    Core::Bullet* b = Core::Bullet::CreateBullet(1, {1, 1, 0}, 0.0f, std::move(data));
    Steps(50); // past the modifier once, at the wall
    // NextColor only looks ahead: the bullet gets this same colour on its way back, so asking did
    // not advance the cycle. It also counts the acts so far, since a second act in the first
    // passage would have moved it on to the 0.5 blend.
    engine::Rgba once = colour->NextColor();
    EXPECT_EQ(b->GetBulletData()->Color, engine::Rgba::White());
    EXPECT_EQ(once, engine::Rgba::Lerp(engine::Rgba::White(), Core::GradientColorModifier::m_Colors[0], 0.25f));
    Steps(120); // back through it
    ASSERT_EQ(b->GetBulletData()->BounceCounter, 1);
    EXPECT_EQ(b->GetBulletData()->Color, once);
}

TEST_F(TriggerAreas, TheContinuousAreaActsOnlyOnBulletsWhoseCentreIsInside)
{
    ASSERT_TRUE(Enter(field));
    auto data = Values();
    data->ActiveTime = 100.0f;
    Core::ValueModifier* modifier = PlaceValue(3, 1, Core::Direction::None, data);
    ASSERT_NE(modifier->GetContinuousTrigger(), nullptr);
    // Passing 0.8 from the centre: the colliders touch, the centre never enters.
    Core::Bullet* grazing = Flying({0, 1.8f, 0}, 0.0f, 2.0f);
    Core::Bullet* through = Flying({0, 1.0f, 0}, 0.0f, 2.0f);
    Steps(150);
    EXPECT_NEAR(grazing->GetBulletData()->ActiveTime, 30.0f, 1e-5f);
    // A full crossing adds about 100, but the shares come in whole steps of 0.04 / 1.5, so the
    // bound leaves room below that.
    EXPECT_GT(through->GetBulletData()->ActiveTime, 30.0f + 90.0f);
}
