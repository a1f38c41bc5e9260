// A screen-space canvas: the root of a tree of UI elements drawn over the world.
//
// A canvas with no canvas above it is a root canvas: the UI system places it over the whole
// screen (scaled by the UI scale when ScaleWithScreen is set, so its rectangle is the screen
// size divided by that scale). A nested canvas draws as part of its parent's canvas unless
// OverrideSorting is set; then it is its own layer at its own SortingOrder, whatever its
// parent's. Layers draw in ascending sorting order (ties in hierarchy order) and are
// hit-tested from the top down; a layer takes pointer input only when its canvas object
// carries a GraphicRaycaster.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class Canvas : public Component {
    REFRACT_COMPONENT("engine.Canvas")
public:
    int SortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    bool OverrideSorting() const { return m_OverrideSorting; }
    void SetOverrideSorting(bool on) { m_OverrideSorting = on; }
    bool ScaleWithScreen() const { return m_ScaleWithScreen; }
    void SetScaleWithScreen(bool on) { m_ScaleWithScreen = on; }

    // The nearest canvas above this one, or null for a root canvas.
    Canvas* ParentCanvas() const;
    bool IsRootCanvas() const { return ParentCanvas() == nullptr; }
    // Draws as a layer of its own (root, or overriding its parent's order).
    bool IsLayer() const { return m_OverrideSorting || IsRootCanvas(); }
    // The order this canvas draws at: its own when it is a layer, else its parent's.
    int EffectiveSortingOrder() const;

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_SortingOrder = 0;
    bool m_OverrideSorting = false;
    bool m_ScaleWithScreen = true;
};

} // namespace engine
