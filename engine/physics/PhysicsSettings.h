// Project-wide physics settings: the layer collision matrix, which says which layers notify
// which. Every pair notifies until told otherwise; the matrix is always symmetric. The world
// reads it on every step, so a change takes effect on the next fixed step.
#pragma once

#include <array>
#include <cstdint>

#include "engine/scene/Layers.h"

namespace engine {

class PhysicsSettings {
public:
    // Out-of-range layers are never ignored and cannot be changed.
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    // Bit b set: objects on `layer` and on layer b notify each other.
    static std::uint32_t GetLayerCollisionMask(int layer);
    // Sets a whole row (and the matching column, keeping the matrix symmetric).
    static void SetLayerCollisionMask(int layer, std::uint32_t mask);
    // Every pair notifies again.
    static void ResetLayerCollisions();

    static const std::array<std::uint32_t, Layers::Count>& Matrix() { return s_Matrix; }

private:
    static std::array<std::uint32_t, Layers::Count> s_Matrix;
};

} // namespace engine
