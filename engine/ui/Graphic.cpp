/*
 * Reflects the colour and hit flag of drawn elements and makes sure their object has a
 * RectTransform.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Reflect(FieldVisitor& v)
{
    v.Field("Color", m_Color);
    v.Field("RaycastTarget", m_RaycastTarget);
}

void Graphic::Awake()
{
    if (GetGameObject().GetComponent<RectTransform>() == nullptr) GetGameObject().AddComponent<RectTransform>();
}

RectTransform& Graphic::GetRectTransform() const
{
    // Also serves calls made before Awake, adding the rectangle if needed.
    if (RectTransform* rect = GetGameObject().GetComponent<RectTransform>()) return *rect;
    return *GetGameObject().AddComponent<RectTransform>();
}

} // namespace engine
