// The empty service marker the scene carries beside the other services; the entry only
// registers it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class GameManager final : public engine::Behaviour {
    REFRACT_COMPONENT("GameManager")
};
