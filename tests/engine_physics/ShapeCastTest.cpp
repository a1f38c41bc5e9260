#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "PhysicsFixture.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsDebugDraw2D.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {
constexpr float Eps = 1e-4f;

void ExpectNear(Vec2 actual, Vec2 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, Eps) << what;
    EXPECT_NEAR(actual.y, expected.y, Eps) << what;
}
} // namespace

TEST_F(PhysicsTest, PointTestsCountTheOutlineAndFollowRotationAndScale)
{
    auto* circle = Circle("Circle", {0, 0}, 1.0f);
    auto* box = Box("Box", {10, 0}, {2, 1});
    struct Case {
        Vec2 point;
        bool inCircle;
        bool inBox;
    };
    const Case plain[] = {
        {{1, 0}, true, false},
        {{0, -1}, true, false},
        {{0.71f, 0.71f}, false, false},
        {{11, 0.5f}, false, true},
        {{9, -0.5f}, false, true},
        {{10, 0.5f}, false, true},
        {{11.01f, 0}, false, false},
        {{10, 0.51f}, false, false},
    };
    for (const Case& c : plain) {
        EXPECT_EQ(circle->OverlapPoint(c.point), c.inCircle) << c.point.x << "," << c.point.y;
        EXPECT_EQ(box->OverlapPoint(c.point), c.inBox) << c.point.x << "," << c.point.y;
    }

    // Turned a quarter: the box now stands 2 high; scaled (3, 0.5), the circle grows by 3.
    box->GetTransform().SetRotation(90.0f);
    circle->GetTransform().SetLocalScale({3, 0.5f, 1});
    const Case turned[] = {
        {{3, 0}, true, false},
        {{0, 3}, true, false},
        {{3.01f, 0}, false, false},
        {{10, 1}, false, true},
        {{10.5f, -1}, false, true},
        {{11, 0}, false, false},
    };
    for (const Case& c : turned) {
        EXPECT_EQ(circle->OverlapPoint(c.point), c.inCircle) << c.point.x << "," << c.point.y;
        EXPECT_EQ(box->OverlapPoint(c.point), c.inBox) << c.point.x << "," << c.point.y;
    }
    // A 45° square of size 2 scaled 2: a diamond reaching sqrt(8) along the axes.
    box->SetSize({2, 2});
    box->GetTransform().SetRotation(45.0f);
    box->GetTransform().SetLocalScale({2, 2, 1});
    EXPECT_TRUE(box->OverlapPoint({10 + 2.12f, 0}));
    EXPECT_FALSE(box->OverlapPoint({10 + 1.8f, 1.8f}));
    // The offset turns and scales with the object.
    box->SetOffset({1, 0});
    EXPECT_TRUE(box->OverlapPoint({10 + std::sqrt(2.0f), std::sqrt(2.0f)}));
}

TEST_F(PhysicsTest, RotatedAndScaledBoxesOverlapAsPlaced)
{
    // A thin bar turned 45° reaches a point a plain one would miss, and misses one it would hit.
    auto* bar = Box("Bar", {0, 0}, {4, 0.2f}, "Wall", true);
    auto* near = Circle("Near", {1.2f, 1.2f}, 0.1f, "Bullet");
    auto* far = Circle("Far", {1.8f, 0}, 0.1f, "Bullet");
    world.FixedStep(scene);
    EXPECT_EQ(world.ContactCount(), 1u); // far touches the plain bar
    bar->GetTransform().SetRotation(45.0f);
    world.FixedStep(scene);
    EXPECT_EQ(world.ContactCount(), 1u);
    EXPECT_EQ(world.OverlapPoint({1.2f, 1.2f}, Layers::Mask(Layers::NameToLayer("Bullet"))), near);
    // Scaled by 0.5 along its own x: it no longer reaches (1.2, 1.2) — nothing touches.
    bar->GetTransform().SetLocalScale({0.5f, 1, 1});
    log.clear();
    world.FixedStep(scene);
    EXPECT_EQ(world.ContactCount(), 0u);
    // Box against box: a turned square touches a plain one only by its corner.
    auto* a = Box("A", {5, 0}, {1, 1});
    auto* b = Box("B", {5 + 0.5f + std::sqrt(0.5f) - 0.01f, 0}, {1, 1});
    b->GetTransform().SetRotation(45.0f);
    world.FixedStep(scene);
    EXPECT_EQ(world.ContactCount(), 1u);
    MoveTo(b, {5 + 0.5f + std::sqrt(0.5f) + 0.01f, 0});
    world.FixedStep(scene);
    EXPECT_EQ(world.ContactCount(), 0u);
    (void)far;
    (void)a;
}

