// A small form for the tests: a title label, a button, a toggle and a slider, bound from its
// template through the generated GetBindComponents.
#pragma once

#include "UI/UIForm.h"
#include "uiforms/BindComponent/SampleForm.BindComponents.h"

class SampleForm : public UIForm {
    REFRACT_COMPONENT("SampleForm")
    REFRACT_BIND_COMPONENTS_SampleForm public : void OnInit(void* userData) override;

    engine::Text* Title() const { return m_TxtP_Title.Get(); }
    CommonButton* StartButton() const { return m_Btn_Start.Get(); }
    CommonToggle* SoundToggle() const { return m_Tog_Sound.Get(); }
    engine::Slider* Volume() const { return m_Slider_Volume.Get(); }
    int Clicks = 0;

private:
    void OnStartClick() { ++Clicks; }
};
