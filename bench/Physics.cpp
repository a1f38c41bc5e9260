// One fixed step of the trigger physics on a crowded level, against the same scene built from
// Box2D 2.4 sensors. Both sides move every moving object by setting its placement, then find
// the overlapping pairs and hand enter / stay / exit to empty handlers:
//
//   20,000 bullets   circles of radius 0.1, moving
//    2,000 enemies   circles of radius 0.4, moving
//      400 walls     static unit boxes
//      100 areas     static circles of diameter 1.5
//
// on a 64 × 64 world, bullets touching enemies, walls and areas (no other pair notifies).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "support/AllocationCounter.h"

#ifdef REFRACT_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

namespace {

constexpr int BulletCount = 20000;
constexpr int EnemyCount = 2000;
constexpr int WallCount = 400;
constexpr int AreaCount = 100;
constexpr float WorldSize = 64.0f;
// A bullet at speed 6 moves 0.12 a step, a little more than its radius, and an enemy at 1.5 moves
// 0.03, so most contacts last several steps.
constexpr float Dt = 0.02f;
constexpr float BulletRadius = 0.1f;
constexpr float EnemyRadius = 0.4f;
constexpr float AreaRadius = 0.75f;

// Shared by the handlers of both engines, so each benchmark that reports it sets it to zero after
// its warm-up steps.
std::uint64_t g_Events = 0;

// The layout both engines are given: starting points, velocities, static placements.
struct Layout {
    // Position and velocity in world units and units per second. This is the master copy of the
    // motion: the engine objects are overwritten from it at each step and never read back.
    struct Mover {
        float x, y, vx, vy;
    };
    std::vector<Mover> bullets;
    std::vector<Mover> enemies;
    std::vector<std::pair<float, float>> walls; // box centres
    std::vector<std::pair<float, float>> areas;

    Layout()
    {
        // A fixed linear congruential sequence, so every run builds the same level.
        std::uint32_t seed = 12345u;
        // Yields a float in [0, 1). The seed wraps modulo 2^32, and its top 24 bits fit a float
        // exactly, so the result can't round up to 1. The first draw turns 12345 into 87628868,
        // which shifted right by 8 is 342300, and divided by 2^24 gives about 0.0204.
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        // The angle is drawn first, then x and y, as a braced list is evaluated left to right.
        // Changing the order or number of draws changes everything placed after it.
        auto mover = [&](float speed) {
            const float angle = next() * 6.2831853f;
            return Mover{next() * WorldSize, next() * WorldSize, std::cos(angle) * speed, std::sin(angle) * speed};
        };
        for (int i = 0; i < BulletCount; ++i) bullets.push_back(mover(6.0f));
        for (int i = 0; i < EnemyCount; ++i) enemies.push_back(mover(1.5f));
        // Rounding down and adding 0.5 centres each box on a whole grid cell, from 0.5 to 63.5: a
        // draw of 0.3 gives 19.2, then 19.5. Two walls may land on the same cell, and both are
        // kept.
        for (int i = 0; i < WallCount; ++i)
            walls.emplace_back(std::floor(next() * WorldSize) + 0.5f, std::floor(next() * WorldSize) + 0.5f);
        for (int i = 0; i < AreaCount; ++i) areas.emplace_back(next() * WorldSize, next() * WorldSize);
    }

