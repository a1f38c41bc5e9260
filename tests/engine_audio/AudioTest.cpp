/*
 * Tests audio without a sound device or, for most cases, any sound file: a silent AudioSystem
 * advances its channels by the scene's frames, so playback can be checked with plain arithmetic.
 * The mixer tests cover group lookup and volume, and the source tests cover play, pause, loop and
 * stop. The last test works with real files in a temporary folder. Its search roots and cache are
 * shared by the whole process, so it restores the roots at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipStore.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

TEST(AudioMixer, FindsGroupsByPathExactMatchFirst)
{
    auto mixer = AudioMixer::CreateDefault();
    auto sound = mixer->FindMatchingGroups("Master/Sound");
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_EQ(sound[0]->Name(), "Sound");
    // A group's path also matches the groups below it, so "Master" returns itself, Music and
    // Sound, with the exact match first. Matching goes by whole path parts: "Master/Sou" finds
    // nothing.
    EXPECT_EQ(mixer->FindMatchingGroups("Master").size(), 3u);
    EXPECT_EQ(mixer->FindMatchingGroups("Master")[0]->Path(), "Master");
    EXPECT_TRUE(mixer->FindMatchingGroups("Master/Sou").empty());
    EXPECT_TRUE(mixer->FindMatchingGroups("").empty());
    // The parent has to exist already. Adding a path that is already there returns the present
    // group instead of a second one.
    EXPECT_EQ(mixer->AddGroup("Nowhere/Child"), nullptr);
    EXPECT_EQ(mixer->AddGroup("Master/Sound"), sound[0]);
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        audio = &scene.AddSystem<AudioSystem>(AudioDeviceMode::Silent);
        source = scene.CreateGameObject("Source")->AddComponent<AudioSource>();
        // The length is all that a silent clip needs; no file is read.
        source->SetClip(AudioClip::CreateSilent("Test/two_seconds", 2.0f));
    }
    void Frames(int count, float dt = 0.1f)
    {
        for (int i = 0; i < count; ++i) scene.Frame(dt);
    }

    Scene scene;
    AudioSystem* audio = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, SilentChannelRunsOnTheFrameClockToTheClipEnd)
{
    EXPECT_TRUE(audio->IsSilent());
    source->Play();
    scene.GetTime().SetTimeScale(0.0f); // sound follows real time, not game time
    Frames(5);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.5f, 1e-4f);
    // 21 frames of 0.1 s make 2.1 s, one frame past the end of the two-second clip, so rounding
    // cannot decide the result. The finished source is back at time 0.
    Frames(16);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopWrapsAndPauseHoldsTheClock)
{
    source->SetLoop(true);
    source->Play();
    Frames(25);
    EXPECT_TRUE(source->IsPlaying());
    // 2.5 s of play in a 2 s loop leave 0.5 s.
    EXPECT_NEAR(source->Time(), 0.5f, 1e-3f);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    Frames(10);
    EXPECT_NEAR(source->Time(), 0.5f, 1e-3f);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, NoClipPlaysNothingAndChangingClipStops)
{
    source->Play();
    // The source is playing here, and the new clip does not take over the running playback.
    source->SetClip(AudioClip::CreateSilent("Test/other", 1.0f));
    EXPECT_FALSE(source->IsPlaying());
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Length(), 0.0f);
}

TEST_F(AudioSourceTest, OutputVolumeFollowsMuteAndTheGroupChain)
{
    auto groups = audio->Mixer()->FindMatchingGroups("Master/Music");
    source->SetOutputAudioMixerGroup(groups[0]);
    source->SetVolume(0.5f);
    groups[0]->SetVolume(0.5f);
    audio->Mixer()->FindMatchingGroups("Master")[0]->SetVolume(0.8f);
    // The source's volume is multiplied by that of its group and of each parent: 0.5 * 0.5 * 0.8 =
    // 0.2.
    EXPECT_FLOAT_EQ(source->OutputVolume(), 0.2f);
    source->SetMute(true);
    EXPECT_EQ(source->OutputVolume(), 0.0f);
    source->SetVolume(3.0f);
    // Volumes above 1 are cut to 1. Volume() reports the setting, which muting does not alter.
    EXPECT_EQ(source->Volume(), 1.0f);
}

TEST_F(AudioSourceTest, DisablingTheObjectStopsTheChannel)
{
    source->Play();
    source->GetGameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioClipStore, FindsExtraRootsRefusesEscapesAndReportsBrokenFiles)
{
    const auto saved = AudioClipStore::SearchRoots();
    // Named after the process: the same test of another checkout may run beside this one.
    const std::string folder = "refract_audio_store_test_" + std::to_string(::getpid());
    const auto root = std::filesystem::temp_directory_path() / folder;
    std::filesystem::create_directories(root / "Sound");
    std::ofstream(root / "Sound" / "broken.wav") << "RIFF not really a wave file";
    AudioClipStore::ClearCache();
    AudioClipStore::AddSearchRoot(root);

    // Find only locates the file, without its ending, and does not look inside. The damage shows
    // up in Load.
    EXPECT_TRUE(AudioClipStore::Find("Sound/broken").has_value());
    // This path leads to the very same file, so it is refused for leaving the root and not for
    // being absent.
    EXPECT_FALSE(AudioClipStore::Find("../" + folder + "/Sound/broken").has_value());
    EXPECT_EQ(AudioClipStore::Load("Sound/nothing_here"), nullptr);
    {
        // Opened after the load of the missing clip, so the one counted error belongs to the
        // broken file.
        LogCapture log;
        EXPECT_EQ(AudioClipStore::Load("Sound/broken"), nullptr);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_NE(log.Lines()[0].text.find("Sound/broken"), std::string::npos);
    }
    auto click = AudioClipStore::Load("Sound/sound_click");
    ASSERT_NE(click, nullptr) << "the build's synthesised clips are found by default";
    EXPECT_EQ(click->Name(), "Sound/sound_click");
    // The second load returns the same clip object from the cache.
    EXPECT_EQ(AudioClipStore::Load("Sound/sound_click"), click);

    AudioClipStore::ClearSearchRoots();
    for (const auto& r : saved) AudioClipStore::AddSearchRoot(r);
    std::filesystem::remove_all(root);
}

} // namespace
