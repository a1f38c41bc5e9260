/*
 * Runs object pools inside a small engine scene: a manager on the root object finds the named
 * containers below it, and each container holds a prefab pool per template that reuses returned
 * clones. Time passes only through simulated frames, which lets the tests step right up to and
 * past the culling delay. Clones that may be destroyed are watched through handles, which turn
 * false once the object is gone. Captured log lines show how misuse is reported.
 */
#include <gtest/gtest.h>

#include "Manager/ObjectPool/ObjectPoolManager.h"
#include "Manager/ObjectPool/PrefabPool.h"
#include "Manager/ObjectPool/SpawnPool.h"

#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Handle;

namespace {

class ObjectPoolTest : public ::testing::Test {
protected:
    ObjectPoolTest()
    {
        root = scene.CreateGameObject("ObjectPool");
        // The containers must have their SpawnPool before the manager is added, because the
        // manager looks for pools while it is being added.
        for (const char* name : {"Bullet", "Enemy", "UIItem"})
            scene.CreateGameObject(name, &root->GetTransform())->AddComponent<SpawnPool>();
        manager = root->AddComponent<ObjectPoolManager>();
        bullets = manager->GetSpawnPool("Bullet");
        // Position and rotation are non-zero so that a fresh clone can be told from one that was
        // reset on return.
        clone = engine::Template::Parse("Test/Clone", R"({"Name": "Clone", "Position": [1, 2, 0], "Rotation": 30})");
    }

    std::vector<GameObject*> SpawnBullets(int n)
    {
        std::vector<GameObject*> out;
        for (int i = 0; i < n; ++i) out.push_back(manager->SpawnBullet(clone));
        return out;
    }
    // Valid only after a first bullet has been spawned, since the pool is made on demand; before
    // that, at(0) throws.
    PrefabPool& Pool() { return *bullets->PrefabPools().at(0); }
    // Game time advances by frames times seconds times the time scale, so Run(119, 0.5f) is 59.5 s
    // at scale 1.
    void Run(int frames, float seconds)
    {
        for (int i = 0; i < frames; ++i) scene.Frame(seconds);
    }

    engine::Scene scene;
    GameObject* root = nullptr;
    ObjectPoolManager* manager = nullptr;
    SpawnPool* bullets = nullptr;
    std::shared_ptr<const engine::Template> clone;
};

} // namespace

TEST_F(ObjectPoolTest, TheFirstSpawnMakesAPrefabPoolWithTheDefaultsAndANewCloneUnderTheContainer)
{
    ASSERT_NE(bullets, nullptr);
    GameObject* a = manager->SpawnBullet(clone);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetTransform().Parent(), &bullets->GetTransform());
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(a->GetTransform().LocalPosition(), (engine::Vec3{1, 2, 0})); // as cloned
    ASSERT_EQ(bullets->PrefabPools().size(), 1u);
    const PrefabPool& pool = Pool();
    // The defaults that the culling tests count on: keep 30 clones, wait 60 s between passes and
    // destroy at most 30 per pass.
    EXPECT_TRUE(pool.cullDespawned);
    EXPECT_EQ(pool.cullAbove, 30);
    EXPECT_EQ(pool.cullDelay, 60);
    EXPECT_EQ(pool.cullMaxPerPass, 30);
    EXPECT_EQ(bullets->ActiveInstanceCount(), 1);
    EXPECT_EQ(manager->GetSpawnPool("Enemy")->ActiveInstanceCount(), 0);
    EXPECT_EQ(manager->GetSpawnPool("Nope"), nullptr);
}

