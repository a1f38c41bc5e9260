// Marks a canvas as taking pointer input: the UI system hit-tests a canvas layer only when its
// canvas object carries an enabled GraphicRaycaster.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class GraphicRaycaster : public Component {
    REFRACT_COMPONENT("engine.GraphicRaycaster")
};

} // namespace engine
