/*
 * Hands out serial ids and routes play requests to the group of their type, and later stop, pause
 * and resume calls to whichever group knows the id. Awake settles on a mixer first and then builds
 * the groups, because an agent joins its group only after its mixer group has been found. A
 * request that finds no agent is logged and still returns its id.
 */
#include "Manager/Sound/SoundManager.h"

#include <stdexcept>
#include <string>

#include "Manager/ReferencePool/ReferencePool.h"
#include "Manager/Sound/PlaySoundParams.h"
#include "Manager/Sound/SoundAgent.h"
#include "Manager/Sound/SoundGroup.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

REFRACT_REGISTER_COMPONENT(SoundManager)

SoundManager::SoundManager() = default;
// Defined here because the header only declares SoundGroup, and deleting it through unique_ptr
// needs the complete type.
SoundManager::~SoundManager() = default;

void SoundManager::SetAudioMixer(std::shared_ptr<engine::AudioMixer> mixer)
{
    m_AudioMixer = std::move(mixer);
    // Set for a null mixer too, so Awake then leaves it null instead of taking the audio system's.
    m_AudioMixerSet = true;
}

void SoundManager::Awake()
{
    if (!m_AudioMixerSet)
        if (engine::AudioSystem* audio = GetScene().GetSystem<engine::AudioSystem>()) m_AudioMixer = audio->Mixer();
    m_SoundGroups.clear();
    AddSoundGroup(SoundGroupType::Sound, 5);
    AddSoundGroup(SoundGroupType::Music, 3);
}

void SoundManager::AddSoundGroup(SoundGroupType groupType, int agentCount)
{
    auto group = std::make_unique<SoundGroup>(groupType);
    // Taken before the pointer is moved into the list; the group itself stays at the same address.
    SoundGroup& ref = *group;
    bool replaced = false;
    for (auto& [type, existing] : m_SoundGroups) {
        if (type == groupType) {
            existing = std::move(group);
            replaced = true;
            break;
        }
    }
    if (!replaced) m_SoundGroups.emplace_back(groupType, std::move(group));
    for (int i = 0; i < agentCount; ++i) AddSoundAgent(ref, i);
}

void SoundManager::AddSoundAgent(SoundGroup& soundGroup, int index)
{
    const std::string typeName(ToString(soundGroup.GroupType()));
    engine::GameObject* object = GetScene().CreateGameObject(typeName + " - " + std::to_string(index));
    SoundAgent* agent = object->AddComponent<SoundAgent>();
    object->GetTransform().SetParent(&GetTransform(), true);
    object->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // Leaving here, or at the missing mixer group below, keeps the new object in the scene but out
    // of the group, so the group cannot pick it for a sound.
    if (!m_AudioMixer) return;

    const std::string path = "Master/" + typeName;
    const auto groups = m_AudioMixer->FindMatchingGroups(path);
    if (groups.empty()) {
        engine::Log::Error("Can't find AudioMixerGroup '" + path + "'.");
        return;
    }
    agent->SetAudioMixerGroup(groups.front());
    soundGroup.AddSoundAgent(*agent);
}

std::int32_t SoundManager::PlaySound(std::shared_ptr<const engine::AudioClip> audioClip, SoundGroupType soundGroupType,
    std::unique_ptr<PlaySoundParams> playSoundParams)
{
    // Counted before the checks, so a request that throws uses up an id as well.
    const std::int32_t serialId = ++m_Serial;
    if (!playSoundParams) throw std::invalid_argument("Reference is invalid.");
    SoundGroup& group = GetSoundGroup(soundGroupType);
    // The clip is shared, not moved, so the failure message can still name it; the text is
    // built only on failure, keeping a successful play free of allocations.
    if (group.PlaySound(serialId, audioClip, *playSoundParams) == nullptr)
        engine::Log::Warning("Sound group '" + std::string(ToString(soundGroupType)) + "' play sound '" +
            (audioClip ? audioClip->Name() : std::string("null")) + "' failure.");
    // Released only after the group has read the settings out of the record.
    ReferencePool::Release(std::move(playSoundParams));
    return serialId;
}

bool SoundManager::StopSound(std::int32_t serialId, float fadeOutSeconds)
{
    // Ids are unique across groups, so the first match ends the search; an unknown id quietly
    // gives false here, while pausing and resuming log an error.
    for (auto& [type, group] : m_SoundGroups)
        if (group->StopSound(serialId, fadeOutSeconds)) return true;
    return false;
}

bool SoundManager::PauseSound(std::int32_t serialId, float fadeOutSeconds)
{
    for (auto& [type, group] : m_SoundGroups)
        if (group->PauseSound(serialId, fadeOutSeconds)) return true;
    engine::Log::Error("Can not find sound '" + std::to_string(serialId) + "'.");
    return false;
}

bool SoundManager::ResumeSound(std::int32_t serialId, float fadeInSeconds)
{
    for (auto& [type, group] : m_SoundGroups)
        if (group->ResumeSound(serialId, fadeInSeconds)) return true;
    engine::Log::Error("Can not find sound '" + std::to_string(serialId) + "'.");
    return false;
}

void SoundManager::StopAllSounds(float fadeOutSeconds)
{
    for (auto& [type, group] : m_SoundGroups) group->StopAllLoadedSounds(fadeOutSeconds);
}

// The reference outlasts additions of other types, as groups are held by pointer, but not the
// replacement of its own group.
SoundGroup& SoundManager::GetSoundGroup(SoundGroupType soundGroupType)
{
    for (auto& [type, group] : m_SoundGroups)
        if (type == soundGroupType) return *group;
    throw std::out_of_range("Sound group '" + std::string(ToString(soundGroupType)) + "' is invalid.");
}