TEST_F(ObjectPoolTest, ReturnedClonesRestUnderTheContainerAndTheOldestIsReusedFirst)
{
    GameObject* a = manager->SpawnBullet(clone);
    GameObject* b = manager->SpawnBullet(clone);
    GameObject* elsewhere = scene.CreateGameObject("Elsewhere");
    // Moved, shifted and turned, so that the checks after Unspawn prove a real reset of parent,
    // position and rotation.
    a->GetTransform().SetParent(&elsewhere->GetTransform(), false);
    a->GetTransform().SetLocalPosition({5, 6, 7});
    a->GetTransform().SetLocalRotation(90);

    manager->Unspawn(a);
    manager->Unspawn(b);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->GetTransform().Parent(), &bullets->GetTransform());
    EXPECT_EQ(a->GetTransform().LocalPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(a->GetTransform().LocalRotation(), 0.0f);
    EXPECT_EQ(bullets->ActiveInstanceCount(), 0);

    // a was made and returned before b, so it must come out first.
    EXPECT_EQ(manager->SpawnBullet(clone), a);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(manager->SpawnBullet(clone), b);
    // Both earlier clones are in use again, so this spawn has to make a third.
    GameObject* c = manager->SpawnBullet(clone);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(Pool().TotalCount(), 3);
}

TEST_F(ObjectPoolTest, UnspawningSomethingThePoolsDidNotMakeLogsAndChangesNothing)
{
    GameObject* a = manager->SpawnBullet(clone);
    GameObject* stranger = scene.CreateGameObject("Stranger");
    engine::LogCapture log;
    manager->Unspawn(stranger);
    manager->Unspawn(nullptr);
    // Two calls but one line in total: one of them is ignored silently.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't find PrefabPool."));
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_EQ(stranger->GetTransform().Parent(), nullptr);
    EXPECT_EQ(Pool().spawnedList.size(), 1u);
    EXPECT_EQ(Pool().despawnedList.Count(), 0u);
    EXPECT_TRUE(a->ActiveSelf());
}

TEST_F(ObjectPoolTest, CullingDestroysTheNewestIdleClonesAfterTheDelayAtMostAPassAtATime)
{
    // 70 clones are 40 above the threshold of 30, which takes two passes: one of 30 and one of 10.
    std::vector<GameObject*> made = SpawnBullets(70);
    // Handles are needed because the raw pointers dangle once culling has destroyed their clones.
    std::vector<Handle<GameObject>> handles(made.begin(), made.end());
    for (GameObject* g : made) manager->Unspawn(g);
    ASSERT_TRUE(Pool().cullingActive);

    // Half a second short of the delay, so nothing may be gone yet; the two frames after it cross
    // the 60 s mark.
    Run(119, 0.5f); // 59.5 s
    EXPECT_EQ(Pool().TotalCount(), 70);
    Run(2, 0.5f);
    EXPECT_EQ(Pool().TotalCount(), 40); // one pass of 30
    // The clones returned last are the ones destroyed, so after the first pass exactly the indices
    // below 40 survive.
    for (int i = 0; i < 70; ++i) EXPECT_EQ(static_cast<bool>(handles[i]), i < 40) << i;

    Run(120, 0.5f);
    EXPECT_EQ(Pool().TotalCount(), 30); // the second pass stops at the threshold
    for (int i = 0; i < 70; ++i) EXPECT_EQ(static_cast<bool>(handles[i]), i < 30) << i;
    Run(2, 0.5f);
    EXPECT_FALSE(Pool().cullingActive);

    // The survivors are reused oldest first.
    EXPECT_EQ(manager->SpawnBullet(clone), made[0]);
}

