#include "UI/Form/MainMenuForm.h"

#include <SDL.h>

#include "Play/RunJournal.h"
#include "UI/UIManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

REFRACT_REGISTER_COMPONENT(MainMenuForm)

void MainMenuForm::OnInit(void* userData)
{
    UIForm::OnInit(userData);
    GetBindComponents(GetGameObject());
    if (CommonButton* start = m_Btn_Start.Get())
        start->OnClick.Subscribe(engine::Delegate<void()>::Bind<&MainMenuForm::OnStartBtnClick>(this));
    if (CommonButton* quit = m_Btn_Quit.Get())
        quit->OnClick.Subscribe(engine::Delegate<void()>::Bind<&MainMenuForm::OnQuitBtnClick>(this));
    if (CommonButton* resume = m_Btn_Continue.Get())
        resume->OnClick.Subscribe(engine::Delegate<void()>::Bind<&MainMenuForm::OnContinueBtnClick>(this));
}

// Shown at full opacity at once: the base fade-in is left out on purpose. Continue is offered
// while the data folder holds a run the player has not left.
void MainMenuForm::OnOpen(void*)
{
    if (CommonButton* resume = m_Btn_Continue.Get()) resume->GetGameObject().SetActive(RunJournal::ResumableRun().has_value());
}

void MainMenuForm::OnContinueBtnClick()
{
    if (RunJournal* journal = GetScene().GetSystem<RunJournal>()) journal->ContinueRun();
}

void MainMenuForm::OnStartBtnClick()
{
    if (UIManager* manager = Manager()) manager->OpenUIForm(UIFormId::SelectLevelForm, UIGroupId::Normal);
}

void MainMenuForm::OnQuitBtnClick()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    if (SDL_PushEvent(&quit) < 0) engine::Log::Warning(std::string("Quit: ") + SDL_GetError());
}
