// How many bullets a launcher fires per volley and how they spread.
#pragma once

#include <cstdint>

namespace Core {

enum class FireMode : std::int32_t {
    One = 0,
    Two_8 = 1,
    Three_4 = 2,
    Three_8 = 3,
};

} // namespace Core