TEST_F(ObjectPoolTest, CullingSparesClonesInSteadyUseAndTakesOnlyTheSpareOnes)
{
    // Every frame `used` clones of a template with `clones` are spawned and returned, as bullets
    // that end and are fired again; the pass after 60 s may destroy only what that reuse never
    // reached, and at most 30.
    const struct {
        // 40 clones all in use lose none, though 10 above the threshold. 60 with 40 in use lose
        // the 20 spare ones. 80 with 20 in use have 60 spare, but one pass takes only 30, which
        // leaves 50.
        int clones, used, kept;
    } rows[] = {{40, 40, 40}, {60, 40, 40}, {80, 20, 50}};
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        const auto& row = rows[r];
        // A template of its own for each row, so no clones are carried over from the row before.
        auto templ = engine::Template::Parse("Test/Steady" + std::to_string(r), R"({"Name": "Steady"})");
        std::vector<Handle<GameObject>> made;
        for (int i = 0; i < row.clones; ++i) made.emplace_back(manager->SpawnBullet(templ));
        for (const auto& handle : made) manager->Unspawn(handle.Get());
        // Long enough for the pass at 60 s and too short for a second one at 120 s.
        for (int frame = 0; frame < 122; ++frame) { // 61 s
            std::vector<GameObject*> used;
            // All are spawned before any is returned, so the frame really needs this many
            // different clones at once.
            for (int i = 0; i < row.used; ++i) used.push_back(manager->SpawnBullet(templ));
            for (GameObject* g : used) manager->Unspawn(g);
            Run(1, 0.5f);
        }
        const auto kept = std::count_if(made.begin(), made.end(), [](const auto& h) { return static_cast<bool>(h); });
        EXPECT_EQ(kept, row.kept) << row.clones << " clones, " << row.used << " in use";
    }
}

TEST_F(ObjectPoolTest, NothingIsCulledWhilePausedAndClonesInUseAreNeverCulled)
{
    std::vector<GameObject*> made = SpawnBullets(33);
    manager->Unspawn(made[0]);
    manager->Unspawn(made[1]);
    // The culling delay follows scaled game time, so a paused game must not move it.
    scene.GetTime().SetTimeScale(0.0f);
    Run(500, 0.5f); // 250 s of real time, none of game time
    EXPECT_EQ(Pool().TotalCount(), 33);

    scene.GetTime().SetTimeScale(3.0f);
    // 40 frames of 0.5 s at scale 3 make 60 s.
    Run(40, 0.5f); // 60 s of game time
    EXPECT_EQ(Pool().TotalCount(), 31); // both idle clones went; the 31 in use stay
    EXPECT_EQ(bullets->ActiveInstanceCount(), 31);
    EXPECT_TRUE(Pool().cullingActive); // still above the threshold: it keeps waking

    // With 31 clones left, culling can reach 30 only when one more becomes idle.
    manager->Unspawn(made[2]);
    Run(41, 0.5f);
    EXPECT_EQ(Pool().TotalCount(), 30);
    EXPECT_FALSE(Pool().cullingActive);
}

TEST_F(ObjectPoolTest, UnspawnAllReturnsActiveClonesUnderTheContainersOnly)
{
    std::vector<GameObject*> shots = SpawnBullets(3);
    auto enemyTemplate = engine::Template::Parse("Test/Enemy", R"({"Name": "Enemy"})");
    GameObject* e1 = manager->SpawnEnemy(enemyTemplate);
    GameObject* e2 = manager->SpawnEnemy(enemyTemplate);
    // Returned in advance, so UnspawnAll meets a clone that is already idle.
    manager->Unspawn(e2);
    // A clone shown elsewhere (as floating texts are) and a plain inactive child of a container.
    GameObject* form = scene.CreateGameObject("Form");
    shots[2]->GetTransform().SetParent(&form->GetTransform(), false);
    GameObject* idleStranger = scene.CreateGameObject("Stranger", &bullets->GetTransform());
    idleStranger->SetActive(false);

    engine::LogCapture log;
    manager->UnspawnAll();
    // Unspawning an object the pools did not make logs an error, so silence here shows the
    // inactive stranger was passed over.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_FALSE(shots[0]->ActiveSelf());
    EXPECT_FALSE(shots[1]->ActiveSelf());
    EXPECT_FALSE(e1->ActiveSelf());
    EXPECT_TRUE(shots[2]->ActiveSelf());
    EXPECT_EQ(shots[2]->GetTransform().Parent(), &form->GetTransform());
    // The clone shown under the form is still counted as in use.
    EXPECT_EQ(bullets->ActiveInstanceCount(), 1);
    EXPECT_EQ(manager->GetSpawnPool("Enemy")->ActiveInstanceCount(), 0);
    EXPECT_EQ(Pool().despawnedList.Count(), 2u);
}

