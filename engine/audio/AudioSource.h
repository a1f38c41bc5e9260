// A sound channel on a scene object: one clip, volume, mute, loop, pause, priority and the
// output mixer group.
//
// The channel keeps its own clock: `Time` advances by the unscaled frame delta while playing
// (the scene's AudioSystem ticks it at the start of each frame), wraps for a looping clip and
// ends the sound at the clip's end otherwise. Real and silent devices share this clock, which
// is what makes headless runs behave like ones with sound.
//
// Priority is on the mixer's 0..256 scale, 0 the most important, 128 the default.
// Disabling or destroying the source stops it.
#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

class AudioSource : public Behaviour {
    REFRACT_COMPONENT("AudioSource")

public:
    static constexpr int DefaultPriority = 128;
    static constexpr int MaxPriority = 256;

    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return m_Clip; }
    // Changing the clip stops the channel.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    // From the start (or from a position set while stopped); unpauses. Without a clip nothing
    // plays and IsPlaying stays false.
    void Play();
    void Stop();
    void Pause();
    void UnPause();

    // Playing and not paused.
    bool IsPlaying() const { return m_Playing && !m_Paused; }
    bool IsPaused() const { return m_Playing && m_Paused; }

    // Seconds into the clip.
    float Time() const { return m_Time; }
    void SetTime(float seconds);
    // The clip's length, 0 without a clip.
    float Length() const;

    float Volume() const { return m_Volume; }
    void SetVolume(float volume);
    bool Mute() const { return m_Mute; }
    void SetMute(bool mute);
    bool Loop() const { return m_Loop; }
    void SetLoop(bool loop);
    int Priority() const { return m_Priority; }
    // Clamped to 0..256.
    void SetPriority(int priority);
    float MaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance) { m_MaxDistance = distance; }
    AudioRolloffMode RolloffMode() const { return m_RolloffMode; }
    void SetRolloffMode(AudioRolloffMode mode) { m_RolloffMode = mode; }
    bool PlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool on) { m_PlayOnAwake = on; }
    const std::shared_ptr<AudioMixerGroup>& OutputAudioMixerGroup() const { return m_Group; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);

    // The device channel this source plays on.
    int Channel() const { return m_Channel; }
    // Volume after mute and the mixer group chain, 0 to 1.
    float OutputVolume() const;

    // Moves the clock on; called by AudioSystem once per frame.
    void Advance(float seconds);

    void Reflect(FieldVisitor& v) override;
    void Awake() override;
    void OnDisable() override;

private:
    void ApplyVolume();
    void Register();

    std::shared_ptr<const AudioClip> m_Clip;
    std::shared_ptr<AudioMixerGroup> m_Group;
    int m_Channel = -1;
    float m_Time = 0.0f;
    float m_Volume = 1.0f;
    float m_MaxDistance = 500.0f;
    float m_AppliedVolume = -1.0f;
    int m_Priority = DefaultPriority;
    AudioRolloffMode m_RolloffMode = AudioRolloffMode::Logarithmic;
    bool m_Playing = false;
    bool m_Paused = false;
    bool m_Mute = false;
    bool m_Loop = false;
    bool m_PlayOnAwake = true;
    bool m_Registered = false;
};

} // namespace engine
