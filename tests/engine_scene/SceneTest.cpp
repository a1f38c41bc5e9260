/*
 * Checks the order of component callbacks, deferred destruction, activation through the hierarchy,
 * fixed steps, transform placement and change notices. Most scene tests add a component that
 * writes its callbacks to one shared list, drive the scene with Frame or SetActive, and compare
 * the list with the exact sequence expected. The transform tests need no frames: they change
 * placements and read the results at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
// Shared by the tests and longer lived than their scenes, so a test that compares it must clear it
// first. Clearing again after the setup leaves just the calls of the step under test.
std::vector<std::string> g_Calls;

class Probe : public Behaviour {
    REFRACT_COMPONENT("Test.Probe")
public:
    std::string tag = "p";
    void Awake() override { g_Calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_Calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_Calls.push_back(tag + ".Start"); }
    // Counted instead of listed, so the number of fixed steps in a frame does not change the call
    // sequences the tests compare.
    void FixedUpdate() override { ++fixedSteps; }
    void Update() override { g_Calls.push_back(tag + ".Update"); }
    void OnDisable() override { g_Calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_Calls.push_back(tag + ".OnDestroy"); }
    int fixedSteps = 0;
};
REFRACT_REGISTER_COMPONENT(Probe)

Probe* AddProbe(GameObject* go, const std::string& tag)
{
    // Tag first so the creation callbacks carry it: add to an inactive holder, then activate.
    const bool was = go->ActiveSelf();
    go->SetActive(false);
    Probe* p = go->AddComponent<Probe>();
    p->tag = tag;
    // Reactivating is what runs Awake and OnEnable, now with the tag in place. For an object that
    // was inactive on entry this keeps it inactive, and the callbacks stay pending.
    go->SetActive(was);
    return p;
}
} // namespace

TEST(Scene, LifecycleOrderAcrossFrames)
{
    g_Calls.clear();
    Scene scene;
    GameObject* go = scene.CreateGameObject("A");
    AddProbe(go, "a");
    // Both run inside AddProbe, before any frame. Start waits for the first frame, where it comes
    // just ahead of the first Update and is not repeated in the second.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_Calls.clear();
    scene.Frame(0.01f);
    scene.Frame(0.01f);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Start", "a.Update", "a.Update"}));
}

namespace {
// Overrides only LateUpdate; its subclass overrides nothing of its own but inherits that.
class LateOnly : public Behaviour {
public:
    void LateUpdate() override { g_Calls.push_back("late"); }
};
class InheritsLate : public LateOnly {
    REFRACT_COMPONENT("Test.InheritsLate")
};
REFRACT_REGISTER_COMPONENT(InheritsLate)
} // namespace

TEST(Scene, PhasesAClassOverridesRunWhereverTheOverrideComesFrom)
{
    // The scene skips the phases a class leaves empty; an override inherited from a base
    // class still runs, whether the component is added by type, by class name or attached.
    Scene scene;
    GameObject* go = scene.CreateGameObject("A");
    go->AddComponent<InheritsLate>();
    // Adding by name needs the registration above; without it the call would return null.
    ASSERT_NE(go->AddComponent("Test.InheritsLate"), nullptr);
    go->AttachComponent(std::make_unique<InheritsLate>());
    // Drops what the setup may have written, so the three entries below are one LateUpdate for
    // each way of adding.
    g_Calls.clear();
    scene.Frame(0.01f);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"late", "late", "late"}));

    // The object knows which phases some component of it takes, and forgets one that goes.
    GameObject* b = scene.CreateGameObject("B");
    // The two components override different phases: the probe takes FixedUpdate and the other one
    // LateUpdate. Neither takes TriggerStay.
    Probe* probe = b->AddComponent<Probe>();
    b->AddComponent<InheritsLate>();
    EXPECT_TRUE(b->MayTake(Component::PhaseFixedUpdate));
    EXPECT_TRUE(b->MayTake(Component::PhaseLateUpdate));
    EXPECT_FALSE(b->MayTake(Component::PhaseTriggerStay));
    scene.Destroy(probe);
    // Destroy just marks the component; the flush removes it without running a frame. Its
    // FixedUpdate phase then goes with it, while LateUpdate stays because the other component
    // still takes it.
    scene.FlushDestroyed();
    EXPECT_FALSE(b->MayTake(Component::PhaseFixedUpdate));
    EXPECT_TRUE(b->MayTake(Component::PhaseLateUpdate));
}

TEST(Scene, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren)
{
    g_Calls.clear();
    Scene scene;
    GameObject* parent = scene.CreateGameObject("Parent");
    GameObject* child = scene.CreateGameObject("Child", &parent->GetTransform());
    Probe* probe = AddProbe(child, "c");
    // Handles turn false once their object is gone, so they can be tested after the destruction,
    // when the raw pointers above may no longer be used.
    Handle<GameObject> hParent(parent);
    Handle<GameObject> hChild(child);
    Handle<Probe> hProbe(probe);
    // Uses up Start, so that the next frame's list holds Update and the teardown calls alone.
    scene.Frame(0.01f);
    scene.Destroy(parent);
    // Still there until the frame ends.
    EXPECT_TRUE(hChild);
    EXPECT_TRUE(hProbe);
    g_Calls.clear();
    scene.Frame(0.01f);
    EXPECT_FALSE(hParent);
    EXPECT_FALSE(hChild);
    EXPECT_FALSE(hProbe);
    // It still runs the frame it was destroyed in, then goes.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"c.Update", "c.OnDisable", "c.OnDestroy"}));
}

TEST(Scene, ActivationCascadesAndAwakeWaitsForFirstActivation)
{
    g_Calls.clear();
    Scene scene;
    GameObject* root = scene.CreateGameObject("Root");
    root->SetActive(false);
    GameObject* child = scene.CreateGameObject("Child", &root->GetTransform());
    Probe* p = child->AddComponent<Probe>();
    p->tag = "c";
    EXPECT_TRUE(g_Calls.empty());
    // The child's own flag stays true under an inactive root. Being active in the hierarchy needs
    // the flag of the object and of its ancestors.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    root->SetActive(true);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    g_Calls.clear();
    root->SetActive(false);
    root->SetActive(true);
    // Awake is missing here because it ran at the first activation; later switches give OnDisable
    // and OnEnable alone.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
    // Moving under an inactive parent deactivates in the hierarchy.
    GameObject* off = scene.CreateGameObject("Off");
    off->SetActive(false);
    g_Calls.clear();
    // The child's own flag is not touched. The new parent's state alone takes it out of the active
    // hierarchy, and OnDisable runs during the call.
    child->GetTransform().SetParent(&off->GetTransform());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"c.OnDisable"}));
}

TEST(Scene, FindObjectOfTypeSkipsInactiveAndAddByName)
{
    Scene scene;
    GameObject* a = scene.CreateGameObject("A");
    // This object also holds a Probe and was created first, so finding the one on B shows that the
    // search passed over the inactive one.
    a->SetActive(false);
    a->AddComponent<Probe>();
    GameObject* b = scene.CreateGameObject("B");
    Component* added = b->AddComponent("Test.Probe");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->ClassName(), "Test.Probe");
    EXPECT_EQ(scene.FindObjectOfType<Probe>(), added);
    // An unregistered name gives null and no component.
    EXPECT_EQ(b->AddComponent("No.Such"), nullptr);
    EXPECT_EQ(scene.Find("B"), b);
}

TEST(Scene, FixedStepsFollowTheTimeScale)
{
    struct Case {
        float scale;
        float frame;
        int frames;
        int expectedSteps;
    };
    // At scale 1, 50 frames of 0.02 s make 1 s and 50 steps, so a step covers 0.02 s of scaled
    // time; scale 3 turns the same frames into 150. Frames of 1/60 s are shorter than a step, so
    // the remainder has to carry over from frame to frame for 60 of them to give 50 steps.
    const Case cases[] = {
        {0.0f, 0.02f, 50, 0},
        {1.0f, 0.02f, 50, 50},
        {2.0f, 0.02f, 50, 100},
        {3.0f, 0.02f, 50, 150},
        {1.0f, 1.0f / 60.0f, 60, 50},
        // One frame of 5 s would hold 250 steps; the cap keeps it to 16.
        {1.0f, 5.0f, 1, Time::MaxFixedStepsPerFrame},
    };
    for (const Case& c : cases) {
        // A new scene per case keeps leftover time and the time scale of one case out of the next.
        Scene scene;
        Probe* p = scene.CreateGameObject("P")->AddComponent<Probe>();
        scene.GetTime().SetTimeScale(c.scale);
        for (int i = 0; i < c.frames; ++i) scene.Frame(c.frame);
        EXPECT_EQ(p->fixedSteps, c.expectedSteps) << "scale " << c.scale << " frame " << c.frame;
    }
}

TEST(Transform, WorldPlacementThroughParents)
{
    Scene scene;
    GameObject* parent = scene.CreateGameObject("P");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalRotation(90);
    parent->GetTransform().SetLocalScale({2, 2, 1});
    GameObject* child = scene.CreateGameObject("C", &parent->GetTransform());
    child->GetTransform().SetLocalPosition({1, 0, 0});
    // The local point (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by the
    // parent's position to (10, 2).
    Vec3 p = child->GetTransform().Position();
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(child->GetTransform().Rotation(), 90.0f);
    // Keeping the world placement when re-parenting to the root.
    child->GetTransform().SetParent(nullptr, true);
    // At the root, local and world values are the same, so the local ones must take over the
    // former world placement: y 2, rotation 90 and scale 2.
    EXPECT_NEAR(child->GetTransform().LocalPosition().y, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(child->GetTransform().LocalRotation(), 90.0f);
    EXPECT_FLOAT_EQ(child->GetTransform().LocalScale().x, 2.0f);
    // Without keeping it, the local values stay.
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    // The local point (10, 2) is kept as it is, so the child jumps in the world: scaled to (20,
    // 4), turned to (-4, 20) and moved to (6, 20).
    EXPECT_FLOAT_EQ(child->GetTransform().LocalPosition().y, 2.0f);
    // A parent cannot move into its own subtree.
    EXPECT_FALSE(parent->GetTransform().SetParent(&child->GetTransform()));
}

TEST(Transform, PlacingInWorldFollowsEveryChangeOfTheAncestors)
{
    // A parent keeps its inverse and rotation for its children between changes: each change of
    // it or of an ancestor must be seen by the next child placed in world terms.
    Scene scene;
    GameObject* root = scene.CreateGameObject("R");
    GameObject* parent = scene.CreateGameObject("P", &root->GetTransform());
    GameObject* child = scene.CreateGameObject("C", &parent->GetTransform());
    // Places the child twice while the parent stays unchanged. The first placement after a change
    // has to use fresh parent values; the second can work from the values kept by then. Reading
    // the position back goes through the whole parent chain, so an outdated inverse would show as
    // a wrong result.
    auto place = [&](const char* when) {
        SCOPED_TRACE(when);
        child->GetTransform().SetPositionAndRotation({3, 4, 0}, 30.0f);
        const Vec3 at = child->GetTransform().Position();
        EXPECT_NEAR(at.x, 3.0f, 1e-4f);
        EXPECT_NEAR(at.y, 4.0f, 1e-4f);
        EXPECT_NEAR(child->GetTransform().Rotation(), 30.0f, 1e-4f);
        child->GetTransform().SetPosition({-1, 2, 0});
        EXPECT_NEAR(child->GetTransform().Position().x, -1.0f, 1e-4f);
        EXPECT_NEAR(child->GetTransform().Position().y, 2.0f, 1e-4f);
    };
    place("at first");
    parent->GetTransform().SetLocalPosition({5, -2, 0});
    place("after the parent moved");
    // The change is two levels up: the parent's own local values stay the same, yet what it keeps
    // for its children is out of date.
    root->GetTransform().SetLocalRotation(90.0f);
    place("after the root turned");
    parent->GetTransform().SetLocalScale({2, 0.5f, 1});
    place("after the parent was scaled");
    GameObject* other = scene.CreateGameObject("O");
    other->GetTransform().SetLocalRotation(-45.0f);
    // The parent keeps its local values, so its world placement now follows from the other object,
    // turned by -45 degrees, and no longer from the root.
    parent->GetTransform().SetParent(&other->GetTransform(), false);
    place("after the parent changed its own parent");
}

namespace {
// Notes each call with the object's state as the watcher sees it then.
struct WatchLog : ObjectWatcher {
    std::vector<std::string> calls;
    void ObjectChanged(GameObject& object, std::uint32_t tag) override
    {
        // The position is read during the call, so a notice sent before the change was complete
        // would log the old x.
        const Vec3 at = object.GetTransform().Position();
        calls.push_back(object.Name() + "#" + std::to_string(tag) + " x=" + std::to_string(static_cast<int>(at.x)) +
            " layer=" + std::to_string(object.Layer()) + (object.IsDestroying() ? " destroying" : ""));
    }
};
} // namespace

TEST(Transform, WatcherHearsEveryChangeOnceItIsComplete)
{
    Scene scene;
    WatchLog watch;
    GameObject* parent = scene.CreateGameObject("P");
    GameObject* child = scene.CreateGameObject("C", &parent->GetTransform());
    GameObject* other = scene.CreateGameObject("O");
    // The number is handed back with each call and shows up as #7 in the log.
    child->GetTransform().SetWatcher(&watch, 7);
    EXPECT_EQ(child->GetTransform().Watcher(), &watch);

    child->GetTransform().SetLocalPosition({1, 0, 0});
    parent->GetTransform().SetPosition({10, 0, 0}); // an ancestor's move moves it too
    parent->GetTransform().SetPosition({20, 0, 0}); // again, with its matrix still stale
    other->GetTransform().SetPosition({5, 0, 0}); // not watched
    child->SetLayer(3);
    child->GetTransform().SetParent(&other->GetTransform(), false);
    scene.Destroy(other); // marked with its subtree
    // The child's local x is 1. Its parent at 10 and then 20 gives 11 and 21, and moving under the
    // object at 5 without keeping the world placement gives 6. The move of the unwatched object
    // adds no entry.
    EXPECT_EQ(watch.calls,
        (std::vector<std::string>{"C#7 x=1 layer=0", "C#7 x=11 layer=0", "C#7 x=21 layer=0", "C#7 x=21 layer=3",
            "C#7 x=6 layer=3", "C#7 x=6 layer=3 destroying"}));

    watch.calls.clear();
    child->GetTransform().SetWatcher(nullptr, 0);
    child->GetTransform().SetLocalPosition({2, 0, 0});
    EXPECT_TRUE(watch.calls.empty());
}

namespace {
class ChildCounter : public Behaviour {
public:
    // The -1 tells an Awake that never ran from one that found no active child.
    int activeChildrenAtAwake = -1;
    void Awake() override
    {
        activeChildrenAtAwake = 0;
        for (Transform* c : GetTransform().Children())
            if (c->GetGameObject().ActiveInHierarchy()) ++activeChildrenAtAwake;
    }
};
} // namespace

TEST(Scene, CreationStepSeesChildrenAlreadyActive)
{
    Scene scene;
    GameObject* root = scene.CreateGameObject("Root");
    // Keeps Awake pending while the children are made, so that one SetActive call activates the
    // whole tree.
    root->SetActive(false);
    scene.CreateGameObject("A", &root->GetTransform());
    scene.CreateGameObject("B", &root->GetTransform())->SetActive(false);
    ChildCounter* counter = root->AddComponent<ChildCounter>();
    root->SetActive(true);
    // A counts and B does not, as its own flag is off. If the root's Awake ran before its children
    // became active, this would be 0.
    EXPECT_EQ(counter->activeChildrenAtAwake, 1);
}