TEST_F(ObjectPoolTest, AnIdleCloneDestroyedBehindThePoolsBackIsReportedOnReuse)
{
    GameObject* a = manager->SpawnBullet(clone);
    manager->Unspawn(a);
    scene.Destroy(a);
    // Carries out the pending destruction now, so the pool is left with an entry for a dead
    // object.
    scene.FlushDestroyed();
    engine::LogCapture log;
    // The dead entry costs one failed spawn: the caller gets null and the entry is used up.
    EXPECT_EQ(manager->SpawnBullet(clone), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "池内拿出来的对象是null， 被私自Destroy了, Prefab==Test/Clone (Template)"));
    EXPECT_NE(manager->SpawnBullet(clone), nullptr); // the next one is made anew
}

TEST_F(ObjectPoolTest, PrefabPoolDestroyReportsACloneInUseAndForgetsAnIdleOne)
{
    std::vector<GameObject*> made = SpawnBullets(2);
    manager->Unspawn(made[1]);
    engine::LogCapture log;
    Pool().Destroy(*made[0]);
    // Destroying a clone in use is logged as an object that is not in the pool, yet the pool drops
    // it all the same, as the total of 0 below shows.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "该对象不在池内, inst==Clone (GameObject)"));
    Pool().Destroy(*made[1]);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(Pool().TotalCount(), 0);
    scene.FlushDestroyed();
    GameObject* fresh = manager->SpawnBullet(clone);
    EXPECT_NE(fresh, nullptr);
    // No second message, so the destroyed idle clone left no stale entry behind to be handed out.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(ObjectPoolTest, DestroyingTheSpawnPoolsDestroysTheirClones)
{
    std::vector<GameObject*> made = SpawnBullets(2);
    GameObject* elsewhere = scene.CreateGameObject("Elsewhere");
    // Outside the root's hierarchy this clone would survive the root's destruction, so the pool
    // itself has to destroy it.
    made[1]->GetTransform().SetParent(&elsewhere->GetTransform(), false);
    manager->Unspawn(made[0]);
    Handle<GameObject> idle(made[0]), inUse(made[1]);
    scene.Destroy(root);
    scene.FlushDestroyed();
    EXPECT_FALSE(idle);
    EXPECT_FALSE(inUse);
}

TEST(ObjectPoolManagerSetUp, AMissingPoolThrowsAndADuplicateNameIsRefused)
{
    engine::Scene scene;
    GameObject* root = scene.CreateGameObject("ObjectPool");
    scene.CreateGameObject("Enemy", &root->GetTransform())->AddComponent<SpawnPool>();
    // The second Enemy container sits one level deeper, so finding the duplicate requires a search
    // below the direct children.
    GameObject* nested = scene.CreateGameObject("Group", &root->GetTransform());
    SpawnPool* second = scene.CreateGameObject("Enemy", &nested->GetTransform())->AddComponent<SpawnPool>();
    engine::LogCapture log;
    ObjectPoolManager* manager = root->AddComponent<ObjectPoolManager>();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    // The pool registered first keeps the name; the duplicate is only logged.
    EXPECT_NE(manager->GetSpawnPool("Enemy"), second);
    auto templ = engine::Template::Parse("Test/Clone", R"({"Name": "Clone"})");
    // This scene has no Bullet container, so spawning a bullet throws instead of returning null.
    EXPECT_THROW(manager->SpawnBullet(templ), std::out_of_range);
    EXPECT_NE(manager->SpawnEnemy(templ), nullptr);
}
