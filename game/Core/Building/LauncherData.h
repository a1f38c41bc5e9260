// Catalogue parameters of a launcher (tag "Core.LauncherData, GameScripts"). `BulletData`
// is the template every bullet of the launcher is cloned from; only its speed's magnitude
// matters, the direction is set when the bullet is created.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Core/Building/FireMode.h"
#include "Core/BulletData.h"

namespace Core {

class LauncherData {
public:
    static constexpr std::string_view Tag = "Core.LauncherData, GameScripts";

    std::string Name;
    float Cooldown = 0.0f;
    std::int32_t BulletId = 0;
    Core::FireMode FireMode = Core::FireMode::One;
    Core::BulletData BulletData;
};

} // namespace Core
