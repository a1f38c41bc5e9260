/*
 * Multiplies group alphas from an object up to its root.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

REFRACT_REGISTER_COMPONENT(engine::CanvasGroup)

namespace engine {

float CanvasGroup::EffectiveAlpha(const GameObject& object)
{
    float alpha = 1.0f;
    // Groups of 0.5 on the object and its parent give 0.25; a disabled group leaves the product
    // unchanged.
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent())
        if (const CanvasGroup* g = t->GetGameObject().GetComponent<CanvasGroup>(); g != nullptr && g->Enabled())
            alpha *= g->m_Alpha;
    return alpha;
}

} // namespace engine
