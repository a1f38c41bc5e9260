/*
 * Registers GameManager so that scenes can create the component by name.
 */
#include "Manager/GameManager.h"

REFRACT_REGISTER_COMPONENT(GameManager)
