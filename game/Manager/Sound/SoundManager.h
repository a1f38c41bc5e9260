// The game's sound service: one SoundGroup per SoundGroupType (Sound with 5 agents, Music
// with 3), each agent a child object of the manager routed to the mixer group
// "Master/<type>". Every play request gets the next serial id (from 1, also for requests that
// find no agent), by which the sound is later stopped, paused or resumed.
//
// The mixer is the scene's: the AudioSystem's mixer when the manager wakes, unless one was
// set before (create the object inactive, SetAudioMixer, activate). Without a mixer the agents
// exist but join no group, so every request fails with a warning.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Manager/Sound/SoundGroupType.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class PlaySoundParams;
class SoundGroup;

namespace engine {
class AudioClip;
class AudioMixer;
} // namespace engine

class SoundManager : public engine::Behaviour {
    REFRACT_COMPONENT("SoundManager")

public:
    SoundManager();
    ~SoundManager() override;

    const std::shared_ptr<engine::AudioMixer>& AudioMixer() const { return m_AudioMixer; }
    // Takes effect for groups added afterwards.
    void SetAudioMixer(std::shared_ptr<engine::AudioMixer> mixer);

    void AddSoundGroup(SoundGroupType groupType, int agentCount);
    void AddSoundAgent(SoundGroup& soundGroup, int index);

    // Releases `playSoundParams` to the reference pool; returns the request's serial id.
    std::int32_t PlaySound(std::shared_ptr<const engine::AudioClip> audioClip, SoundGroupType soundGroupType,
        std::unique_ptr<PlaySoundParams> playSoundParams);
    bool StopSound(std::int32_t serialId, float fadeOutSeconds);
    bool PauseSound(std::int32_t serialId, float fadeOutSeconds);
    bool ResumeSound(std::int32_t serialId, float fadeInSeconds);
    void StopAllSounds(float fadeOutSeconds);
    // Throws std::out_of_range for a type that has no group.
    SoundGroup& GetSoundGroup(SoundGroupType soundGroupType);

    void Awake() override;

private:
    std::shared_ptr<engine::AudioMixer> m_AudioMixer;
    bool m_AudioMixerSet = false;
    // In creation order; adding a type again replaces its group in place.
    std::vector<std::pair<SoundGroupType, std::unique_ptr<SoundGroup>>> m_SoundGroups;
    std::int32_t m_Serial = 0;
};
