// Named layers (up to 32). Every object sits on one layer; the physics module reads the
// layer of a collider's object to decide which pairs notify each other.
//
// The built-in names are "Default" (0), "UI" (5), "Bullet" (8), "Enemy" (9) and "Wall" (10);
// more can be added at start-up with `Define`.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int Count = 32;
    static constexpr int Default = 0;
    static constexpr int UI = 5;

    // Returns -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static std::string_view LayerToName(int layer);
    // Gives a free or named layer a name; returns false when the slot is out of range.
    static bool Define(int layer, std::string_view name);

    static constexpr std::uint32_t Mask(int layer) { return layer >= 0 && layer < Count ? (1u << layer) : 0u; }
    static constexpr std::uint32_t AllMask = 0xFFFFFFFFu;

private:
    static std::array<std::string, Count>& Names();
};

} // namespace engine
