// The game's ready-made sounds and the volume setter of the pause menu's sliders.
// Clips are fetched by store path through engine::AudioClipStore on every request (it caches).
#pragma once

#include <cstdint>
#include <string_view>

#include "Manager/Sound/SoundGroupType.h"

class SoundManager;

class SoundExtension {
public:
    SoundExtension() = delete;

    // Constant expressions, so no other static initialiser can see them unset.
    static constexpr std::string_view ClickAudioClip = "Sound/sound_click";
    static constexpr std::string_view GameMusic = "Sound/music_game";
    // A build or demolition the game refused, and a building placed.
    static constexpr std::string_view RefuseAudioClip = "Sound/sound_refuse";
    static constexpr std::string_view BuildAudioClip = "Sound/sound_build";
    static constexpr std::string_view DemolishAudioClip = "Sound/sound_demolish";

    // Each returns the request's serial id.
    static std::int32_t PlayClickSound(SoundManager& soundManager);
    static std::int32_t PlayGameMusic(SoundManager& soundManager);
    static std::int32_t PlayRefuseSound(SoundManager& soundManager);
    static std::int32_t PlayBuildSound(SoundManager& soundManager);
    static std::int32_t PlayDemolishSound(SoundManager& soundManager);
    // A one-shot in the Sound group at priority 1 and full volume.
    static std::int32_t PlaySound(SoundManager& soundManager, std::string_view audioPath);
    // A looping sound in the Music group at priority 1 and full volume.
    static std::int32_t PlayMusic(SoundManager& soundManager, std::string_view audioPath);
    static void SetSoundGroupVolume(SoundManager& soundManager, SoundGroupType soundGroupType, float volume);
};
