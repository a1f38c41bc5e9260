// A building that fires a volley of bullets every Cooldown seconds of game time.
//
// The timer counts the scaled frame time and is reset to 0 (the remainder dropped) when it
// reaches the cooldown, so a launcher fires at most one volley per frame and its first volley
// comes one cooldown after it was placed. Each bullet of a volley gets its own clone of the
// catalogue's bullet template. A volley that would lift the live bullets above
// Bullet::LiveBudget is skipped (the timer still restarts). A launcher whose Data is not launcher data logs
// "LauncherData is invalid." and never fires.
#pragma once

#include <cstdint>

#include "Core/Building/Building.h"
#include "Core/Building/LauncherData.h"

namespace Core {

class Launcher final : public Building {
    REFRACT_COMPONENT("Core.Launcher")

public:
    struct Volley {
        std::int32_t Count = 0;
        float StartOffset = 0.0f; // degrees from the facing
        float Step = 0.0f; // degrees subtracted after each bullet
    };
    // The pattern of a fire mode; a count of 0 for values outside the enumeration.
    static Volley VolleyOf(FireMode mode);

    void OnInit(Core::Tile* tile, Core::Direction direction, const Core::BuildingData* data, bool destroyable) override;
    void Update() override;
    void Fire();

    const LauncherData* Data() const { return m_Data; }
    float Timer() const { return m_Timer; }

private:
    float m_Timer = 0.0f;
    const LauncherData* m_Data = nullptr;
};

} // namespace Core
