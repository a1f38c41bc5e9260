// The pause menu: stops time while it is open and gives it back when it closes (the value it
// found, so a game paused before stays paused); the sound and music sliders set the volumes
// of their sound groups and save them to the settings file on every change; the main-menu
// button leaves the game.
//
// On opening the sliders take the stored volumes. A slider notifies only when its value
// changes, so a stored volume equal to the slider's current one is neither applied nor
// written again.
#pragma once

#include "Manager/Sound/SoundGroupType.h"
#include "UI/BindComponent/PauseMenuForm.BindComponents.h"
#include "UI/UIForm.h"
#include "engine/scene/ComponentRegistry.h"

class PauseMenuForm : public UIForm {
    REFRACT_COMPONENT("PauseMenuForm")
    REFRACT_BIND_COMPONENTS_PauseMenuForm public : void OnInit(void* userData) override;
    void OnOpen(void* userData) override;
    void OnClose(void* userData) override;

    void OnSoundValueChanged(float value);
    void OnMusicValueChanged(float value);

    // The time scale found when the menu opened.
    float SavedTimeScale() const { return m_TimeScale; }

private:
    void OnCloseClick() { Close(true); }
    // Switches the game's texts to the other language at once and stores the choice.
    void OnLanguageClick();
    static void OnMainMenuClick();
    void ApplyVolume(SoundGroupType group, std::string_view key, float value);

    float m_TimeScale = 1.0f;
};
