/*
 * Ties the pause menu's sliders and buttons to the sound volumes, the stored settings, the
 * language and the time scale. OnInit subscribes the handlers, so when OnOpen loads the stored
 * volumes, a slider that changes runs the same path as a drag by the player: ApplyVolume sets the
 * sound group and then saves. OnOpen and OnClose work as a pair around m_TimeScale, which carries
 * the earlier scale from one to the other.
 */
#include "UI/Form/PauseMenuForm.h"

#include <stdexcept>
#include <string>

#include "Constant/Setting.h"
#include "GameEntry.h"
#include "Manager/Localization/Localization.h"
#include "Manager/Setting/SettingManager.h"
#include "Manager/Sound/SoundExtension.h"
#include "Manager/Sound/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

REFRACT_REGISTER_COMPONENT(PauseMenuForm)

namespace {
// A stored volume that is not a number leaves the slider where it is, so the menu still opens.
void LoadSlider(engine::Slider* slider, const SettingManager& setting, std::string_view key)
{
    // A form without this slider has nothing to load.
    if (slider == nullptr) return;
    try {
        slider->SetValue(setting.GetFloat(key));
    } catch (const std::invalid_argument&) {
        engine::Log::Error("Setting " + std::string(key) + " is not a number.");
    }
}
} // namespace

void PauseMenuForm::OnInit(void* userData)
{
    UIForm::OnInit(userData);
    GetBindComponents(GetGameObject());
    if (CommonButton* close = m_Btn_Close.Get())
        close->OnClick.Subscribe(engine::Delegate<void()>::Bind<&PauseMenuForm::OnCloseClick>(this));
    if (CommonButton* language = m_Btn_Language.Get())
        language->OnClick.Subscribe(engine::Delegate<void()>::Bind<&PauseMenuForm::OnLanguageClick>(this));
    if (engine::Slider* music = m_Slider_Music.Get())
        music->OnValueChanged.Subscribe(engine::Delegate<void(float)>::Bind<&PauseMenuForm::OnMusicValueChanged>(this));
    if (engine::Slider* sound = m_Slider_Sound.Get())
        sound->OnValueChanged.Subscribe(engine::Delegate<void(float)>::Bind<&PauseMenuForm::OnSoundValueChanged>(this));
    if (CommonButton* mainMenu = m_Btn_MainMenu.Get())
        mainMenu->OnClick.Subscribe(engine::Delegate<void()>::Bind<&PauseMenuForm::OnMainMenuClick>());
}

void PauseMenuForm::OnOpen(void* userData)
{
    UIForm::OnOpen(userData);
    if (const SettingManager* setting = GameEntry::Setting()) {
        LoadSlider(m_Slider_Sound.Get(), *setting, Constant::Setting::SoundVolume);
        LoadSlider(m_Slider_Music.Get(), *setting, Constant::Setting::MusicVolume);
    }
    // Read before time is stopped, or the 0 would be what OnClose restores. A game running at 3
    // returns to 3.
    m_TimeScale = GetTime().TimeScale();
    GetTime().SetTimeScale(0.0f);
}

void PauseMenuForm::OnClose(void* userData)
{
    UIForm::OnClose(userData);
    GetTime().SetTimeScale(m_TimeScale);
}

void PauseMenuForm::OnSoundValueChanged(float value)
{
    ApplyVolume(SoundGroupType::Sound, Constant::Setting::SoundVolume, value);
}

void PauseMenuForm::OnMusicValueChanged(float value)
{
    ApplyVolume(SoundGroupType::Music, Constant::Setting::MusicVolume, value);
}

void PauseMenuForm::ApplyVolume(SoundGroupType group, std::string_view key, float value)
{
    // Without a sound manager the volume is still stored below.
    if (SoundManager* sound = GameEntry::Sound(GetScene())) {
        try {
            SoundExtension::SetSoundGroupVolume(*sound, group, value);
        } catch (const std::out_of_range&) {
            engine::Log::Error("Sound group of '" + std::string(key) + "' is missing; the volume is only stored.");
        }
    }
    if (SettingManager* setting = GameEntry::Setting()) {
        // Settings are written as text; LoadSlider reads the value back with GetFloat.
        setting->SetSetting(key, SettingManager::FormatFloat(value));
        setting->Save();
    }
}

// Static, needing nothing from the menu, so its delegate is bound without an instance.
void PauseMenuForm::OnMainMenuClick() { GameEntry::OnEnterMainMenu(); }

void PauseMenuForm::OnLanguageClick() { Localization::Toggle(GameEntry::Setting()); }
