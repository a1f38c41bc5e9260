// One playback channel of a sound group: a behaviour on its own scene object with the
// object's sound channel. It remembers the serial id and priority of the last sound started on
// it (kept after the sound ends) and runs volume fades as timed routines on scaled game time,
// so fades stand still while the game is paused. Every operation first cancels a running fade.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Handle.h"

namespace engine {
class AudioClip;
class AudioMixerGroup;
class Transform;
} // namespace engine

class SoundAgent : public engine::Behaviour {
    REFRACT_COMPONENT("SoundAgent")

public:
    std::int32_t SerialId() const { return m_SerialId; }
    void SetSerialId(std::int32_t id) { m_SerialId = id; }
    // Frame-clock seconds (unscaled) since the scene started at which the current clip was set.
    float SetSoundAssetTime() const { return m_SetSoundAssetTime; }

    bool IsPlaying() const;
    float Length() const;
    float Time() const;
    void SetTime(float seconds);
    bool Mute() const;
    void SetMute(bool mute);
    bool Loop() const;
    void SetLoop(bool loop);
    // Larger is more important; kept on the channel as 128 − priority.
    std::int32_t Priority() const;
    void SetPriority(std::int32_t priority);
    float Volume() const;
    void SetVolume(float volume);
    float MaxDistance() const;
    void SetMaxDistance(float distance);
    std::shared_ptr<engine::AudioMixerGroup> AudioMixerGroup() const;
    void SetAudioMixerGroup(std::shared_ptr<engine::AudioMixerGroup> group);

    void Play(float fadeInSeconds);
    void Stop(float fadeOutSeconds);
    void Pause(float fadeOutSeconds);
    void Resume(float fadeInSeconds);
    bool SetSoundAsset(std::shared_ptr<const engine::AudioClip> audioClip);
    void SetWorldPosition(engine::Vec3 worldPosition);
    void Reset();

    // The agent's channel (tests and diagnostics).
    engine::AudioSource* Source() const { return m_AudioSource.Get(); }

    void Awake() override;

private:
    enum class AfterFade { Nothing, Stop, Pause };
    engine::Routine FadeToVolume(float volume, float duration, AfterFade then);

    std::int32_t m_SerialId = 0;
    engine::Transform* m_CachedTransform = nullptr; // this object's own transform
    engine::Handle<engine::AudioSource> m_AudioSource;
    float m_VolumeWhenPause = 0.0f;
    float m_SetSoundAssetTime = 0.0f;
};
