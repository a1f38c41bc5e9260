// Which colliders a query considers: a layer mask and whether trigger colliders count.
#pragma once

#include <cstdint>

#include "engine/scene/Layers.h"

namespace engine {

struct ContactFilter2D {
    std::uint32_t layerMask = Layers::AllMask;
    bool useTriggers = true;

    static ContactFilter2D Mask(std::uint32_t mask, bool useTriggers = true) { return {mask, useTriggers}; }
};

} // namespace engine
