// The debug overlay of the game window: F3 turns the render system's debug drawing on and off,
// and while it is on this behaviour adds, every frame:
//
//   enemies    a yellow line from each walking enemy to the target of its last path step and
//              a cyan ray (one tile long) along its movement direction
//   UI         blue outlines of the UI graphics that receive pointer hits
//              (OutlineRaycastTarget)
//   colliders  the physics world's outline of every collider, in its own colours
//
// The camera controller adds its view and position rectangles itself whenever the overlay is
// on. Everything is drawn in world units over the map; UI outlines are taken from the screen
// into the world through the main camera, so they land on the controls' pixels.
#pragma once

#include <vector>

#include "engine/core/Vec.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class DebugDraw;
class Graphic;
} // namespace engine

class DebugOverlay : public engine::Behaviour {
    REFRACT_COMPONENT("DebugOverlay")
public:
    static constexpr engine::Rgba TargetColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr engine::Rgba RayColor{0.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Rgba RaycastTargetColor{0.0f, 0.0f, 1.0f, 1.0f};
    static constexpr int CircleSegments = 16;

    // F3 toggles.
    void Update() override;
    void LateUpdate() override;

    // The render system's debug drawing; off (and nothing to toggle) without a render system.
    bool Visible() const;
    void SetVisible(bool visible);
    void ToggleVisible() { SetVisible(!Visible()); }

    void DrawEnemies(engine::DebugDraw& draw) const;
    void OutlineRaycastTarget(engine::DebugDraw& draw);
    void DrawColliders(engine::DebugDraw& draw) const;

private:
    // Four corners reused for every element.
    static engine::Vec3 s_FourCorners[4];
    std::vector<engine::Graphic*> m_Graphics;
};
