#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "engine/scene/ComponentRegistry.h"

using namespace engine;
using physics_test::Heard;
using physics_test::PhysicsTest;
using physics_test::Recorder;

TEST_F(PhysicsTest, EnterStayExitAndReentry)
{
    auto* area = Circle("Area", {0, 0}, 1.0f, "Default", true);
    auto* bullet = Circle("Bullet", {5, 0}, 0.1f, "Bullet");
    (void)area;
    EXPECT_EQ(Step(), Heard{});

    MoveTo(bullet, {0.5f, 0});
    EXPECT_EQ(Step(), (Heard{"Area.Enter(Bullet)", "Bullet.Enter(Area)", "Area.Stay(Bullet)", "Bullet.Stay(Area)"}));
    EXPECT_EQ(world.ContactCount(), 1u);
    EXPECT_EQ(Step(), (Heard{"Area.Stay(Bullet)", "Bullet.Stay(Area)"}));

    MoveTo(bullet, {5, 0});
    EXPECT_EQ(Step(), (Heard{"Area.Exit(Bullet)", "Bullet.Exit(Area)"}));
    EXPECT_EQ(Step(), Heard{});
    EXPECT_EQ(world.ContactCount(), 0u);

    MoveTo(bullet, {-1.05f, 0}); // touching the outline counts
    EXPECT_EQ(Step(), (Heard{"Area.Enter(Bullet)", "Bullet.Enter(Area)", "Area.Stay(Bullet)", "Bullet.Stay(Area)"}));
}

TEST_F(PhysicsTest, PairsAreDeliveredByInstanceIdsAndExitsFirst)
{
    auto* a = Circle("A", {0, 0}, 1.0f);
    auto* b = Circle("B", {0.5f, 0}, 1.0f);
    auto* c = Circle("C", {10, 0}, 1.0f);
    EXPECT_EQ(Step(), (Heard{"A.Enter(B)", "B.Enter(A)", "A.Stay(B)", "B.Stay(A)"}));

    // B leaves A for C, and C moves onto A: exits of the step come before any enter.
    MoveTo(b, {10.5f, 0});
    MoveTo(c, {0.2f, 0});
    EXPECT_EQ(Step(), (Heard{"A.Exit(B)", "B.Exit(A)", "A.Enter(C)", "C.Enter(A)", "A.Stay(C)", "C.Stay(A)"}));
    (void)a;
}

TEST_F(PhysicsTest, DeactivationEndsPairsAtOnceAndTheLeaverHearsNothing)
{
    auto* area = Box("Area", {0, 0}, {2, 2}, "Default", true);
    auto* bullet = Circle("Bullet", {0, 0}, 0.1f, "Bullet");
    Step();
    bullet->GetGameObject().SetActive(false);
    EXPECT_EQ(log, Heard{}) << "exits wait for the next step outside a step";
    EXPECT_EQ(Step(), Heard{"Area.Exit(Bullet)"});
    EXPECT_EQ(Step(), Heard{});

    bullet->GetGameObject().SetActive(true);
    EXPECT_EQ(Step(), (Heard{"Area.Enter(Bullet)", "Bullet.Enter(Area)", "Area.Stay(Bullet)", "Bullet.Stay(Area)"}));

    // Disabling only the collider: its object is still active and hears the exit too.
    bullet->SetEnabled(false);
    EXPECT_EQ(Step(), (Heard{"Area.Exit(Bullet)", "Bullet.Exit(Area)"}));
    EXPECT_EQ(world.ColliderCount(), 1u);
    (void)area;
}

TEST_F(PhysicsTest, DestructionEndsPairsAndNothingReachesTheDestroyed)
{
    auto* area = Box("Area", {0, 0}, {2, 2}, "Default", true);
    auto* bullet = Circle("Bullet", {0, 0}, 0.1f, "Bullet");
    Handle<Collider2D> hBullet(bullet);
    Step();

    // Marked for destruction: gone from the next step on, its partner hears the exit.
    scene.Destroy(&bullet->GetGameObject());
    EXPECT_EQ(Step(), Heard{"Area.Exit(Bullet)"});
    scene.FlushDestroyed();
    EXPECT_FALSE(hBullet);
    EXPECT_EQ(Step(), Heard{});

    // Destroyed and freed before any step: the exit goes out while it still exists.
    auto* other = Circle("Other", {0.5f, 0}, 0.1f, "Bullet");
    Step();
    scene.Destroy(&other->GetGameObject());
    log.clear();
    scene.FlushDestroyed();
    EXPECT_EQ(log, Heard{"Area.Exit(Other)"});
    EXPECT_EQ(Step(), Heard{});
    EXPECT_EQ(world.ColliderCount(), 1u);
    (void)area;
}

