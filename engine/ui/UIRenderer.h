// What the UI system draws through: the render module's bridge implements it, tests may too.
#pragma once

namespace engine {

class UISystem;

class UIRenderer {
public:
    virtual ~UIRenderer() = default;
    // Draws the layers and items the system has just collected (UISystem::Layers, Items).
    virtual void DrawUI(UISystem& ui) = 0;
};

} // namespace engine
