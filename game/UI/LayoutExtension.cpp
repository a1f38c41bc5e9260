/*
 * Fits rectangles to the safe area or the screen from the sizes the scene's UI system reports,
 * leaving them unchanged when it has none.
 */
#include "UI/LayoutExtension.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace {
const engine::UISystem* System(engine::RectTransform& rect)
{
    const engine::UISystem* ui = rect.GetScene().GetSystem<engine::UISystem>();
    if (ui == nullptr) engine::Log::Error("LayoutExtension: the scene has no UI system.");
    return ui;
}
} // namespace

void LayoutExtension::AdaptToSafeArea(engine::RectTransform& rect)
{
    const engine::UISystem* ui = System(rect);
    if (ui == nullptr) return;
    const engine::Vec2 screen = ui->ScreenSize();
    const engine::Rect safe = ui->SafeArea();
    // Pixels become anchor fractions: on a 1000 by 2000 screen, a safe area from y 100 with height
    // 1800 gives y anchors 0.05 and 0.95.
    rect.Set({safe.x / screen.x, safe.y / screen.y}, {(safe.x + safe.width) / screen.x, (safe.y + safe.height) / screen.y},
        rect.Pivot(), {0, 0}, {0, 0});
}

void LayoutExtension::ToFullScreen(engine::RectTransform& rect)
{
    const engine::UISystem* ui = System(rect);
    if (ui == nullptr) return;
    rect.Set({0.5f, 0.5f}, {0.5f, 0.5f}, rect.Pivot(), rect.AnchoredPosition(), ui->ScreenSize());
}
