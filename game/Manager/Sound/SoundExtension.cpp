/*
 * Turns named sounds and plain clip paths into requests to the SoundManager passed in: the path is
 * loaded, paired with a parameter record and sent to the Sound or Music group.
 */
#include "Manager/Sound/SoundExtension.h"

#include "Manager/Sound/PlaySoundParams.h"
#include "Manager/Sound/SoundGroup.h"
#include "Manager/Sound/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipStore.h"

std::int32_t SoundExtension::PlayClickSound(SoundManager& soundManager) { return PlaySound(soundManager, ClickAudioClip); }

std::int32_t SoundExtension::PlayGameMusic(SoundManager& soundManager) { return PlayMusic(soundManager, GameMusic); }

std::int32_t SoundExtension::PlayRefuseSound(SoundManager& soundManager) { return PlaySound(soundManager, RefuseAudioClip); }

std::int32_t SoundExtension::PlayBuildSound(SoundManager& soundManager) { return PlaySound(soundManager, BuildAudioClip); }

std::int32_t SoundExtension::PlayDemolishSound(SoundManager& soundManager)
{
    return PlaySound(soundManager, DemolishAudioClip);
}

std::int32_t SoundExtension::PlaySound(SoundManager& soundManager, std::string_view audioPath)
{
    return soundManager.PlaySound(
        engine::AudioClipStore::Load(audioPath), SoundGroupType::Sound, PlaySoundParams::Create(1, 1.0f, false));
}

std::int32_t SoundExtension::PlayMusic(SoundManager& soundManager, std::string_view audioPath)
{
    // Music already playing is not stopped: with an idle Music agent both loops run together, and
    // the earlier one is ended through its own serial id.
    return soundManager.PlaySound(
        engine::AudioClipStore::Load(audioPath), SoundGroupType::Music, PlaySoundParams::Create(1, 1.0f, true));
}

void SoundExtension::SetSoundGroupVolume(SoundManager& soundManager, SoundGroupType soundGroupType, float volume)
{
    // Throws std::out_of_range when the manager has no group of that type, for instance before its
    // Awake has added them.
    soundManager.GetSoundGroup(soundGroupType).SetVolume(volume);
}
