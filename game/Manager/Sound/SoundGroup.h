// The agents of one kind of sound. Playing takes an idle agent, or takes over a playing one
// of lower priority (the lowest first), or of equal priority (the one whose clip was set
// longest ago); a playing agent of higher priority is never taken.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Manager/Sound/SoundGroupType.h"
#include "engine/scene/Handle.h"

class PlaySoundParams;
class SoundAgent;

namespace engine {
class AudioClip;
}

class SoundGroup {
public:
    explicit SoundGroup(SoundGroupType groupType);

    SoundGroupType GroupType() const { return m_GroupType; }
    void SetGroupType(SoundGroupType type) { m_GroupType = type; }
    // The last volume set on the group; 0 until set.
    float Volume() const { return m_Volume; }
    // Sets every agent's channel volume, playing or not. A sound started afterwards plays at
    // its own requested volume until the group volume is set again.
    void SetVolume(float volume);
    bool AvoidBeingReplacedBySamePriority() const { return m_AvoidBeingReplacedBySamePriority; }

    void AddSoundAgent(SoundAgent& agent);
    // Agents still alive, in the order they were added.
    std::vector<SoundAgent*> SoundAgents() const;

    // The agent the sound was started on, or null when every agent is busy with a more
    // important sound.
    SoundAgent* PlaySound(
        std::int32_t serialId, std::shared_ptr<const engine::AudioClip> audioClip, const PlaySoundParams& playSoundParams);
    bool StopSound(std::int32_t serialId, float fadeOutSeconds);
    bool PauseSound(std::int32_t serialId, float fadeOutSeconds);
    bool ResumeSound(std::int32_t serialId, float fadeInSeconds);
    void StopAllLoadedSounds();
    void StopAllLoadedSounds(float fadeOutSeconds);

private:
    SoundAgent* FindBySerialId(std::int32_t serialId) const;

    SoundGroupType m_GroupType;
    std::vector<engine::Handle<SoundAgent>> m_SoundAgents;
    float m_Volume = 0.0f;
    bool m_AvoidBeingReplacedBySamePriority = false;
};
