/*
 * Runs coroutine routines on component hosts and checks when each wait lets them go on. A test
 * builds a scene, starts a routine through the scene's scheduler or the host, then calls Frame
 * with a chosen time step. The routines leave their progress in plain fields of the host, which
 * the test reads between frames.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Routine.h"

using namespace engine;

namespace {
class Host : public Behaviour {
public:
    int stage = 0;
    Routine Scaled(float seconds)
    {
        co_await WaitForSeconds{seconds};
        stage = 1;
    }
    Routine Unscaled(float seconds)
    {
        co_await WaitForSecondsRealtime{seconds};
        stage = 1;
    }
    Routine Frames()
    {
        stage = 1;
        co_await NextFrame{};
        stage = 2;
        co_await WaitForEndOfFrame{};
        stage = 3;
    }
};
} // namespace

TEST(Routine, ScaledWaitStandsStillAtTimeScaleZero)
{
    Scene scene;
    Host* h = scene.CreateGameObject("H")->AddComponent<Host>();
    scene.GetTime().SetTimeScale(0.0f);
    h->GetScene().Routines().Start(*h, h->Scaled(0.5f));
    for (int i = 0; i < 100; ++i) scene.Frame(0.1f);
    // 100 frames of 0.1 s pass 10 s of real time, but at scale 0 none of it counts towards the 0.5
    // s wait.
    EXPECT_EQ(h->stage, 0);
    scene.GetTime().SetTimeScale(1.0f);
    for (int i = 0; i < 4; ++i) scene.Frame(0.1f);
    // Four frames make 0.4 s of the 0.5 s wait, so the fifth is the one that ends it.
    EXPECT_EQ(h->stage, 0);
    scene.Frame(0.1f);
    EXPECT_EQ(h->stage, 1);
}

TEST(Routine, UnscaledWaitRunsWhilePaused)
{
    Scene scene;
    Host* h = scene.CreateGameObject("H")->AddComponent<Host>();
    scene.GetTime().SetTimeScale(0.0f);
    h->GetScene().Routines().Start(*h, h->Unscaled(0.25f));
    scene.Frame(0.1f);
    scene.Frame(0.1f);
    // 0.2 s is short of 0.25 s; the third frame brings 0.3 s.
    EXPECT_EQ(h->stage, 0);
    scene.Frame(0.1f);
    EXPECT_EQ(h->stage, 1);
}

TEST(Routine, NextFrameAndEndOfFrame)
{
    Scene scene;
    Host* h = scene.CreateGameObject("H")->AddComponent<Host>();
    h->GetScene().Routines().Start(*h, h->Frames());
    EXPECT_EQ(h->stage, 1); // runs at once up to its first wait
    scene.Frame(0.01f);
    EXPECT_EQ(h->stage, 3); // next frame, then the end of that same frame
}

TEST(Routine, EndsWithItsHostAndOnStop)
{
    Scene scene;
    GameObject* go = scene.CreateGameObject("H");
    Host* h = go->AddComponent<Host>();
    RoutineScheduler& r = scene.Routines();
    RoutineId id = r.Start(*h, h->Scaled(10.0f));
    EXPECT_TRUE(r.IsRunning(id));
    h->StopAllRoutines();
    // Stopping takes effect at once, with no frame in between.
    EXPECT_FALSE(r.IsRunning(id));

    r.Start(*h, h->Scaled(0.05f));
    go->SetActive(false); // an inactive host's routines end
    scene.Frame(0.1f);
    EXPECT_EQ(r.Count(), 0u);
    go->SetActive(true);
    scene.Frame(0.1f);
    EXPECT_EQ(h->stage, 0);

    r.Start(*h, h->Scaled(0.05f));
    scene.Destroy(go);
    scene.Frame(0.1f);
    scene.Frame(0.1f);
    EXPECT_EQ(r.Count(), 0u);
}

namespace {
class Looper : public Behaviour {
public:
    int resumes = 0;
    Routine EveryEndOfFrame()
    {
        for (;;) {
            co_await WaitForEndOfFrame{};
            ++resumes;
        }
    }
};
} // namespace

TEST(Routine, EndOfFrameLoopResumesOncePerFrame)
{
    Scene scene;
    Looper* l = scene.CreateGameObject("L")->AddComponent<Looper>();
    l->StartRoutine(l->EveryEndOfFrame());
    for (int i = 0; i < 10; ++i) scene.Frame(0.01f);
    // A wait begun during the end-of-frame step belongs to the next frame. If it were resumed in
    // the same step, this endless loop would never let the frame finish.
    EXPECT_EQ(l->resumes, 10);
}
