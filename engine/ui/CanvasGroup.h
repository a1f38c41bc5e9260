// Group alpha: every element below this object draws with its alpha multiplied by the Alpha
// of each CanvasGroup above it. BlocksRaycasts false takes the subtree out of hit-testing
// (the elements still draw). Alpha 0 still takes pointer input, as in common UI toolkits.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class CanvasGroup : public Component {
    REFRACT_COMPONENT("engine.CanvasGroup")
public:
    float Alpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { m_Alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha); }
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool on) { m_BlocksRaycasts = on; }

    // Product of the alphas of the enabled groups on this object and above it.
    static float EffectiveAlpha(const GameObject& object);

    void Reflect(FieldVisitor& v) override
    {
        v.Field("Alpha", m_Alpha);
        v.Field("BlocksRaycasts", m_BlocksRaycasts);
    }

private:
    float m_Alpha = 1.0f;
    bool m_BlocksRaycasts = true;
};

} // namespace engine
