// The loading screen, opened first when a game starts, in the top group. It shows at full
// opacity at once with a progress bar that fills over 2 to 5 seconds of real time, and closes
// itself (at once, no fade) on the first frame in which the level runs, logging
// "Loading time: {0}" with the game time it was open. The entry opens it and starts the level
// in one step, so it is shown for a single frame.
#pragma once

#include "UI/BindComponent/LoadingForm.BindComponents.h"
#include "UI/UIForm.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Routine.h"

class LoadingForm : public UIForm {
    REFRACT_COMPONENT("LoadingForm")
    REFRACT_BIND_COMPONENTS_LoadingForm public : static constexpr float MinProgressSeconds = 2.0f;
    static constexpr float MaxProgressSeconds = 5.0f;

    void OnInit(void* userData) override;
    void OnOpen(void* userData) override;
    void Update() override;

    engine::Routine Progress();
    engine::Routine SmoothValue(engine::Handle<engine::Slider> slider, float value, float duration);

    float LoadingTime() const { return m_LoadingTime; }

private:
    float m_LoadingTime = 0.0f;
    bool m_Closed = false;
};