    // Bounces by reversing the velocity, without clamping the position. As the step length is
    // constant, the next step undoes the overshoot: from x = 0.05 with vx = -6 a bullet goes to
    // -0.07, turns, and is back at 0.05 one step later. A varying step could leave it outside,
    // flipping its direction again and again.
    static void Advance(Mover& m)
    {
        m.x += m.vx * Dt;
        m.y += m.vy * Dt;
        if (m.x < 0.0f || m.x > WorldSize) m.vx = -m.vx;
        if (m.y < 0.0f || m.y > WorldSize) m.vy = -m.vy;
    }
};

// -------------------------------------------------------------------------------------------
// Ours

class EmptyHandler : public engine::Behaviour {
public:
    void OnTriggerEnter2D(engine::Collider2D&) override { ++g_Events; }
    void OnTriggerStay2D(engine::Collider2D&) override { ++g_Events; }
    void OnTriggerExit2D(engine::Collider2D&) override { ++g_Events; }
};

// Builds the layout as scene objects, then drives the physics system directly instead of running
// whole scene frames. Each instance has its own layout, identical at the start because the seed is
// fixed.
struct OurScene {
    Layout layout;
    engine::Scene scene;
    // Bound to the system that the scene creates in the constructor's initialiser, so it must stay
    // declared after the scene.
    engine::PhysicsWorld2D& world;
    // Not owned: the transforms belong to the scene's objects. Entry i matches entry i of the
    // layout's list, which Move relies on.
    std::vector<engine::Transform*> bullets;
    std::vector<engine::Transform*> enemies;

    OurScene() : world(scene.AddSystem<engine::PhysicsWorld2D>())
    {
        using engine::PhysicsSettings;
        const int bullet = engine::Layers::NameToLayer("Bullet");
        const int enemy = engine::Layers::NameToLayer("Enemy");
        const int wall = engine::Layers::NameToLayer("Wall");
        const int area = engine::Layers::Default;
        // Clears all the masks before the bullet layer gets its own. Run afterwards, this loop
        // would wipe that mask too; left out, other layer pairs could keep notifying and the load
        // would no longer match the Box2D scene.
        for (int layer = 0; layer < engine::Layers::Count; ++layer) PhysicsSettings::SetLayerCollisionMask(layer, 0);
        PhysicsSettings::SetLayerCollisionMask(
            bullet, engine::Layers::Mask(enemy) | engine::Layers::Mask(wall) | engine::Layers::Mask(area));

        // Returns the object inactive, so that its collider and handler are fully set up before it
        // goes live. Each caller has to activate it once its components are in place.
        auto make = [&](int layer, float x, float y) {
            engine::GameObject* go = scene.CreateGameObject("o");
            go->SetLayer(layer);
            go->GetTransform().SetPosition({x, y, 0});
            go->SetActive(false);
            return go;
        };
        auto movers = [&](const auto& moves, int layer, float radius, std::vector<engine::Transform*>& out) {
            for (const auto& m : moves) {
                engine::GameObject* go = make(layer, m.x, m.y);
                go->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
                go->AddComponent<EmptyHandler>();
                go->SetActive(true);
                out.push_back(&go->GetTransform());
            }
        };
        movers(layout.bullets, bullet, BulletRadius, bullets);
        movers(layout.enemies, enemy, EnemyRadius, enemies);
        for (const auto& [x, y] : layout.walls) {
            engine::GameObject* go = make(wall, x, y);
            auto* box = go->AddComponent<engine::BoxCollider2D>();
            box->SetSize({1, 1});
            // Walls and areas are placed once and Move never touches them, which is what lets them
            // be marked static.
            box->SetStatic(true);
            go->AddComponent<EmptyHandler>();
            go->SetActive(true);
        }
        for (const auto& [x, y] : layout.areas) {
            engine::GameObject* go = make(area, x, y);
            auto* circle = go->AddComponent<engine::CircleCollider2D>();
            circle->SetRadius(AreaRadius);
            circle->SetStatic(true);
            circle->SetIsTrigger(true);
            go->AddComponent<EmptyHandler>();
            go->SetActive(true);
        }
    }
    // The layer masks are static settings that outlive this scene, so they are reset for whatever
    // runs next in the process.
    ~OurScene() { engine::PhysicsSettings::ResetLayerCollisions(); }

    // What the game's behaviours do before the physics step: move every bullet and enemy.
    void Move()
    {
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            Layout::Mover& m = layout.bullets[i];
            Layout::Advance(m);
            bullets[i]->SetPosition({m.x, m.y, 0});
        }
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            Layout::Mover& m = layout.enemies[i];
            Layout::Advance(m);
            enemies[i]->SetPosition({m.x, m.y, 0});
        }
    }
    void Step()
    {
        Move();
        // Runs after the moves, so the pairs found belong to this step's positions.
        world.FixedStep(scene);
    }
};

