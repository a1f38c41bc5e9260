// Why a build or a demolition did not happen, so the player can be told (a message, a sound).
// None means the action may go ahead.
#pragma once

#include <cstdint>

namespace Core {

enum class ActionRefusal : std::int32_t {
    None,
    NoTile, // beside the grid
    NotGround, // a road, spawn point or destination tile
    LevelBuilding, // a building of the level itself that may not be demolished (walls, the heart)
    TileTaken, // a building the player may demolish stands there
    UnknownBuilding, // not a catalogue id
    NotEnoughMana,
    NothingToDemolish,
};

} // namespace Core
