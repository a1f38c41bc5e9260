/*
 * Keeps one process-wide table of layer names, built with five names on first use, and looks it up
 * both ways.
 */
#include "engine/scene/Layers.h"

namespace engine {

std::array<std::string, Layers::Count>& Layers::Names()
{
    static std::array<std::string, Count> s_Names = [] {
        std::array<std::string, Count> names{};
        names[0] = "Default";
        names[5] = "UI";
        names[8] = "Bullet";
        names[9] = "Enemy";
        names[10] = "Wall";
        return names;
    }();
    return s_Names;
}

int Layers::NameToLayer(std::string_view name)
{
    const auto& names = Names();
    // Unnamed slots are skipped, so an empty name gives -1 instead of layer 1. When two layers
    // share a name, the lower number wins.
    for (int i = 0; i < Count; ++i)
        if (!names[static_cast<std::size_t>(i)].empty() && names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string_view Layers::LayerToName(int layer)
{
    if (layer < 0 || layer >= Count) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

bool Layers::Define(int layer, std::string_view name)
{
    if (layer < 0 || layer >= Count) return false;
    Names()[static_cast<std::size_t>(layer)] = std::string(name);
    return true;
}

} // namespace engine
