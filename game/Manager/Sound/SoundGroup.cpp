/*
 * Picks an agent for a new sound, loads the request into it and starts it, and later finds it
 * again by serial id to stop, pause or resume it. Agents are held through handles and skipped once
 * they are gone, so the group does not own them. Volume works apart from this, on the mixer groups
 * the agents feed.
 */
#include "Manager/Sound/SoundGroup.h"

#include "Manager/Sound/PlaySoundParams.h"
#include "Manager/Sound/SoundAgent.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

SoundGroup::SoundGroup(SoundGroupType groupType) : m_GroupType(groupType) { m_SoundAgents.reserve(8); }

void SoundGroup::SetVolume(float volume)
{
    m_Volume = volume;
    // The group's volume scales its channels through their mixer group, so a sound plays at
    // its own volume times the group's for its whole life, also when it starts later.
    for (const auto& agent : m_SoundAgents)
        if (agent)
            if (const auto& mixerGroup = agent->AudioMixerGroup()) mixerGroup->SetVolume(volume);
}

void SoundGroup::AddSoundAgent(SoundAgent& agent) { m_SoundAgents.emplace_back(&agent); }

std::vector<SoundAgent*> SoundGroup::SoundAgents() const
{
    std::vector<SoundAgent*> agents;
    for (const auto& agent : m_SoundAgents)
        if (agent) agents.push_back(agent.Get());
    return agents;
}

SoundAgent* SoundGroup::PlaySound(
    std::int32_t serialId, std::shared_ptr<const engine::AudioClip> audioClip, const PlaySoundParams& playSoundParams)
{
    SoundAgent* candidate = nullptr;
    for (const auto& handle : m_SoundAgents) {
        SoundAgent* agent = handle.Get();
        if (agent == nullptr) continue;
        // The first idle agent ends the search, even if a takeover candidate was found before it.
        if (!agent->IsPlaying()) {
            candidate = agent;
            break;
        }
        if (agent->Priority() < playSoundParams.Priority) {
            // The strict comparison keeps the earlier agent on a tie: a request of priority 3
            // against busy agents of 2, 1 and 1 takes the second.
            if (candidate == nullptr || agent->Priority() < candidate->Priority()) candidate = agent;
        } else if (!m_AvoidBeingReplacedBySamePriority && agent->Priority() == playSoundParams.Priority) {
            // With busy agents all at the request's priority and clips set at 4.0, 2.5 and 3.0 s,
            // the one from 2.5 s gives way.
            if (candidate == nullptr || agent->SetSoundAssetTime() < candidate->SetSoundAssetTime()) candidate = agent;
        }
    }
    if (candidate == nullptr) return nullptr;

    candidate->SetSoundAsset(std::move(audioClip));
    // Overwrites the id of the sound taken over, so stopping, pausing or resuming that one by its
    // old id finds nothing here.
    candidate->SetSerialId(serialId);
    candidate->SetPriority(playSoundParams.Priority);
    candidate->SetVolume(playSoundParams.VolumeInSoundGroup);
    candidate->SetLoop(playSoundParams.Loop);
    candidate->Play(0.0f);
    return candidate;
}

// A finished sound is still found, and StopSound returns true for it, until its agent takes
// another request.
SoundAgent* SoundGroup::FindBySerialId(std::int32_t serialId) const
{
    for (const auto& agent : m_SoundAgents)
        if (agent && agent->SerialId() == serialId) return agent.Get();
    return nullptr;
}

bool SoundGroup::StopSound(std::int32_t serialId, float fadeOutSeconds)
{
    SoundAgent* agent = FindBySerialId(serialId);
    if (agent == nullptr) return false;
    agent->Stop(fadeOutSeconds);
    return true;
}

bool SoundGroup::PauseSound(std::int32_t serialId, float fadeOutSeconds)
{
    SoundAgent* agent = FindBySerialId(serialId);
    if (agent == nullptr) return false;
    agent->Pause(fadeOutSeconds);
    return true;
}

bool SoundGroup::ResumeSound(std::int32_t serialId, float fadeInSeconds)
{
    SoundAgent* agent = FindBySerialId(serialId);
    if (agent == nullptr) return false;
    agent->Resume(fadeInSeconds);
    return true;
}

void SoundGroup::StopAllLoadedSounds()
{
    for (const auto& agent : m_SoundAgents)
        if (agent && agent->IsPlaying()) agent->Stop(0.0f);
}

void SoundGroup::StopAllLoadedSounds(float fadeOutSeconds)
{
    for (const auto& agent : m_SoundAgents)
        if (agent && agent->IsPlaying()) agent->Stop(fadeOutSeconds);
}
