/*
 * Registers the recording form as a component type for the scene.
 */
#include "UIFormsFixture.h"

REFRACT_REGISTER_COMPONENT(uiforms::RecordingForm)
