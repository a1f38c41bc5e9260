// Names of the settings file and of the settings the game keeps.
#pragma once

#include <string_view>

namespace Constant::Setting {

inline constexpr std::string_view FileName = "Setting.txt";
inline constexpr std::string_view SoundVolume = "SoundVolume";
inline constexpr std::string_view MusicVolume = "MusicVolume";

} // namespace Constant::Setting
