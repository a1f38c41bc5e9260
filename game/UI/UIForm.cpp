/*
 * Gives a form its canvas, raycaster and alpha fades, and hands the actual closing to the
 * UIManager. OnInit has to run first, since it fills the canvas and group handles the other
 * methods read; while a handle is empty they skip that step. The fades are routines that move the
 * alpha once a frame, and OnOpen and a fading Close stop the running routines first so that two
 * fades do not compete for the same alpha.
 */
#include "UI/UIForm.h"

#include <algorithm>

#include "UI/LayoutExtension.h"
#include "UI/UIManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

REFRACT_REGISTER_COMPONENT(UIForm)

void UIForm::OnInit(void*)
{
    engine::GameObject& go = GetGameObject();
    engine::Canvas* canvas = LayoutExtension::GetOrAddComponent<engine::Canvas>(go);
    canvas->SetOverrideSorting(true);
    m_CachedCanvas = canvas;
    m_CanvasGroup = LayoutExtension::GetOrAddComponent<engine::CanvasGroup>(go);
    LayoutExtension::GetOrAddComponent<engine::RectTransform>(go)->Stretch();
    LayoutExtension::GetOrAddComponent<engine::GraphicRaycaster>(go);
}

void UIForm::OnOpen(void*)
{
    if (engine::CanvasGroup* group = m_CanvasGroup.Get()) group->SetAlpha(0.0f);
    StopAllRoutines();
    StartRoutine(FadeToAlpha(m_CanvasGroup, 1.0f, FadeTime));
}

void UIForm::OnClose(void*) {}

void UIForm::OnDepthChanged(int depth)
{
    if (engine::Canvas* canvas = m_CachedCanvas.Get()) canvas->SetSortingOrder(depth);
}

int UIForm::Depth() const
{
    const engine::Canvas* canvas = m_CachedCanvas.Get();
    return canvas != nullptr ? canvas->SortingOrder() : 0;
}

void UIForm::SetManager(UIManager* manager) { m_Manager = manager; }

UIManager* UIForm::Manager() const
{
    // Falls back to a search of the scene when no manager was set or the one set is gone.
    if (UIManager* manager = m_Manager.Get()) return manager;
    return GetScene().FindObjectOfType<UIManager>();
}

void UIForm::Close(bool fade)
{
    // Set before the branch, so IsClosing holds from the request on, with or without a fade;
    // nothing in this class clears it.
    m_Closing = true;
    if (!fade) {
        if (UIManager* manager = Manager()) manager->CloseUIForm(*this);
        return;
    }
    // A form on its way out no longer takes the pointer: the screen it fades over is live.
    if (engine::CanvasGroup* group = m_CanvasGroup.Get()) group->SetBlocksRaycasts(false);
    StopAllRoutines();
    StartRoutine(CloseCo(FadeTime));
}

engine::Routine UIForm::CloseCo(float duration)
{
    // The fade of FadeToAlpha, run to its end inside this routine.
    engine::Handle<engine::CanvasGroup> target = m_CanvasGroup;
    float t = 0.0f;
    const float start = target ? target->Alpha() : 0.0f;
    while (t < duration) {
        t += GetTime().UnscaledDeltaTime();
        // From alpha 0.4 with a duration of 0.3, t = 0.15 gives 0.4 + 0.5 * (0 - 0.4) = 0.2. The
        // clamp stops a long last frame from overshooting.
        if (engine::CanvasGroup* g = target.Get()) g->SetAlpha(start + std::clamp(t / duration, 0.0f, 1.0f) * (0.0f - start));
        co_await engine::WaitForEndOfFrame{};
    }
    if (engine::CanvasGroup* g = target.Get()) g->SetAlpha(0.0f);
    if (UIManager* manager = Manager()) manager->CloseUIForm(*this);
}

// The handle is taken by value because the routine outlives the call that started it, and it is
// resolved again each frame in case the group has been destroyed meanwhile.
engine::Routine UIForm::FadeToAlpha(engine::Handle<engine::CanvasGroup> target, float alpha, float duration)
{
    float t = 0.0f;
    const float start = target ? target->Alpha() : 0.0f;
    while (t < duration) {
        t += GetTime().UnscaledDeltaTime();
        if (engine::CanvasGroup* g = target.Get()) g->SetAlpha(start + std::clamp(t / duration, 0.0f, 1.0f) * (alpha - start));
        co_await engine::WaitForEndOfFrame{};
    }
    // With a duration of 0 the loop is skipped, and this alone sets the alpha.
    if (engine::CanvasGroup* g = target.Get()) g->SetAlpha(alpha);
}
