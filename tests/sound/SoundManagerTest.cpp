/*
 * Drives a sound manager on a scene with a silent audio device, advancing time by hand so that
 * fades and clip ages can be checked without sound or real waiting. A request goes through the
 * manager to a sound group, which gives it to one of its fixed set of agents and labels that agent
 * with the request's serial id. Idle agents are taken first; otherwise priority and clip age
 * decide whether a playing one gives way. The tests find agents again by serial id, then look at
 * the agent or the audio source behind it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "Manager/ReferencePool/ReferencePool.h"
#include "Manager/Sound/PlaySoundParams.h"
#include "Manager/Sound/SoundAgent.h"
#include "Manager/Sound/SoundExtension.h"
#include "Manager/Sound/SoundGroup.h"
#include "Manager/Sound/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using engine::LogLevel;

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The audio system has to be there before the manager is added: without it the agents are
        // created but do not join their groups, as the setup test below shows.
        scene.AddSystem<engine::AudioSystem>(engine::AudioDeviceMode::Silent);
        manager = scene.CreateGameObject("SoundManager")->AddComponent<SoundManager>();
    }

    std::int32_t Play(int priority = 1, float volume = 1.0f, bool loop = false, SoundGroupType type = SoundGroupType::Sound)
    {
        return manager->PlaySound(clip, type, PlaySoundParams::Create(priority, volume, loop));
    }
    std::vector<SoundAgent*> Agents(SoundGroupType type = SoundGroupType::Sound)
    {
        return manager->GetSoundGroup(type).SoundAgents();
    }
    // Returns null when no agent in the group carries the id, either because the request was
    // refused or because a later sound took over its agent.
    SoundAgent* AgentWith(std::int32_t serial, SoundGroupType type = SoundGroupType::Sound)
    {
        for (SoundAgent* a : Agents(type))
            if (a->SerialId() == serial) return a;
        return nullptr;
    }
    // Advances the frame clock, which is what agents note as the time a clip was set.
    void Wait(float seconds)
    {
        // Ten short frames let fades pass through values in between: Wait(0.5) advances ten frames
        // of 0.05 s.
        for (int i = 0; i < 10; ++i) scene.Frame(seconds / 10.0f);
    }

    engine::Scene scene;
    SoundManager* manager = nullptr;
    // At 100 s the clip outlasts the waits in the tests that use it, so a stopped agent there was
    // stopped by the manager and did not just run out.
    std::shared_ptr<const engine::AudioClip> clip = engine::AudioClip::CreateSilent("Sound/test", 100.0f);
};

TEST_F(SoundManagerTest, MakesFiveSoundAndThreeMusicAgentsUnderTheManager)
{
    ASSERT_EQ(Agents(SoundGroupType::Sound).size(), 5u);
    ASSERT_EQ(Agents(SoundGroupType::Music).size(), 3u);
    EXPECT_EQ(Agents()[4]->GetGameObject().Name(), "Sound - 4");
    EXPECT_EQ(Agents(SoundGroupType::Music)[2]->GetGameObject().Name(), "Music - 2");
    EXPECT_EQ(Agents()[0]->GetTransform().Parent(), &manager->GetTransform());
    EXPECT_EQ(Agents(SoundGroupType::Music)[0]->AudioMixerGroup()->Path(), "Master/Music");
    // The getter reads 0 until a volume is set, although a group with no volume set plays at full
    // output, as the volume test shows for music.
    EXPECT_EQ(manager->GetSoundGroup(SoundGroupType::Sound).Volume(), 0.0f);
}

TEST_F(SoundManagerTest, SerialIdsCountEveryRequestAndParamsGoBackToThePool)
{
    // The pool's counters are shared by the whole process, so the test compares with the starting
    // value, not with zero.
    const int usingBefore = ReferencePool::GetInfo<PlaySoundParams>().UsingCount;
    // Five requests fill all five agents at priority 2. The next one, at 1, can't displace any of
    // them, while the one after it, at 3, can.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(Play(2), i);
    engine::LogCapture log;
    EXPECT_EQ(Play(1), 6) << "no agent of priority 1 or less is free, yet the id is used up";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sound group 'Sound' play sound 'Sound/test' failure."));
    EXPECT_EQ(Play(3), 7);
    // Params must go back to the pool whether the request was played or refused; both happened
    // above.
    EXPECT_EQ(ReferencePool::GetInfo<PlaySoundParams>().UsingCount, usingBefore);
}

TEST(SoundManagerSetup, WithoutMixerAgentsExistButEveryRequestFails)
{
    engine::Scene scene;
    SoundManager* manager = scene.CreateGameObject("SoundManager")->AddComponent<SoundManager>();
    // Five sound and three music agent objects exist as children, although the groups list none of
    // them.
    EXPECT_EQ(manager->GetTransform().ChildCount(), 8u);
    EXPECT_TRUE(manager->GetSoundGroup(SoundGroupType::Sound).SoundAgents().empty());
    engine::LogCapture log;
    auto clip = engine::AudioClip::CreateSilent("Sound/x", 1.0f);
    EXPECT_EQ(manager->PlaySound(clip, SoundGroupType::Music, PlaySoundParams::Create(1, 1, true)), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sound group 'Music' play sound 'Sound/x' failure."));
    // With no agents this request fails whatever its clip. A null clip is named 'null' in the
    // warning, and the id still advances to 2.
    EXPECT_EQ(manager->PlaySound(nullptr, SoundGroupType::Sound, PlaySoundParams::Create(1, 1, false)), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sound group 'Sound' play sound 'null' failure."));
}

TEST(SoundManagerSetup, MixerWithoutMusicGroupLogsOncePerAgent)
{
    engine::Scene scene;
    auto mixer = std::make_shared<engine::AudioMixer>();
    mixer->AddGroup("Master");
    mixer->AddGroup("Master/Sound");
    engine::GameObject* object = scene.CreateGameObject("SoundManager");
    // Adding the component to an inactive object delays its setup until activation, which leaves
    // time to assign the mixer.
    object->SetActive(false);
    SoundManager* manager = object->AddComponent<SoundManager>();
    manager->SetAudioMixer(mixer);
    engine::LogCapture log;
    object->SetActive(true);
    // Each of the three music agents looks for its mixer group and logs its own error, while the
    // sound group is complete.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Can't find AudioMixerGroup 'Master/Music'."));
    EXPECT_EQ(manager->GetSoundGroup(SoundGroupType::Sound).SoundAgents().size(), 5u);
    EXPECT_TRUE(manager->GetSoundGroup(SoundGroupType::Music).SoundAgents().empty());
}

TEST_F(SoundManagerTest, SixthClickTakesOverTheAgentWhoseClipWasSetEarliest)
{
    std::int32_t first = 0;
    // Clips are set 0.1 s apart, at 0, 0.1, 0.2, 0.3 and 0.4 s, so each agent has a distinct age.
    for (int i = 0; i < 5; ++i) {
        const std::int32_t id = Play(1);
        if (i == 0) first = id;
        Wait(0.1f);
    }
    // Renew the first agent's clip, so list order and clip age disagree.
    manager->StopSound(first, 0.0f);
    // This clip is set at 0.5 s, so the ages by list position are now 0.5, 0.1, 0.2, 0.3 and 0.4.
    const std::int32_t renewed = Play(1);
    std::vector<SoundAgent*> agents = Agents();
    ASSERT_EQ(agents[0]->SerialId(), renewed) << "the stopped agent was the idle one";
    for (SoundAgent* a : agents) ASSERT_TRUE(a->IsPlaying());

    // All priorities are equal, so the earliest clip gives way: the agent at 0.1 s. Its clip is
    // then the newest, so the seventh request takes the one at 0.2 s.
    const std::int32_t sixth = Play(1);
    EXPECT_EQ(agents[1]->SerialId(), sixth);
    const std::int32_t seventh = Play(1);
    EXPECT_EQ(agents[2]->SerialId(), seventh);
    EXPECT_EQ(agents[0]->SerialId(), renewed);
}

TEST_F(SoundManagerTest, PausedAgentCountsAsIdle)
{
    std::int32_t ids[5];
    for (auto& id : ids) id = Play(5);
    ASSERT_TRUE(manager->PauseSound(ids[2], 0.0f));
    EXPECT_FALSE(Agents()[2]->IsPlaying());
    const std::int32_t next = Play(1); // lower priority than every playing agent
    EXPECT_EQ(Agents()[2]->SerialId(), next);
    EXPECT_TRUE(Agents()[2]->IsPlaying());
    // The agent takes on the priority of its new sound; the paused sound's 5 does not linger.
    EXPECT_EQ(Agents()[2]->Priority(), 1);
}

struct PriorityCase {
    const char* name;
    float clipTimeB; // when B (priority 2, second in the list) got its clip; A (priority 1) at 5 s
    int requestPriority;
    int expectedAgent; // 0 = A, 1 = B, -1 = none
};
void PrintTo(const PriorityCase& c, std::ostream* out) { *out << c.name; }

class SoundPriorityTest : public SoundManagerTest, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(SoundPriorityTest, ChoosesByPriorityThenClipTime)
{
    const PriorityCase& c = GetParam();
    // Replaces the default music group of three agents, so the choice is only between A and B.
    manager->AddSoundGroup(SoundGroupType::Music, 2); // two agents, A and B
    const auto play = [&](int priority) { return Play(priority, 1.0f, true, SoundGroupType::Music); };
    std::vector<SoundAgent*> agents = Agents(SoundGroupType::Music);
    ASSERT_EQ(agents.size(), 2u);
    std::int32_t placeholder = 0;
    // An idle agent earlier in the list is taken first, so B can get the earlier clip only while A
    // is busy. For clipTimeB = 3 the placeholder plays on A from 0 s, B starts at 3 s, and A is
    // freed and restarted at 5 s.
    if (c.clipTimeB < 5.0f) {
        placeholder = play(9); // holds A's slot so B is the one taken at its time
        Wait(c.clipTimeB);
        play(2);
        Wait(5.0f - c.clipTimeB);
        manager->StopSound(placeholder, 0.0f);
        play(1);
    } else {
        // Here A starts first, at 5 s, and B follows at its own time, so list order already gives
        // the right agents.
        Wait(5.0f);
        play(1);
        Wait(c.clipTimeB - 5.0f);
        play(2);
    }
    // Confirms the arrangement, so that a failure below points to the choice and not to the setup.
    ASSERT_EQ(agents[0]->Priority(), 1);
    ASSERT_EQ(agents[1]->Priority(), 2);
    ASSERT_FLOAT_EQ(agents[1]->SetSoundAssetTime(), c.clipTimeB);

    engine::LogCapture log;
    const std::int32_t serial = play(c.requestPriority);
    // A refused request still returns an id, so refusal shows only in that neither agent carries
    // it and one warning was logged.
    if (c.expectedAgent < 0) {
        EXPECT_NE(agents[0]->SerialId(), serial);
        EXPECT_NE(agents[1]->SerialId(), serial);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    } else {
        EXPECT_EQ(agents[static_cast<std::size_t>(c.expectedAgent)]->SerialId(), serial);
    }
}

// A has priority 1 and a clip from 5 s, B has priority 2. For a request of 2, B matches the
// priority, and its clip from 3 s is older than A's, so B gives way although A ranks lower. With
// B's clip at 7 s, A goes instead. A request of 0 is below both, so neither may be taken.
INSTANTIATE_TEST_SUITE_P(Examples, SoundPriorityTest,
    ::testing::Values(PriorityCase{"EqualPriorityEarlierClipWins", 3.0f, 2, 1},
        PriorityCase{"LowerPriorityWinsOverLaterClip", 7.0f, 2, 0}, PriorityCase{"LowerRequestTakesNothing", 7.0f, 0, -1}),
    [](const ::testing::TestParamInfo<PriorityCase>& p) { return std::string(p.param.name); });

TEST_F(SoundManagerTest, StopAllSoundsAtOnceKeepsSerialIds)
{
    const std::int32_t a = Play();
    Play();
    const std::int32_t music = Play(1, 1.0f, true, SoundGroupType::Music);
    manager->StopAllSounds(0.0f);
    for (SoundAgent* agent : Agents()) EXPECT_FALSE(agent->IsPlaying());
    EXPECT_FALSE(AgentWith(music, SoundGroupType::Music)->IsPlaying());
    // A stopped agent keeps its serial id until it is reused, so stopping the same sound again
    // still finds it and returns true.
    EXPECT_TRUE(manager->StopSound(a, 0.0f));
    EXPECT_TRUE(manager->StopSound(music, 0.0f));

    engine::LogCapture log;
    // An unknown id is no error for a stop, but pausing or resuming one logs an error. All three
    // return false.
    EXPECT_FALSE(manager->StopSound(999, 0.0f));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(manager->PauseSound(999, 0.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Can not find sound '999'."));
    EXPECT_FALSE(manager->ResumeSound(998, 1.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Can not find sound '998'."));
}

TEST_F(SoundManagerTest, ASoundPlaysAtItsOwnVolumeTimesItsGroupsForItsWholeLife)
{
    const std::int32_t first = Play();
    const std::int32_t music = Play(1, 1.0f, true, SoundGroupType::Music);
    SoundExtension::SetSoundGroupVolume(*manager, SoundGroupType::Sound, 0.3f);
    EXPECT_FLOAT_EQ(manager->GetSoundGroup(SoundGroupType::Sound).Volume(), 0.3f);
    EXPECT_FLOAT_EQ(AgentWith(first)->Source()->OutputVolume(), 0.3f);
    EXPECT_FLOAT_EQ(AgentWith(music, SoundGroupType::Music)->Source()->OutputVolume(), 1.0f);

    // A sound started later keeps its own volume on the channel and the group's on top.
    const std::int32_t id = Play(1, 0.8f);
    // The agent reports the sound's own volume and the source the product: 0.8 * 0.3 = 0.24.
    EXPECT_FLOAT_EQ(AgentWith(id)->Volume(), 0.8f);
    EXPECT_FLOAT_EQ(AgentWith(id)->Source()->OutputVolume(), 0.8f * 0.3f);
    EXPECT_FLOAT_EQ(AgentWith(first)->Source()->OutputVolume(), 0.3f);

    // A muted group stays silent for every sound that follows.
    SoundExtension::SetSoundGroupVolume(*manager, SoundGroupType::Music, 0.0f);
    // The group volume must also apply to sounds started after it was set, not just to those
    // playing at the time.
    const std::int32_t next = Play(1, 1.0f, true, SoundGroupType::Music);
    EXPECT_EQ(AgentWith(next, SoundGroupType::Music)->Source()->OutputVolume(), 0.0f);
}

TEST_F(SoundManagerTest, StopWithFadeRunsOnScaledTimeAndEndsSilent)
{
    const std::int32_t id = Play(1, 0.8f);
    SoundAgent* agent = AgentWith(id);
    manager->StopSound(id, 1.0f);
    // A time scale of 0 stops scaled time, so these two seconds of frames must not move the fade.
    scene.GetTime().SetTimeScale(0.0f);
    Wait(2.0f);
    EXPECT_TRUE(agent->IsPlaying()) << "fades stand still while the game is paused";
    EXPECT_FLOAT_EQ(agent->Volume(), 0.8f);
    scene.GetTime().SetTimeScale(1.0f);
    // Half of the one-second fade has passed; a straight fall from 0.8 would be near 0.4, and the
    // wide bounds allow for frame steps.
    Wait(0.5f);
    EXPECT_TRUE(agent->IsPlaying());
    EXPECT_GT(agent->Volume(), 0.2f);
    EXPECT_LT(agent->Volume(), 0.6f);
    // Brings the scaled time to 1.1 s, just past the end of the fade.
    Wait(0.6f);
    EXPECT_FALSE(agent->IsPlaying());
    EXPECT_EQ(agent->Volume(), 0.0f);
}

TEST_F(SoundManagerTest, StopWithFadeOnInactiveAgentStopsAtOnce)
{
    const std::int32_t id = Play(1, 0.8f);
    SoundAgent* agent = AgentWith(id);
    agent->GetGameObject().SetActive(false);
    // Called on the agent itself. While its object is inactive no fade routine is started, so the
    // stop takes effect at once and the volume stays.
    agent->Stop(1.0f);
    EXPECT_FALSE(agent->IsPlaying());
    EXPECT_FLOAT_EQ(agent->Volume(), 0.8f) << "stopped, not faded";
    EXPECT_EQ(scene.Routines().Count(), 0u);
    agent->GetGameObject().SetActive(true);
    // Waiting longer than the requested fade after reactivation shows that no postponed fade
    // starts.
    Wait(1.5f);
    EXPECT_FALSE(agent->IsPlaying());
    EXPECT_FLOAT_EQ(agent->Volume(), 0.8f);
}

TEST_F(SoundManagerTest, PauseWithFadeThenResumeWithoutRestoresVolume)
{
    const std::int32_t id = Play(1, 0.7f);
    SoundAgent* agent = AgentWith(id);
    ASSERT_TRUE(manager->PauseSound(id, 0.5f));
    Wait(0.3f);
    EXPECT_TRUE(agent->IsPlaying());
    EXPECT_LT(agent->Volume(), 0.7f);
    // The channel pauses only when the fade is over, 0.5 s after the request; until then it goes
    // on playing more quietly.
    Wait(0.5f);
    EXPECT_FALSE(agent->IsPlaying());
    EXPECT_EQ(agent->Volume(), 0.0f);
    const float pausedAt = agent->Time();
    Wait(1.0f);
    EXPECT_FLOAT_EQ(agent->Time(), pausedAt) << "a paused channel's clock stands still";

    ASSERT_TRUE(manager->ResumeSound(id, 0.0f));
    EXPECT_TRUE(agent->IsPlaying());
    // Resuming brings back the volume from before the pause faded, not the 0 at which the fade
    // ended.
    EXPECT_FLOAT_EQ(agent->Volume(), 0.7f);
}

TEST_F(SoundManagerTest, ResumeWithFadeRisesToTheVolumeAtPause)
{
    const std::int32_t id = Play(1, 0.6f);
    SoundAgent* agent = AgentWith(id);
    manager->PauseSound(id, 0.2f);
    // Outlasts the 0.2 s fade, so the rise below starts from silence.
    Wait(0.3f);
    ASSERT_EQ(agent->Volume(), 0.0f);
    manager->ResumeSound(id, 1.0f);
    Wait(0.5f);
    // Halfway through the rise a straight line would give about 0.3, and the lower bound is 0.18.
    EXPECT_GT(agent->Volume(), 0.6f * 0.3f);
    EXPECT_LT(agent->Volume(), 0.6f);
    Wait(0.7f);
    EXPECT_FLOAT_EQ(agent->Volume(), 0.6f);
}

TEST_F(SoundManagerTest, PriorityIsKeptOnTheChannelScale)
{
    SoundAgent* agent = Agents()[0];
    agent->SetPriority(1);
    // The channel scale runs the other way round a middle of 128: 128 - 1 = 127 and 128 - (-5) =
    // 133, so a higher sound priority means a lower channel number.
    EXPECT_EQ(agent->Source()->Priority(), 127);
    EXPECT_EQ(agent->Priority(), 1);
    agent->SetPriority(-5);
    EXPECT_EQ(agent->Source()->Priority(), 133);
}

TEST_F(SoundManagerTest, GameClipsComeFromTheSynthesisedResources)
{
    struct Row {
        std::int32_t (*play)(SoundManager&);
        const char* what;
    };
    for (Row row : {Row{&SoundExtension::PlayClickSound, "click"}, Row{&SoundExtension::PlayRefuseSound, "refusal"},
             Row{&SoundExtension::PlayBuildSound, "build"}, Row{&SoundExtension::PlayDemolishSound, "demolish"}}) {
        SoundAgent* agent = AgentWith(row.play(*manager));
        ASSERT_NE(agent, nullptr) << row.what;
        EXPECT_TRUE(agent->IsPlaying()) << row.what;
        EXPECT_GT(agent->Length(), 0.005f) << row.what;
        EXPECT_LT(agent->Length(), 0.4f) << row.what << " is short";
        // Longer than the 0.4 s limit checked above, so a clip that does not loop must have ended.
        Wait(0.5f);
        EXPECT_FALSE(agent->IsPlaying()) << row.what << ": a one-shot ends with its clip";
    }

    const std::int32_t music = SoundExtension::PlayGameMusic(*manager);
    SoundAgent* musicAgent = AgentWith(music, SoundGroupType::Music);
    ASSERT_NE(musicAgent, nullptr);
    EXPECT_GE(musicAgent->Length(), 30.0f);
    EXPECT_TRUE(musicAgent->Loop());
    // Five quarters of the clip length carry playback past the end once, so the time must wrap to
    // stay below the length.
    for (int i = 0; i < 5; ++i) Wait(musicAgent->Length() / 4.0f);
    EXPECT_TRUE(musicAgent->IsPlaying()) << "the music loops";
    EXPECT_LT(musicAgent->Time(), musicAgent->Length());
}

// The request still takes an agent; the clip store names the missing path once, however often
// it is asked for.
TEST_F(SoundManagerTest, MissingClipTakesAnAgentAndIsReportedOnce)
{
    engine::LogCapture log;
    // Each repeat gets a new id and an agent, but a clip of zero length that does not play. Three
    // requests for the same path must add up to a single warning.
    for (int i = 0; i < 3; ++i) {
        const std::int32_t id = SoundExtension::PlaySound(*manager, "Sound/does_not_exist");
        SoundAgent* agent = AgentWith(id);
        ASSERT_NE(agent, nullptr);
        EXPECT_FALSE(agent->IsPlaying());
        EXPECT_EQ(agent->Length(), 0.0f);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Sound 'Sound/does_not_exist' not found (looked in "));
}

} // namespace