void BM_TriggerStep_Refract(benchmark::State& state)
{
    OurScene s;
    for (int i = 0; i < 50; ++i) s.Step(); // warm: every array has grown to the scene's size
    g_Events = 0;
    std::uint64_t steps = 0;
    bench::AllocationScope allocations;
    for (auto _ : state) {
        s.Step();
        ++steps;
    }
    // Read before any counter is stored, since adding an entry to the counter map can itself
    // allocate. The right-hand side is evaluated first.
    state.counters["allocs_per_step"] = static_cast<double>(allocations.Count()) / static_cast<double>(steps);
    state.counters["events_per_step"] = static_cast<double>(g_Events) / static_cast<double>(steps);
    // A snapshot after the last step, unlike the two averages above.
    state.counters["contacts"] = static_cast<double>(s.world.ContactCount());
}
BENCHMARK(BM_TriggerStep_Refract)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The physics step alone (transform sync, pair finding, delivery), the objects' moves left
// out of the timing.
void BM_TriggerStepOnly_Refract(benchmark::State& state)
{
    OurScene s;
    for (int i = 0; i < 50; ++i) s.Step();
    std::uint64_t steps = 0;
    // Pausing the timer doesn't pause this scope, so allocations made in Move would be counted
    // here as well.
    bench::AllocationScope allocations;
    for (auto _ : state) {
        state.PauseTiming();
        s.Move();
        state.ResumeTiming();
        s.world.FixedStep(s.scene);
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(allocations.Count()) / static_cast<double>(steps);
}
BENCHMARK(BM_TriggerStepOnly_Refract)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// -------------------------------------------------------------------------------------------
// Box2D 2.4: dynamic sensor bodies placed with SetTransform, static sensors, a contact
// listener for begin / end and a walk of the touching contacts for the per-step stay.

#ifdef REFRACT_HAVE_BOX2D

struct Handler {
    // Virtual like the engine's behaviours, so both sides pay for a dynamic call per event.
    // Calling through a member pointer still dispatches virtually.
    virtual ~Handler() = default;
    virtual void Enter() { ++g_Events; }
    virtual void Stay() { ++g_Events; }
    virtual void Exit() { ++g_Events; }
};

class Listener : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override { Notify(contact, &Handler::Enter); }
    void EndContact(b2Contact* contact) override { Notify(contact, &Handler::Exit); }

    // Tells both bodies of the pair, so each call adds two events. It is static so that the stay
    // walk in Step can use it too. The user data is used unchecked: every body must come from
    // Make, which stores its handler there.
    static void Notify(b2Contact* contact, void (Handler::*call)())
    {
        auto* a = reinterpret_cast<Handler*>(contact->GetFixtureA()->GetBody()->GetUserData().pointer);
        auto* b = reinterpret_cast<Handler*>(contact->GetFixtureB()->GetBody()->GetUserData().pointer);
        (a->*call)();
        (b->*call)();
    }
};

struct Box2DScene {
    // Box2D pairs two fixtures only if each one's mask holds the other's category. The bullet mask
    // is 2 + 4 + 8 = 14 and the others' is 1, so bullet and enemy pass (14 & 2, 1 & 1), while two
    // bullets (14 & 1) or two enemies (1 & 2) do not.
    enum : std::uint16_t { BulletBit = 1, EnemyBit = 2, WallBit = 4, AreaBit = 8 };
    Layout layout;
    // No gravity: the bodies are dynamic and would otherwise pick up speed and drift from the
    // places set for them.
    b2World world{b2Vec2(0.0f, 0.0f)};
    Listener listener;
    // Held by pointer because the bodies store the raw addresses, which must stay valid while this
    // vector grows.
    std::vector<std::unique_ptr<Handler>> handlers;
    std::vector<b2Body*> bullets;
    std::vector<b2Body*> enemies;

