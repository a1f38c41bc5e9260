// Fits its object's layout rectangle to the screen's safe area once, when the object is made;
// later changes of the screen or its orientation are not followed.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class AdaptToSafeArea : public engine::Behaviour {
    REFRACT_COMPONENT("AdaptToSafeArea")
public:
    void Awake() override;
};