TEST_F(PhysicsTest, CircleIntoWallGetsTheFaceNormal)
{
    // A wall whose right face (x = 0) has the normal (1, 0); a bullet moving at (-3, 1).
    Box("Wall", {-0.5f, 0}, {1, 4}, "Wall", true);
    auto* bullet = Circle("Bullet", {1, 0}, 0.1f, "Bullet");
    const Vec2 dir = Vec2{-3, 1}.Normalized();
    std::array<RaycastHit2D, 4> hits{};
    const std::uint32_t wallMask = Layers::Mask(Layers::NameToLayer("Wall"));

    // From afar: it travels until its edge meets the face.
    int n = Physics2D::ShapeCast(*bullet, dir, 5.0f, wallMask, hits, false);
    ASSERT_EQ(n, 1);
    ExpectNear(hits[0].normal, {1, 0}, "normal");
    const float travel = 0.9f / (3.0f / std::sqrt(10.0f));
    EXPECT_NEAR(hits[0].distance, travel, Eps);
    EXPECT_NEAR(hits[0].fraction, travel / 5.0f, Eps);
    ExpectNear(hits[0].centroid, Vec2{1, 0} + dir * travel, "centroid");
    ExpectNear(hits[0].point, hits[0].centroid - Vec2{0.1f, 0}, "point");
    EXPECT_EQ(hits[0].collider.Get()->GetGameObject().Name(), "Wall");

    // Already inside the face, as on the step its enter arrives: distance 0, the same normal,
    // and the bounce it feeds reflects (-3, 1) into (3, 1).
    MoveTo(bullet, {0.05f, 0.3f});
    n = bullet->Cast(dir, 1.0f, ContactFilter2D::Mask(wallMask, false), hits);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(hits[0].distance, 0.0f);
    ExpectNear(hits[0].normal, {1, 0}, "normal when overlapping");
    const Vec2 v{-3, 1};
    const Vec2 r = v - hits[0].normal * (2.0f * Vec2::Dot(v, hits[0].normal));
    ExpectNear(r, {3, 1}, "reflection");

    // Short of the wall: nothing.
    MoveTo(bullet, {3, 0});
    EXPECT_EQ(Physics2D::ShapeCast(*bullet, dir, 1.0f, wallMask, hits), 0);
}

TEST_F(PhysicsTest, CastNormalsOnFacesCornersAndCircles)
{
    struct Case {
        const char* what;
        Vec2 from;
        Vec2 dir;
        Vec2 normal;
        float distance;
    };
    // Target: a 2 × 2 box at the origin turned 90° (same outline, tests the turned frame);
    // caster: a circle of radius 0.5.
    auto* box = Box("Box", {0, 0}, {2, 2}, "Wall", true);
    box->GetTransform().SetRotation(90.0f);
    auto* caster = Circle("Caster", {0, 0}, 0.5f, "Bullet");
    const float diag = std::sqrt(0.5f);
    const Case cases[] = {
        {"top face", {0.3f, 4}, {0, -1}, {0, 1}, 2.5f},
        {"left face", {-4, -0.2f}, {1, 0}, {-1, 0}, 2.5f},
        {"corner", {3, 3}, {-1, -1}, {diag, diag}, std::sqrt(8.0f) - 0.5f},
    };
    std::array<RaycastHit2D, 2> hits{};
    for (const Case& c : cases) {
        MoveTo(caster, c.from);
        ASSERT_EQ(caster->Cast(c.dir, 10.0f, {}, hits), 1) << c.what;
        ExpectNear(hits[0].normal, c.normal, c.what);
        EXPECT_NEAR(hits[0].distance, c.distance, Eps) << c.what;
    }
    // Circle against circle: the normal runs from the target's centre to the contact.
    auto* ball = Circle("Ball", {10, 0}, 1.0f, "Enemy");
    MoveTo(caster, {10, 5});
    ASSERT_EQ(caster->Cast({0, -1}, 10.0f, {}, hits), 1);
    ExpectNear(hits[0].normal, {0, 1}, "circle");
    ExpectNear(hits[0].point, {10, 1}, "circle point");
    EXPECT_NEAR(hits[0].distance, 3.5f, Eps);

    // A box cast onto a circle and onto a box.
    auto* mover = Box("Mover", {10, -5}, {1, 1}, "Bullet");
    ASSERT_EQ(mover->Cast({0, 1}, 10.0f, ContactFilter2D::Mask(Layers::Mask(Layers::NameToLayer("Enemy"))), hits), 1);
    ExpectNear(hits[0].normal, {0, -1}, "box onto circle");
    ExpectNear(hits[0].point, {10, -1}, "box onto circle point");
    EXPECT_NEAR(hits[0].distance, 3.5f, Eps);
    MoveTo(mover, {5, 0.5f});
    ASSERT_EQ(mover->Cast({-1, 0}, 10.0f, ContactFilter2D::Mask(Layers::Mask(Layers::NameToLayer("Wall"))), hits), 1);
    ExpectNear(hits[0].normal, {1, 0}, "box onto box");
    EXPECT_NEAR(hits[0].distance, 3.5f, Eps);
    EXPECT_NEAR(hits[0].point.x, 1.0f, Eps);
    EXPECT_NEAR(hits[0].point.y, 0.5f, Eps) << "middle of the touching faces";
    (void)ball;
}