TEST_F(PhysicsTest, DestroyingAColliderComponentEndsItsPairs)
{
    Box("Area", {0, 0}, {2, 2}, "Default", true);
    auto* bullet = Circle("Bullet", {0, 0}, 0.1f, "Bullet");
    Step();
    scene.Destroy(static_cast<Component*>(bullet));
    EXPECT_EQ(Step(), (Heard{"Area.Exit(Bullet)", "Bullet.Exit(Area)"}));
    scene.FlushDestroyed();
    EXPECT_EQ(Step(), Heard{});
}

TEST_F(PhysicsTest, CallbackThatDestroysTheOtherMidStep)
{
    // The enemy's enter destroys the bullet; the bullet hears nothing further, the others of
    // the step still arrive, and the frame's flush frees it cleanly.
    auto* enemy = Circle("Enemy", {0, 0}, 0.5f, "Enemy");
    auto* bullet = Circle("Bullet", {0.2f, 0}, 0.1f, "Bullet");
    Box("Wall", {0.45f, 0}, {0.2f, 2}, "Wall", true);
    Handle<GameObject> hBullet(&bullet->GetGameObject());
    enemy->GetGameObject().GetComponent<Recorder>()->react = [&](const char* kind, Collider2D& other) {
        if (std::string(kind) == "Enter" && other.GetGameObject().Name() == "Bullet") scene.Destroy(&other.GetGameObject());
    };
    EXPECT_EQ(
        Step(), (Heard{"Enemy.Enter(Bullet)", "Enemy.Enter(Wall)", "Wall.Enter(Enemy)", "Enemy.Stay(Wall)", "Wall.Stay(Enemy)"}));
    EXPECT_TRUE(hBullet) << "destruction waits for the end of the frame";
    log.clear();
    scene.FlushDestroyed();
    EXPECT_FALSE(hBullet);
    EXPECT_EQ(log, Heard{"Enemy.Exit(Bullet)"});
    EXPECT_EQ(Step(), (Heard{"Enemy.Stay(Wall)", "Wall.Stay(Enemy)"}));
}

TEST_F(PhysicsTest, CallbackThatDeactivatesObjectsMidStep)
{
    // Ids follow creation: Area < B < A < C. A's enter hides B (already announced this step)
    // and C (not yet reached): B hears nothing more and the area hears it leave before the step
    // ends; C is never announced, so nobody hears of it.
    Box("Area", {0, 0}, {6, 6}, "Default", true);
    auto* b = Circle("B", {1, 0}, 0.2f, "Bullet");
    auto* a = Circle("A", {-1, 0}, 0.2f, "Bullet");
    auto* c = Circle("C", {0, 1}, 0.2f, "Bullet");
    a->GetGameObject().GetComponent<Recorder>()->react = [&](const char* kind, Collider2D&) {
        if (std::string(kind) != "Enter") return;
        b->GetGameObject().SetActive(false);
        c->GetGameObject().SetActive(false);
    };
    EXPECT_EQ(Step(),
        (Heard{"Area.Enter(B)", "B.Enter(Area)", "Area.Stay(B)", "B.Stay(Area)", "Area.Enter(A)", "A.Enter(Area)", "Area.Stay(A)",
            "A.Stay(Area)", "Area.Exit(B)"}));
    EXPECT_EQ(Step(), (Heard{"Area.Stay(A)", "A.Stay(Area)"}));
}

