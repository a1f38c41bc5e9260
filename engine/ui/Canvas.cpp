/*
 * Finds the canvas that sets the drawing order by walking up the parents, and registers each
 * canvas with the scene's UI system while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UISystem.h"

REFRACT_REGISTER_COMPONENT(engine::Canvas)

namespace engine {

void Canvas::Reflect(FieldVisitor& v)
{
    v.Field("SortingOrder", m_SortingOrder);
    v.Field("OverrideSorting", m_OverrideSorting);
    v.Field("ScaleWithScreen", m_ScaleWithScreen);
}

Canvas* Canvas::ParentCanvas() const
{
    for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent())
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

int Canvas::EffectiveSortingOrder() const
{
    // A nested canvas of order 9 without override under a root of order 5 yields 5. The climb ends
    // at a root at the latest, since a root counts as a layer.
    const Canvas* c = this;
    while (c != nullptr && !c->IsLayer()) c = c->ParentCanvas();
    return c != nullptr ? c->m_SortingOrder : 0;
}

void Canvas::OnEnable()
{
    if (UISystem* ui = GetScene().GetSystem<UISystem>()) ui->RegisterCanvas(*this);
}

void Canvas::OnDisable()
{
    if (UISystem* ui = GetScene().GetSystem<UISystem>()) ui->UnregisterCanvas(*this);
}

} // namespace engine