TEST_F(PhysicsTest, CastResultsAreNearestFirstAndFiltered)
{
    // Walls at x = 3, 6, 9 (built out of order), a trigger area at 4.5 and one on the caster.
    Box("W9", {9, 0}, {1, 1}, "Wall", true);
    Box("W3", {3, 0}, {1, 1}, "Wall", true);
    auto* w6 = Box("W6", {6, 0}, {1, 1}, "Wall", true);
    auto* area = Circle("Area", {4.5f, 0}, 0.4f, "Default", true);
    area->SetIsTrigger(true);
    auto* caster = Circle("Caster", {0, 0}, 0.25f, "Bullet");
    caster->GetGameObject().AddComponent<BoxCollider2D>(); // same object: never reported
    std::array<RaycastHit2D, 8> hits{};

    int n = Physics2D::ShapeCast(*caster, {1, 0}, 20.0f, Layers::AllMask, hits);
    ASSERT_EQ(n, 4);
    const char* order[] = {"W3", "Area", "W6", "W9"};
    for (int i = 0; i < n; ++i) EXPECT_EQ(hits[static_cast<std::size_t>(i)].collider->GetGameObject().Name(), order[i]);
    EXPECT_LT(hits[0].distance, hits[1].distance);

    // Triggers left out, the layer mask obeyed, the distance limit respected.
    n = Physics2D::ShapeCast(*caster, {1, 0}, 20.0f, Layers::AllMask, hits, false);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(Physics2D::ShapeCast(*caster, {1, 0}, 20.0f, Layers::Mask(Layers::NameToLayer("Enemy")), hits), 0);
    EXPECT_EQ(Physics2D::ShapeCast(*caster, {1, 0}, 5.0f, Layers::AllMask, hits, false), 1);

    // Fewer slots than hits: the nearest ones are kept.
    std::array<RaycastHit2D, 2> two{};
    n = Physics2D::ShapeCast(*caster, {1, 0}, 20.0f, Layers::AllMask, two, false);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(two[0].collider->GetGameObject().Name(), "W3");
    EXPECT_EQ(two[1].collider->GetGameObject().Name(), "W6");

    // Zero direction: only what overlaps now.
    MoveTo(caster, {3.4f, 0});
    n = Physics2D::ShapeCast(*caster, {0, 0}, 5.0f, Layers::AllMask, hits);
    ASSERT_EQ(n, 1);
    ExpectNear(hits[0].normal, {1, 0}, "zero direction");

    // Point queries see the others where the last step put them: the corner of W6 counts.
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {6.5f, 0.5f}), w6);
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {7.6f, 0}), nullptr);
    std::array<Collider2D*, 4> all{};
    EXPECT_EQ(world.OverlapPointAll({3.4f, 0}, Layers::AllMask, all), 1) << "the caster moved since";
    world.FixedStep(scene);
    ASSERT_EQ(world.OverlapPointAll({3.4f, 0}, Layers::AllMask, all), 3); // the wall and the caster's two
    EXPECT_LT(all[0]->GetInstanceID(), all[1]->GetInstanceID());
    EXPECT_LT(all[1]->GetInstanceID(), all[2]->GetInstanceID());
}