TEST_F(PhysicsTest, CallbackThatHidesItsOwnObject)
{
    Box("Area", {0, 0}, {2, 2}, "Default", true);
    auto* x = Circle("X", {0, 0}, 0.2f, "Bullet");
    Recorder* second = Listen(&x->GetGameObject());
    second->log = nullptr;
    int secondCalls = 0;
    second->react = [&](const char*, Collider2D&) { ++secondCalls; };
    x->GetGameObject().GetComponent<Recorder>()->react = [&](const char*, Collider2D&) { x->GetGameObject().SetActive(false); };
    EXPECT_EQ(Step(), (Heard{"Area.Enter(X)", "X.Enter(Area)", "Area.Exit(X)"}));
    EXPECT_EQ(secondCalls, 0) << "later components of a deactivated object hear nothing";
}

TEST_F(PhysicsTest, CallbacksMayAddAndDestroyComponents)
{
    Box("Area", {0, 0}, {2, 2}, "Default", true);
    auto* x = Circle("X", {0, 0}, 0.2f, "Bullet");
    Recorder* first = x->GetGameObject().GetComponent<Recorder>();
    Recorder* doomed = Listen(&x->GetGameObject());
    doomed->log = nullptr;
    int doomedCalls = 0;
    doomed->react = [&](const char*, Collider2D&) { ++doomedCalls; };
    first->react = [&](const char* kind, Collider2D&) {
        if (std::string(kind) != "Enter") return;
        scene.Destroy(static_cast<Component*>(doomed));
        for (int i = 0; i < 8; ++i) Listen(&x->GetGameObject())->log = nullptr; // grows the component list
    };
    EXPECT_EQ(Step(), (Heard{"Area.Enter(X)", "X.Enter(Area)", "Area.Stay(X)", "X.Stay(Area)"}));
    EXPECT_EQ(doomedCalls, 0);
    scene.FlushDestroyed();
    EXPECT_EQ(Step(), (Heard{"Area.Stay(X)", "X.Stay(Area)"}));
}

TEST_F(PhysicsTest, CollisionMatrixDecidesWhichLayersNotify)
{
    const int bulletLayer = Layers::NameToLayer("Bullet");
    const int enemyLayer = Layers::NameToLayer("Enemy");
    const int wallLayer = Layers::NameToLayer("Wall");
    PhysicsSettings::IgnoreLayerCollision(bulletLayer, bulletLayer);
    PhysicsSettings::IgnoreLayerCollision(enemyLayer, bulletLayer);
    EXPECT_TRUE(PhysicsSettings::GetIgnoreLayerCollision(bulletLayer, enemyLayer)) << "the matrix is symmetric";
    EXPECT_FALSE(PhysicsSettings::GetIgnoreLayerCollision(bulletLayer, wallLayer));
    EXPECT_EQ(PhysicsSettings::GetLayerCollisionMask(bulletLayer) & (Layers::Mask(bulletLayer) | Layers::Mask(enemyLayer)), 0u);

    Circle("B1", {0, 0}, 0.5f, "Bullet");
    Circle("B2", {0.1f, 0}, 0.5f, "Bullet");
    Circle("E", {0.2f, 0}, 0.5f, "Enemy");
    Box("W", {0.3f, 0}, {1, 1}, "Wall", true);
    EXPECT_EQ(Step(),
        (Heard{"B1.Enter(W)", "W.Enter(B1)", "B1.Stay(W)", "W.Stay(B1)", "B2.Enter(W)", "W.Enter(B2)", "B2.Stay(W)", "W.Stay(B2)",
            "E.Enter(W)", "W.Enter(E)", "E.Stay(W)", "W.Stay(E)"}));

    // Turning a pair back on takes effect on the next step; off again ends it with an exit.
    PhysicsSettings::IgnoreLayerCollision(enemyLayer, bulletLayer, false);
    Heard heard = Step();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "B1.Enter(E)"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "E.Enter(B2)"), 1);
    PhysicsSettings::SetLayerCollisionMask(enemyLayer, 0);
    heard = Step();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "E.Exit(W)"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "E.Exit(B1)"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "E.Stay(W)"), 0);
    // Bad layers are neither ignored nor changeable.
    PhysicsSettings::IgnoreLayerCollision(-1, 40);
    EXPECT_FALSE(PhysicsSettings::GetIgnoreLayerCollision(-1, 40));
}

