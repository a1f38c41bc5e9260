/*
 * Turns scene state into line segments in the render system's debug list and flips that list's
 * enabled flag from the keyboard. The flag is read from the render system each time, so no copy
 * here can drift. Update handles the key; LateUpdate stops early while the flag is off, then hands
 * the same list to the drawers for enemies, UI graphics and colliders.
 */
#include "DebugOverlay.h"

#include <cmath>
#include <numbers>

#include <SDL_scancode.h>

#include "Core/Enemy.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/debuggui/DebugGuiSystem.h"
#include "engine/physics/PhysicsDebugDraw2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

REFRACT_REGISTER_COMPONENT(DebugOverlay)

engine::Vec3 DebugOverlay::s_FourCorners[4];

namespace {

// The physics world's outlines into the render system's list.
class ColliderLines final : public engine::PhysicsDebugDraw2D {
public:
    // Keeps a reference, so the list must outlive this object; DrawColliders builds one on the
    // stack for a single call.
    explicit ColliderLines(engine::DebugDraw& draw) : m_Draw(draw) {}
    void DrawSegment(engine::Vec2 from, engine::Vec2 to, engine::Rgba color) override
    {
        m_Draw.AddLine({from.x, from.y, 0}, {to.x, to.y, 0}, color);
    }
    void DrawCircle(engine::Vec2 center, float radius, engine::Rgba color) override
    {
        // With 16 segments each step is 22.5 degrees. The last chord runs from 337.5 to 360
        // degrees, ending where the first began, so the circle closes.
        const float step = 2.0f * std::numbers::pi_v<float> / DebugOverlay::CircleSegments;
        for (int i = 0; i < DebugOverlay::CircleSegments; ++i) {
            const float a = step * static_cast<float>(i);
            const float b = step * static_cast<float>(i + 1);
            m_Draw.AddLine({center.x + radius * std::cos(a), center.y + radius * std::sin(a), 0},
                {center.x + radius * std::cos(b), center.y + radius * std::sin(b), 0}, color);
        }
    }

private:
    engine::DebugDraw& m_Draw;
};

} // namespace

bool DebugOverlay::Visible() const
{
    auto* render = GetScene().GetSystem<engine::RenderSystem>();
    return render != nullptr && render->Debug().Enabled();
}

void DebugOverlay::SetVisible(bool visible)
{
    if (auto* render = GetScene().GetSystem<engine::RenderSystem>()) render->Debug().SetEnabled(visible);
}

void DebugOverlay::Update()
{
    auto* system = GetScene().GetSystem<engine::DebugGuiSystem>();
    if (system != nullptr && system->Gui().KeyPressed(SDL_SCANCODE_F3)) ToggleVisible();
}

void DebugOverlay::LateUpdate()
{
    auto* render = GetScene().GetSystem<engine::RenderSystem>();
    if (render == nullptr || !render->Debug().Enabled()) return;
    DrawEnemies(render->Debug());
    OutlineRaycastTarget(render->Debug());
    DrawColliders(render->Debug());
}

void DebugOverlay::DrawEnemies(engine::DebugDraw& draw) const
{
    // Enemies are few; a plain walk over the scene's objects is enough for a debug view.
    std::vector<Core::Enemy*> enemies;
    GetScene().FindObjectsOfType(enemies);
    for (const Core::Enemy* enemy : enemies) {
        if (enemy->Hided()) continue;
        const engine::Vec3 position = enemy->GetTransform().Position();
        draw.AddLine(position, enemy->LastFindPathTarget(), TargetColor);
        // PathDirection is added as an offset, so the ray is exactly as long as that vector.
        draw.AddLine(position, position + enemy->PathDirection(), RayColor);
    }
}

void DebugOverlay::OutlineRaycastTarget(engine::DebugDraw& draw)
{
    const auto* ui = GetScene().GetSystem<engine::UISystem>();
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    if (ui == nullptr || camera == nullptr) return;
    // Clearing keeps the vector's capacity, so later frames can reuse the storage.
    m_Graphics.clear();
    GetScene().FindObjectsOfType(m_Graphics);
    for (const engine::Graphic* graphic : m_Graphics) {
        if (!graphic->RaycastTarget() || !graphic->IsActiveAndEnabled()) continue;
        graphic->GetRectTransform().GetWorldCorners(s_FourCorners);
        engine::Vec3 world[4];
        for (int i = 0; i < 4; ++i) {
            // A corner goes from UI space to the screen, then through the camera into the world; z
            // is set to 0 afterwards so the outline lies in the same plane as the collider lines.
            const engine::Vec2 screen = ui->WorldToScreen({s_FourCorners[i].x, s_FourCorners[i].y});
            world[i] = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
            world[i].z = 0;
        }
        // The modulo joins the last corner back to the first: 0-1, 1-2, 2-3, 3-0.
        for (int i = 0; i < 4; ++i) draw.AddLine(world[i], world[(i + 1) % 4], RaycastTargetColor);
    }
}

void DebugOverlay::DrawColliders(engine::DebugDraw& draw) const
{
    const auto* physics = GetScene().GetSystem<engine::PhysicsWorld2D>();
    if (physics == nullptr) return;
    ColliderLines lines(draw);
    physics->DrawColliders(lines);
}
