/*
 * Registers the sample form, whose init binds the controls first, then subscribes the click
 * counter to the bound button.
 */
#include "uiforms/SampleForm.h"

REFRACT_REGISTER_COMPONENT(SampleForm)

void SampleForm::OnInit(void* userData)
{
    UIForm::OnInit(userData);
    GetBindComponents(GetGameObject());
    if (CommonButton* start = m_Btn_Start.Get())
        start->OnClick.Subscribe(engine::Delegate<void()>::Bind<&SampleForm::OnStartClick>(this));
}
