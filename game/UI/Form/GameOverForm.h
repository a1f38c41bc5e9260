// The summary when the heart falls: the wave reached, the enemies killed and the time played
// ("mm:ss"), read once when the form opens (the level keeps running beneath it); its
// main-menu button leaves the game.
#pragma once

#include "UI/BindComponent/GameOverForm.BindComponents.h"
#include "UI/UIForm.h"
#include "engine/scene/ComponentRegistry.h"

class GameOverForm : public UIForm {
    REFRACT_COMPONENT("GameOverForm")
    REFRACT_BIND_COMPONENTS_GameOverForm public : void OnInit(void* userData) override;
    void OnOpen(void* userData) override;

private:
    static void OnMainMenuClick();
};
