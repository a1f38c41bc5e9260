/*
 * Awake takes the object's RectTransform, adding one if needed, and passes it on for fitting.
 */
#include "UI/AdaptToSafeArea.h"

#include "UI/LayoutExtension.h"
#include "engine/ui/RectTransform.h"

REFRACT_REGISTER_COMPONENT(AdaptToSafeArea)

void AdaptToSafeArea::Awake()
{
    LayoutExtension::AdaptToSafeArea(*LayoutExtension::GetOrAddComponent<engine::RectTransform>(GetGameObject()));
}
