// The main menu over the running demo level: start opens the level list above it, quit ends
// the application. It shows at full opacity at once (no fade-in).
#pragma once

#include "UI/BindComponent/MainMenuForm.BindComponents.h"
#include "UI/UIForm.h"
#include "engine/scene/ComponentRegistry.h"

class MainMenuForm : public UIForm {
    REFRACT_COMPONENT("MainMenuForm")
    REFRACT_BIND_COMPONENTS_MainMenuForm public : void OnInit(void* userData) override;
    void OnOpen(void* userData) override;

    void OnStartBtnClick();
    // Continues the run the application was closed in (RunJournal::ContinueRun).
    void OnContinueBtnClick();
    // Asks the application to quit: an SDL quit event for the window's event loop.
    void OnQuitBtnClick();
};
