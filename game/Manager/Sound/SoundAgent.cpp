/*
 * Forwards playback and settings to the audio source on the agent's object and layers volume fades
 * on top. Awake finds or adds that source and must run first; without a channel the getters return
 * zero, false or null. Play, Stop, Pause and Resume cancel the running routine, then act on the
 * source at once or start FadeToVolume, which moves the volume frame by frame and finally stops or
 * pauses the source if asked. Pause and Resume share the volume saved at the pause.
 */
#include "Manager/Sound/SoundAgent.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

REFRACT_REGISTER_COMPONENT(SoundAgent)

namespace {
constexpr std::int32_t ChannelPriorityOffset = engine::AudioSource::DefaultPriority;
}

void SoundAgent::Awake()
{
    m_CachedTransform = &GetTransform();
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (source == nullptr) source = GetGameObject().AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetRolloffMode(engine::AudioRolloffMode::Custom);
    m_AudioSource = source;
}

bool SoundAgent::IsPlaying() const { return m_AudioSource && m_AudioSource->IsPlaying(); }
float SoundAgent::Length() const { return m_AudioSource ? m_AudioSource->Length() : 0.0f; }
float SoundAgent::Time() const { return m_AudioSource ? m_AudioSource->Time() : 0.0f; }
void SoundAgent::SetTime(float seconds)
{
    if (m_AudioSource) m_AudioSource->SetTime(seconds);
}
bool SoundAgent::Mute() const { return m_AudioSource && m_AudioSource->Mute(); }
void SoundAgent::SetMute(bool mute)
{
    if (m_AudioSource) m_AudioSource->SetMute(mute);
}
bool SoundAgent::Loop() const { return m_AudioSource && m_AudioSource->Loop(); }
void SoundAgent::SetLoop(bool loop)
{
    if (m_AudioSource) m_AudioSource->SetLoop(loop);
}
std::int32_t SoundAgent::Priority() const { return m_AudioSource ? ChannelPriorityOffset - m_AudioSource->Priority() : 0; }
void SoundAgent::SetPriority(std::int32_t priority)
{
    // The subtraction turns the scale round, so a larger number here is a smaller one on the
    // source: priority 1 is stored as 127 and read back as 128 − 127 = 1.
    if (m_AudioSource) m_AudioSource->SetPriority(ChannelPriorityOffset - priority);
}
float SoundAgent::Volume() const { return m_AudioSource ? m_AudioSource->Volume() : 0.0f; }
void SoundAgent::SetVolume(float volume)
{
    if (m_AudioSource) m_AudioSource->SetVolume(volume);
}
float SoundAgent::MaxDistance() const { return m_AudioSource ? m_AudioSource->MaxDistance() : 0.0f; }
void SoundAgent::SetMaxDistance(float distance)
{
    if (m_AudioSource) m_AudioSource->SetMaxDistance(distance);
}
std::shared_ptr<engine::AudioMixerGroup> SoundAgent::AudioMixerGroup() const
{
    return m_AudioSource ? m_AudioSource->OutputAudioMixerGroup() : nullptr;
}
void SoundAgent::SetAudioMixerGroup(std::shared_ptr<engine::AudioMixerGroup> group)
{
    if (m_AudioSource) m_AudioSource->SetOutputAudioMixerGroup(std::move(group));
}

void SoundAgent::Play(float fadeInSeconds)
{
    // A fade left over from an earlier sound would otherwise keep changing the volume, and could
    // stop or pause the new one when it ended.
    StopAllRoutines();
    if (!m_AudioSource) return;
    m_AudioSource->Play();
    if (fadeInSeconds > 0.0f) {
        // The volume set before the call is the fade's target, so SetVolume has to come before
        // Play; it is read before the channel is silenced.
        const float volume = m_AudioSource->Volume();
        m_AudioSource->SetVolume(0.0f);
        StartRoutine(FadeToVolume(volume, fadeInSeconds, AfterFade::Nothing));
    }
}