TEST_F(PhysicsTest, StaticPairsAndPairsOnOneObjectNeverNotify)
{
    Box("Wall", {0, 0}, {1, 1}, "Wall", true);
    Circle("AreaOnWall", {0.2f, 0}, 1.0f, "Default", true);
    auto* body = Circle("Body", {5, 0}, 0.5f);
    body->GetGameObject().AddComponent<BoxCollider2D>();
    EXPECT_EQ(Step(), Heard{});
}

TEST_F(PhysicsTest, MovingAStaticColliderIsNoticed)
{
    auto* area = Circle("Area", {0, 0}, 0.5f, "Default", true);
    Circle("Bullet", {3, 0}, 0.1f, "Bullet");
    EXPECT_EQ(Step(), Heard{});
    MoveTo(area, {3, 0.2f});
    EXPECT_EQ(Step().size(), 4u);
    area->SetRadius(0.05f); // a changed field is picked up as well
    EXPECT_EQ(Step(), (Heard{"Area.Exit(Bullet)", "Bullet.Exit(Area)"}));
}

TEST_F(PhysicsTest, ObjectsAreFollowedThroughLayerChangesSharedObjectsAndOtherWatchers)
{
    const int enemyLayer = Layers::NameToLayer("Enemy");
    const int wallLayer = Layers::NameToLayer("Wall");
    const int uiLayer = Layers::NameToLayer("UI");
    PhysicsSettings::IgnoreLayerCollision(uiLayer, wallLayer);
    Box("W", {0, 0}, {1, 1}, "Wall", true);

    // A collider at rest that changes layer: its pairs follow the matrix of the new layer.
    auto* resting = Circle("E", {0.2f, 0}, 0.3f, "Enemy");
    EXPECT_EQ(Step().size(), 4u);
    resting->GetGameObject().SetLayer(uiLayer);
    EXPECT_EQ(Step(), (Heard{"W.Exit(E)", "E.Exit(W)"}));
    resting->GetGameObject().SetLayer(enemyLayer);
    EXPECT_EQ(Step().size(), 4u);
    // Moved as well within the step, before or after the change: a move keeps the new layer.
    resting->GetGameObject().SetLayer(uiLayer);
    MoveTo(resting, {0.1f, 0});
    EXPECT_EQ(Step(), (Heard{"W.Exit(E)", "E.Exit(W)"}));
    MoveTo(resting, {0.2f, 0});
    resting->GetGameObject().SetLayer(enemyLayer);
    MoveTo(resting, {0.3f, 0});
    EXPECT_EQ(Step().size(), 4u);
    scene.Destroy(&resting->GetGameObject());
    Step();
    scene.FlushDestroyed();

    // Two colliders on one object: whichever leaves, the other goes on following the object.
    auto* first = Circle("Twin", {5, 0}, 0.1f, "Enemy");
    auto* second = first->GetGameObject().AddComponent<CircleCollider2D>();
    second->SetRadius(0.2f);
    for (Collider2D* leaving : {static_cast<Collider2D*>(second), static_cast<Collider2D*>(first)}) {
        leaving->SetEnabled(false);
        MoveTo(first, {0, 0});
        const Heard heard = Step();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "Twin.Enter(W)"), 1);
        MoveTo(first, {5, 0});
        EXPECT_EQ(Step(), (Heard{"W.Exit(Twin)", "Twin.Exit(W)"}));
        leaving->SetEnabled(true);
    }
    MoveTo(first, {0, 0});
    const Heard both = Step();
    EXPECT_EQ(std::count(both.begin(), both.end(), "Twin.Enter(W)"), 2);

    // An object another system already watches is still followed, and that system still hears.
    struct Counter : ObjectWatcher {
        int calls = 0;
        void ObjectChanged(GameObject&, std::uint32_t) override { ++calls; }
    } counter;
    GameObject* watched = Object("Watched", {5, 0}, "Enemy");
    watched->GetTransform().SetWatcher(&counter, 0);
    watched->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
    Listen(watched);
    Step();
    watched->GetTransform().SetPosition({0, 0, 0});
    const Heard heard = Step();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Watched.Enter(W)"), 1);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(watched->GetTransform().Watcher(), &counter);
    watched->GetTransform().SetWatcher(nullptr, 0);
}

