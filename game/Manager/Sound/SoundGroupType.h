// The two kinds of sound the game plays. The value names are part of mixer paths
// ("Master/Sound") and agent names ("Music - 0").
#pragma once

#include <cstdint>
#include <string_view>

enum class SoundGroupType : std::int32_t {
    Sound = 0, // sound effects
    Music = 1,
};

constexpr std::string_view ToString(SoundGroupType type)
{
    switch (type) {
    case SoundGroupType::Sound: return "Sound";
    case SoundGroupType::Music: return "Music";
    }
    return "Unknown";
}
