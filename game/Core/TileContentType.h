// What a tile is made of. Only Empty ground may be built on by the player.
#pragma once

#include <cstdint>

namespace Core {

enum class TileContentType : std::int32_t {
    Empty = 0,
    SpawnPoint = 1,
    Destination = 2,
    Road = 3,
};

} // namespace Core
