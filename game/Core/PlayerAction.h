// One thing the player did that changes the run: building, demolishing, the debug panel's mana
// and hit-point buttons, and the clock (a time scale of 0 is the pause). The run's journal
// records these, each with the fixed step at which it took effect.
#pragma once

#include <cstdint>

#include "Core/Direction.h"

namespace Core {

enum class PlayerActionKind : std::int32_t { Build, Demolish, Mana, Hp, Speed };

struct PlayerAction {
    PlayerActionKind Kind = PlayerActionKind::Build;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t BuildingId = 0;
    Direction Facing = Direction::None;
    // Mana or hit points added, or the time scale (0 to 3).
    std::int32_t Amount = 0;

    bool operator==(const PlayerAction&) const = default;
};

} // namespace Core
