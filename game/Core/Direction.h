// The eight compass directions of the grid, and None. Values outside 1..8 behave as None
// everywhere they are converted (Extension).
#pragma once

#include <cstdint>

namespace Core {

enum class Direction : std::int32_t {
    None = 0,
    Up = 1,
    UpRight = 2,
    Right = 3,
    DownRight = 4,
    Down = 5,
    DownLeft = 6,
    Left = 7,
    UpLeft = 8,
};

} // namespace Core
