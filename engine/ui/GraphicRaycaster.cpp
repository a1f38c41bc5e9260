/*
 * Registers the GraphicRaycaster component, which adds no behaviour of its own.
 */
#include "engine/ui/GraphicRaycaster.h"

REFRACT_REGISTER_COMPONENT(engine::GraphicRaycaster)