TEST_F(PhysicsTest, QueriesSeeCollidersJoinedSinceTheLastStepOnTheirOwnLayersOnly)
{
    const std::uint32_t wallMask = Layers::Mask(Layers::NameToLayer("Wall"));
    const std::uint32_t enemyMask = Layers::Mask(Layers::NameToLayer("Enemy"));
    const std::uint32_t bulletMask = Layers::Mask(Layers::NameToLayer("Bullet"));
    Box("W", {3, 5}, {1, 1}, "Wall", true);
    auto* area = Box("Area", {0, 5}, {2, 2}, "Default", true);
    area->SetIsTrigger(true);
    world.FixedStep(scene);

    // A crowd fired since the step, and an enemy that joined among it.
    Collider2D* first = nullptr;
    for (int i = 0; i < 40; ++i) {
        Collider2D* b = Circle("B" + std::to_string(i), {0.02f * static_cast<float>(i), 5}, 0.2f, "Bullet");
        if (first == nullptr) first = b;
    }
    auto* enemy = Circle("E", {0, 5}, 0.3f, "Enemy");
    EXPECT_EQ(world.OverlapPoint({0, 5}, enemyMask), enemy);
    EXPECT_EQ(world.OverlapPoint({0, 5}, bulletMask), first);
    EXPECT_EQ(world.OverlapPoint({0, 5}, wallMask), nullptr);
    std::array<RaycastHit2D, 4> hits{};
    ASSERT_EQ(enemy->Cast({1, 0}, 5.0f, ContactFilter2D::Mask(wallMask), hits), 1);
    EXPECT_EQ(hits[0].collider->GetGameObject().Name(), "W");
    EXPECT_NEAR(hits[0].distance, 2.2f, Eps);
    // From a placement the caller hands in, the sweep starts there.
    ASSERT_EQ(enemy->Cast(Shape2D::Circle({2, 5}, 0.3f), {1, 0}, 5.0f, ContactFilter2D::Mask(wallMask), hits), 1);
    EXPECT_NEAR(hits[0].distance, 0.2f, Eps);

    // Joined on one layer and placed again on another before the next step: found on the new one.
    enemy->GetGameObject().SetLayer(Layers::NameToLayer("Wall"));
    enemy->SetRadius(0.35f);
    EXPECT_EQ(world.OverlapPoint({0, 5}, wallMask), enemy);
    EXPECT_EQ(world.OverlapPoint({0, 5}, enemyMask), nullptr);
    ASSERT_EQ(first->Cast({1, 0}, 5.0f, ContactFilter2D::Mask(wallMask), hits), 2);
    EXPECT_EQ(hits[0].collider.Get(), enemy);

    // Once stepped, the grids hold them all.
    world.FixedStep(scene);
    EXPECT_EQ(world.OverlapPoint({0, 5}, wallMask), enemy);
    EXPECT_EQ(world.OverlapPoint({0, 5}, bulletMask), first);
    EXPECT_EQ(world.OverlapPoint({0, 5}, Layers::AllMask), area);
}

TEST_F(PhysicsTest, QueriesWithoutAWorldOrAfterDestruction)
{
    Scene bare;
    GameObject* go = bare.CreateGameObject("Lonely");
    auto* c = go->AddComponent<CircleCollider2D>();
    std::array<RaycastHit2D, 2> hits{};
    EXPECT_EQ(Physics2D::ShapeCast(*c, {1, 0}, 5.0f, Layers::AllMask, hits), 0);
    EXPECT_EQ(Physics2D::OverlapPoint(bare, {0, 0}), nullptr);
    EXPECT_TRUE(c->OverlapPoint({0.5f, 0})) << "the point test needs no world";

    // A destroyed target is no longer hit, and a kept result reads none once it is freed.
    auto* wall = Box("Wall", {3, 0}, {1, 1}, "Wall", true);
    auto* caster = Circle("Caster", {0, 0}, 0.25f, "Bullet");
    ASSERT_EQ(caster->Cast({1, 0}, 10.0f, {}, hits), 1);
    scene.Destroy(&wall->GetGameObject());
    EXPECT_EQ(caster->Cast({1, 0}, 10.0f, {}, hits), 0);
    scene.FlushDestroyed();
    EXPECT_FALSE(hits[0].collider);
}

TEST_F(PhysicsTest, DebugDrawOutlinesEveryCollider)
{
    struct Counter : PhysicsDebugDraw2D {
        int segments = 0;
        int circles = 0;
        void DrawSegment(Vec2, Vec2, Rgba) override { ++segments; }
        void DrawCircle(Vec2, float, Rgba) override { ++circles; }
    } draw;
    Box("Wall", {3, 0}, {1, 1}, "Wall", true);
    Circle("A", {0, 0}, 0.25f);
    auto* hidden = Circle("B", {0, 0}, 0.25f);
    hidden->GetGameObject().SetActive(false);
    world.DrawColliders(draw);
    EXPECT_EQ(draw.segments, 4);
    EXPECT_EQ(draw.circles, 1);
}