TEST_F(PhysicsTest, FollowsChildTransformsAndTheFrameOrder)
{
    // A mover behaviour moves the bullet in FixedUpdate; the same step's physics sees it.
    struct Mover : Behaviour {
        void FixedUpdate() override { GetTransform().Translate({0.5f, 0, 0}); }
    };
    Box("Area", {2, 0}, {1, 1}, "Default", true);
    GameObject* parent = Object("Parent", {0, 0});
    parent->AddComponent<Mover>();
    GameObject* child = scene.CreateGameObject("Child", &parent->GetTransform());
    child->GetTransform().SetLocalPosition({0.5f, 0, 0});
    child->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
    Listen(child);
    log.clear();
    scene.Frame(Time::FixedDeltaTime); // parent at 0.5, child at 1.0: outside the area (1.5..2.5)
    EXPECT_EQ(log, Heard{});
    scene.Frame(Time::FixedDeltaTime); // child at 1.5: touching
    EXPECT_EQ(log, (Heard{"Area.Enter(Child)", "Child.Enter(Area)", "Area.Stay(Child)", "Child.Stay(Area)"}));
}

TEST_F(PhysicsTest, CollidersFromTemplatesAndBeforeTheWorld)
{
    auto templ = Template::Parse("Test/Area", R"({
        "Name": "Area", "Layer": "Default",
        "Components": [ { "Type": "engine.BoxCollider2D", "Size": [2, 1], "Offset": [1, 0], "IsTrigger": true, "Static": true } ]
    })");
    ASSERT_NE(templ, nullptr);
    LogCapture capture;
    GameObject* area = scene.Instantiate(*templ, nullptr, {10, 0, 0}, 0.0f);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    auto* box = area->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Size(), (Vec2{2, 1}));
    EXPECT_EQ(box->Offset(), (Vec2{1, 0}));
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_TRUE(box->IsStatic());
    EXPECT_TRUE(ComponentRegistry::Has("engine.CircleCollider2D"));
    EXPECT_EQ(world.OverlapPoint({11.9f, 0.4f}), box) << "the offset moves the box";
    EXPECT_EQ(world.OverlapPoint({9.9f, 0}), nullptr);

    // A scene whose colliders were enabled before its world was added.
    Scene late;
    GameObject* a = late.CreateGameObject("A");
    a->AddComponent<CircleCollider2D>();
    Heard heard;
    auto* r = a->AddComponent<Recorder>();
    r->log = &heard;
    GameObject* b = late.CreateGameObject("B");
    b->AddComponent<CircleCollider2D>();
    auto& lateWorld = late.AddSystem<PhysicsWorld2D>();
    lateWorld.FixedStep(late);
    EXPECT_EQ(heard, (Heard{"A.Enter(B)", "A.Stay(B)"}));
    EXPECT_EQ(lateWorld.ColliderCount(), 2u);
}

TEST_F(PhysicsTest, ThrowingCallbackIsLoggedAndTheStepGoesOn)
{
    auto* a = Circle("A", {0, 0}, 1.0f);
    Circle("B", {0.5f, 0}, 1.0f);
    a->GetGameObject().GetComponent<Recorder>()->react = [](const char*, Collider2D&) { throw std::runtime_error("boom"); };
    LogCapture capture;
    EXPECT_EQ(Step(), (Heard{"A.Enter(B)", "B.Enter(A)", "A.Stay(B)", "B.Stay(A)"}));
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
}

TEST_F(PhysicsTest, DisabledBehavioursHearNothing)
{
    Circle("A", {0, 0}, 1.0f);
    auto* b = Circle("B", {0.5f, 0}, 1.0f);
    b->GetGameObject().GetComponent<Recorder>()->SetEnabled(false);
    EXPECT_EQ(Step(), (Heard{"A.Enter(B)", "A.Stay(B)"}));
}

