// The building on the destination tiles. An enemy entering its trigger area leaves play there
// and costs the player one hit point: the heart hides it and queues an arrival event.
#pragma once

#include "Core/Building/Building.h"

namespace Core {

class Heart final : public Building {
    REFRACT_COMPONENT("Core.Heart")

public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

} // namespace Core
