/*
 * Holds the layer matrix as one bit mask per layer, shared by the whole program. Row writes go
 * through the single-pair write, which updates both layers' rows and so keeps the matrix
 * symmetric.
 */
#include "engine/physics/PhysicsSettings.h"

namespace engine {

namespace {
std::array<std::uint32_t, Layers::Count> AllPairs()
{
    std::array<std::uint32_t, Layers::Count> m{};
    m.fill(Layers::AllMask);
    return m;
}
bool InRange(int layer) { return layer >= 0 && layer < Layers::Count; }
} // namespace

std::array<std::uint32_t, Layers::Count> PhysicsSettings::s_Matrix = AllPairs();

bool PhysicsSettings::GetIgnoreLayerCollision(int layerA, int layerB)
{
    if (!InRange(layerA) || !InRange(layerB)) return false;
    return (s_Matrix[static_cast<std::size_t>(layerA)] & Layers::Mask(layerB)) == 0;
}

void PhysicsSettings::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    if (!InRange(layerA) || !InRange(layerB)) return;
    auto& rowA = s_Matrix[static_cast<std::size_t>(layerA)];
    auto& rowB = s_Matrix[static_cast<std::size_t>(layerB)];
    // Ignoring layers 2 and 5 clears bit 5 in row 2 and bit 2 in row 5; for a layer paired with
    // itself, both lines touch the same bit.
    if (ignore) {
        rowA &= ~Layers::Mask(layerB);
        rowB &= ~Layers::Mask(layerA);
    } else {
        rowA |= Layers::Mask(layerB);
        rowB |= Layers::Mask(layerA);
    }
}

std::uint32_t PhysicsSettings::GetLayerCollisionMask(int layer)
{
    return InRange(layer) ? s_Matrix[static_cast<std::size_t>(layer)] : 0u;
}

void PhysicsSettings::SetLayerCollisionMask(int layer, std::uint32_t mask)
{
    if (!InRange(layer)) return;
    // Storing the mask directly would leave the other layers' rows out of step.
    for (int other = 0; other < Layers::Count; ++other) IgnoreLayerCollision(layer, other, (mask & Layers::Mask(other)) == 0);
}

void PhysicsSettings::ResetLayerCollisions() { s_Matrix = AllPairs(); }

} // namespace engine
