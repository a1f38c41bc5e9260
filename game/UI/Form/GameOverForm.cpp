/*
 * Copies the wave, kill count and play time from the shared game state into three labels when the
 * form opens, and sends the main-menu button to the game entry. A label or button whose handle is
 * empty is skipped.
 */
#include "UI/Form/GameOverForm.h"

#include "Core/GameLogic.h"
#include "GameEntry.h"
#include "UI/Form/FormText.h"
#include "engine/scene/GameObject.h"

REFRACT_REGISTER_COMPONENT(GameOverForm)

void GameOverForm::OnInit(void* userData)
{
    UIForm::OnInit(userData);
    GetBindComponents(GetGameObject());
    if (CommonButton* mainMenu = m_Btn_MainMenu.Get())
        mainMenu->OnClick.Subscribe(engine::Delegate<void()>::Bind<&GameOverForm::OnMainMenuClick>());
}

void GameOverForm::OnOpen(void* userData)
{
    UIForm::OnOpen(userData);
    const GameState& state = GameLogic::State();
    if (engine::Text* wave = m_TxtP_Wave.Get()) FormText::SetNumber(*wave, state.Wave);
    if (engine::Text* killed = m_TxtP_KilledEnemy.Get()) FormText::SetNumber(*killed, state.KilledEnemy);
    if (engine::Text* used = m_TxtP_UsedTime.Get()) used->SetText(FormText::FormatTime(state.UsedTime));
}

// Static, so the button's delegate is bound without an instance.
void GameOverForm::OnMainMenuClick() { GameEntry::OnEnterMainMenu(); }