    b2Body* Make(b2BodyType type, float x, float y, const b2Shape& shape, std::uint16_t category, std::uint16_t mask)
    {
        handlers.push_back(std::make_unique<Handler>());
        b2BodyDef def;
        def.type = type;
        def.position.Set(x, y);
        def.allowSleep = false; // a sleeping pair is not updated: keep the comparison honest
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(handlers.back().get());
        b2Body* body = world.CreateBody(&def);
        b2FixtureDef fixture;
        // Box2D clones the shape in CreateFixture, so one shape on the constructor's stack can
        // serve thousands of bodies.
        fixture.shape = &shape;
        // Sensors report contacts without pushing the bodies apart, so the layout alone decides
        // the motion.
        fixture.isSensor = true;
        fixture.filter.categoryBits = category;
        fixture.filter.maskBits = mask;
        body->CreateFixture(&fixture);
        return body;
    }

    Box2DScene()
    {
        world.SetContactListener(&listener);
        b2CircleShape bullet;
        bullet.m_radius = BulletRadius;
        b2CircleShape enemy;
        enemy.m_radius = EnemyRadius;
        b2PolygonShape wall;
        // SetAsBox takes half extents, so this is the same 1 x 1 box as in the other scene.
        wall.SetAsBox(0.5f, 0.5f);
        b2CircleShape area;
        area.m_radius = AreaRadius;
        // The movers are dynamic because Box2D makes contacts only when at least one of the two
        // bodies is; kinematic bullets would never meet the static walls and areas.
        for (const auto& m : layout.bullets)
            bullets.push_back(Make(b2_dynamicBody, m.x, m.y, bullet, BulletBit, EnemyBit | WallBit | AreaBit));
        for (const auto& m : layout.enemies) enemies.push_back(Make(b2_dynamicBody, m.x, m.y, enemy, EnemyBit, BulletBit));
        for (const auto& [x, y] : layout.walls) Make(b2_staticBody, x, y, wall, WallBit, BulletBit);
        for (const auto& [x, y] : layout.areas) Make(b2_staticBody, x, y, area, AreaBit, BulletBit);
    }

    void Step()
    {
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            Layout::Mover& m = layout.bullets[i];
            Layout::Advance(m);
            bullets[i]->SetTransform(b2Vec2(m.x, m.y), 0.0f);
        }
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            Layout::Mover& m = layout.enemies[i];
            Layout::Advance(m);
            enemies[i]->SetTransform(b2Vec2(m.x, m.y), 0.0f);
        }
        // One velocity and one position iteration are enough, as sensors leave nothing to solve.
        // Begin and end are delivered inside this call.
        world.Step(Dt, 1, 1);
        // Box2D has no stay callback, so this walk supplies it. A pair that begins touching in
        // this step gets Enter above and Stay here, four events in all, then two in each later
        // step while it lasts.
        for (b2Contact* c = world.GetContactList(); c != nullptr; c = c->GetNext())
            if (c->IsTouching()) Listener::Notify(c, &Handler::Stay);
    }
};

void BM_TriggerStep_Box2D(benchmark::State& state)
{
    Box2DScene s;
    for (int i = 0; i < 50; ++i) s.Step();
    g_Events = 0;
    std::uint64_t steps = 0;
    bench::AllocationScope allocations;
    for (auto _ : state) {
        s.Step();
        ++steps;
    }
    std::size_t touching = 0;
    // The list also holds pairs whose bounding boxes overlap while their shapes do not, so only
    // touching ones are counted. The walk comes after the timed loop.
    for (b2Contact* c = s.world.GetContactList(); c != nullptr; c = c->GetNext())
        if (c->IsTouching()) ++touching;
    state.counters["allocs_per_step"] = static_cast<double>(allocations.Count()) / static_cast<double>(steps);
    state.counters["events_per_step"] = static_cast<double>(g_Events) / static_cast<double>(steps);
    state.counters["contacts"] = static_cast<double>(touching);
}
BENCHMARK(BM_TriggerStep_Box2D)->Unit(benchmark::kMillisecond)->MinTime(2.0);

#endif

} // namespace
