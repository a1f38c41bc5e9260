/*
 * Only registers the wall component, which adds nothing to Building.
 */
#include "Core/Building/Wall.h"

REFRACT_REGISTER_COMPONENT(Core::Wall)
