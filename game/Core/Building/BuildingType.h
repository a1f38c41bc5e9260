// The building families. Nothing reads it; it names the kinds for authors.
#pragma once

#include <cstdint>

namespace Core {

enum class BuildingType : std::int32_t {
    None = 0,
    Productor = 1,
    Modifier = 2,
    Launcher = 3,
};

} // namespace Core
