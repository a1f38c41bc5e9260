// A wall: no behaviour of its own. Enemies route around it because its catalogue entry is
// uncrossable; bullets bounce off the collider its template puts on the "Wall" layer.
#pragma once

#include "Core/Building/Building.h"

namespace Core {

class Wall final : public Building {
    REFRACT_COMPONENT("Core.Wall")
};

} // namespace Core