TEST_F(PhysicsTest, ASideThatTakesNothingIsPassedOverAndHeardOnceItDoes)
{
    // Ids follow creation: Killer < Mute < Area. Mute has a collider alone, so no call reaches
    // it; the Killer's enter marks it for destruction before its pair with the Area comes up,
    // which then goes unheard by the Area too, as it would if Mute took its calls.
    auto* killer = Circle("Killer", {0, 0}, 0.5f);
    GameObject* mute = Object("Mute", {0.2f, 0});
    mute->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    Recorder* area = Circle("Area", {0, 0}, 1.0f)->GetGameObject().GetComponent<Recorder>();
    killer->GetGameObject().GetComponent<Recorder>()->react = [&](const char* kind, Collider2D& other) {
        if (std::string(kind) == "Enter" && &other.GetGameObject() == mute) scene.Destroy(mute);
    };
    EXPECT_EQ(Step(), (Heard{"Killer.Enter(Mute)", "Killer.Enter(Area)", "Area.Enter(Killer)", "Killer.Stay(Area)", "Area.Stay(Killer)"}));
    scene.FlushDestroyed();

    // A listener added to a silent object from its partner's call hears the rest of that very step.
    GameObject* quiet = Object("Quiet", {0.9f, 0});
    quiet->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    EXPECT_EQ(Step(), (Heard{"Killer.Stay(Area)", "Area.Stay(Killer)", "Area.Enter(Quiet)", "Area.Stay(Quiet)"}));
    area->react = [&](const char* kind, Collider2D& other) {
        if (std::string(kind) == "Stay" && &other.GetGameObject() == quiet && quiet->GetComponent<Recorder>() == nullptr) Listen(quiet);
    };
    EXPECT_EQ(Step(), (Heard{"Killer.Stay(Area)", "Area.Stay(Killer)", "Area.Stay(Quiet)", "Quiet.Stay(Area)"}));
    // And its exit, once the listener is gone again, reaches the Area alone.
    scene.Destroy(static_cast<Component*>(quiet->GetComponent<Recorder>()));
    scene.FlushDestroyed();
    area->react = nullptr;
    MoveTo(quiet->GetComponent<CircleCollider2D>(), {5, 0});
    EXPECT_EQ(Step(), (Heard{"Area.Exit(Quiet)", "Killer.Stay(Area)", "Area.Stay(Killer)"}));
}

TEST_F(PhysicsTest, PlacedObjectIsWhatTheTransformAndTheObjectSay)
{
    GameObject* parent = Object("Parent", {1, 2});
    parent->GetTransform().SetRotation(30.0f);
    auto* c = Circle("C", {0.3f, 0.7f}, 0.1f, "Bullet");
    c->GetTransform().SetParent(&parent->GetTransform(), true);
    const auto placedAsSaid = [&] {
        Vec3 position{};
        int layer = -1;
        if (!c->PlacedObject(position, layer)) return false;
        const Vec3 said = c->GetTransform().Position();
        return std::memcmp(&position, &said, sizeof said) == 0 && layer == c->GetGameObject().Layer();
    };
    EXPECT_TRUE(placedAsSaid());
    // Moved by its parent, moved itself and changed layer between steps and within them.
    parent->GetTransform().SetPositionAndRotation({-3.1f, 0.25f, 0}, 77.0f);
    EXPECT_TRUE(placedAsSaid());
    Step();
    c->GetTransform().SetLocalPosition({0.01f, -4.5f, 0});
    c->GetGameObject().SetLayer(Layers::NameToLayer("Enemy"));
    EXPECT_TRUE(placedAsSaid());
    // Away from the world, or followed by it only at its steps: the object has to be asked.
    Vec3 position{};
    int layer = -1;
    c->SetEnabled(false);
    EXPECT_FALSE(c->PlacedObject(position, layer));
    c->SetEnabled(true);
    EXPECT_TRUE(placedAsSaid());
    struct Other : ObjectWatcher {
        void ObjectChanged(GameObject&, std::uint32_t) override {}
    } other;
    GameObject* watched = Object("Watched", {0, 0});
    watched->GetTransform().SetWatcher(&other, 0);
    auto* w = watched->AddComponent<CircleCollider2D>();
    EXPECT_FALSE(w->PlacedObject(position, layer));
    EXPECT_EQ(layer, -1);
    watched->GetTransform().SetWatcher(nullptr, 0);
}