void SoundAgent::Stop(float fadeOutSeconds)
{
    StopAllRoutines();
    if (!m_AudioSource) return;
    // An inactive object skips the fade and stops at once. After a faded stop the channel stays at
    // volume 0, and SoundGroup::PlaySound sets it anew before the next sound.
    if (fadeOutSeconds > 0.0f && GetGameObject().ActiveInHierarchy()) {
        StartRoutine(FadeToVolume(0.0f, fadeOutSeconds, AfterFade::Stop));
        return;
    }
    m_AudioSource->Stop();
}

void SoundAgent::Pause(float fadeOutSeconds)
{
    StopAllRoutines();
    if (!m_AudioSource) return;
    // Saved before the fade pulls the volume down, as Resume has nothing else to restore it from.
    m_VolumeWhenPause = m_AudioSource->Volume();
    if (fadeOutSeconds > 0.0f && GetGameObject().ActiveInHierarchy()) {
        StartRoutine(FadeToVolume(0.0f, fadeOutSeconds, AfterFade::Pause));
        return;
    }
    m_AudioSource->Pause();
}

void SoundAgent::Resume(float fadeInSeconds)
{
    StopAllRoutines();
    if (!m_AudioSource) return;
    // Unpaused first, so that the sound is running while the volume climbs from its present level,
    // which is 0 after a faded pause.
    m_AudioSource->UnPause();
    if (fadeInSeconds > 0.0f)
        StartRoutine(FadeToVolume(m_VolumeWhenPause, fadeInSeconds, AfterFade::Nothing));
    else
        m_AudioSource->SetVolume(m_VolumeWhenPause);
}

bool SoundAgent::SetSoundAsset(std::shared_ptr<const engine::AudioClip> audioClip)
{
    if (m_AudioSource) m_AudioSource->SetClip(std::move(audioClip));
    // The scene's frame clock rather than the wall clock: the choice of agent to take over must
    // come out the same in a headless replay as in the run it replays.
    m_SetSoundAssetTime = static_cast<float>(GetTime().UnscaledTime());
    return true;
}

void SoundAgent::SetWorldPosition(engine::Vec3 worldPosition) { m_CachedTransform->SetPosition(worldPosition); }

void SoundAgent::Reset()
{
    m_CachedTransform->SetLocalPosition({0.0f, 0.0f, 0.0f});
    if (m_AudioSource) m_AudioSource->SetClip(nullptr);
    m_VolumeWhenPause = 0.0f;
}

engine::Routine SoundAgent::FadeToVolume(float volume, float duration, AfterFade then)
{
    if (!m_AudioSource) co_return;
    float time = 0.0f;
    const float originalVolume = m_AudioSource->Volume();
    while (time < duration) {
        time += GetTime().DeltaTime();
        // The channel can be removed from the object between frames; the fade then just ends.
        if (!m_AudioSource) co_return;
        // With 0.8 fading to 0 over 0.5 s, time 0.1 gives 0.8 + 0.2 × (0 − 0.8) = 0.64; the clamp
        // keeps a long frame from overshooting the target.
        m_AudioSource->SetVolume(originalVolume + std::min(1.0f, std::max(0.0f, time / duration)) * (volume - originalVolume));
        // One step per frame: an end-of-frame wait can come back within the frame it was
        // made in (when the fade starts after that frame's end), and a second step would
        // count the frame's delta twice.
        const std::uint64_t stepFrame = GetTime().FrameCount();
        do {
            co_await engine::WaitForEndOfFrame{};
        } while (GetTime().FrameCount() == stepFrame);
    }
    if (!m_AudioSource) co_return;
    // Lands on the exact target free of rounding, also when the duration was zero or less, before
    // the source is stopped or paused.
    m_AudioSource->SetVolume(volume);
    if (then == AfterFade::Stop) m_AudioSource->Stop();
    if (then == AfterFade::Pause) m_AudioSource->Pause();
}
