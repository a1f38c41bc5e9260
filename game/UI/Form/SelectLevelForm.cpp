/*
 * Builds one button per level text found in the level folder and starts the level whose button is
 * pressed. OnInit keeps the texts in m_TextAssets and creates the buttons in the same order, so a
 * button's place among its siblings is its index into that list. A click travels from the button
 * through its LevelButtonClick to OnClick, which puts the level into GameLogic and enters the
 * game.
 */
#include "UI/Form/SelectLevelForm.h"

#include <map>
#include <string>

#include "Constant/Game.h"
#include "Core/GameLogic.h"
#include "GameEntry.h"
#include "UI/LayoutExtension.h"
#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

REFRACT_REGISTER_COMPONENT(SelectLevelForm)

namespace {
// Runs OnClick with the button it sits on; one per level button, made with the button.
class LevelButtonClick : public engine::Component {
public:
    LevelButtonClick(SelectLevelForm* form) : m_Form(form) {}
    void Fire()
    {
        if (SelectLevelForm* form = m_Form.Get()) form->OnClick(&GetGameObject());
    }

private:
    // A handle, not a bare pointer, so Fire can test whether the form is still there.
    engine::Handle<SelectLevelForm> m_Form;
};
} // namespace

void SelectLevelForm::OnInit(void* userData)
{
    UIForm::OnInit(userData);
    GetBindComponents(GetGameObject());

    m_TextAssets = engine::ResourceStore::Shared().LoadAllTexts(LevelFolder);
    // Keyed by the level's asset path, the same path OnClick stores as the map name.
    const std::map<std::string, LevelRecords::Record> records = LevelRecords::Current();
    engine::RectTransform* content = m_Trans_Content.Get();
    auto templ = engine::ResourceStore::Shared().LoadTemplate(Constant::Game::TextBtnPrefabPath);
    // If either is missing the list stays empty, but the close button below is still connected.
    if (content != nullptr && templ != nullptr) {
        for (std::size_t i = 0; i < m_TextAssets.size(); ++i) {
            engine::GameObject* clone = GetScene().Instantiate(*templ, &content->GetTransform());
            // Stopping keeps the indexes right: skipping one level and going on would shift the
            // sibling index of every later button.
            if (clone == nullptr) break;
            // A name per level, so a script can press a button by its object path.
            clone->SetName("Level" + std::to_string(i));
            if (CommonButton* button = clone->GetComponent<CommonButton>()) {
                // The click component sits on the button itself, because the delegate carries no
                // argument to tell which button was pressed.
                auto* click = clone->AddComponent<LevelButtonClick>(this);
                button->OnClick.Subscribe(engine::Delegate<void()>::Bind<&LevelButtonClick::Fire>(click));
            }
            if (engine::Text* label = clone->GetComponentInChildren<engine::Text>(true)) label->SetText(std::to_string(i));
            // A level without a record gets no note.
            if (const auto found = records.find(m_TextAssets[i].path); found != records.end())
                AddRecordNote(*clone, found->second);
        }
    }
    if (CommonButton* close = m_Btn_Close.Get())
        close->OnClick.Subscribe(engine::Delegate<void()>::Bind<&SelectLevelForm::OnCloseClick>(this));
}

void SelectLevelForm::AddRecordNote(engine::GameObject& button, const LevelRecords::Record& record)
{
    // Under the button, as wide as two, out of the pointer's way.
    engine::GameObject* note = GetScene().CreateGameObject("Record", &button.GetTransform());
    engine::RectTransform* rect = LayoutExtension::GetOrAddComponent<engine::RectTransform>(*note);
    rect->Set({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, -6.0f}, {220.0f, 44.0f});
    engine::Text* text = note->AddComponent<engine::Text>();
    text->SetText(LevelRecords::Describe(record));
    text->SetFontSize(16);
    text->SetAlignment(1);
    text->SetRaycastTarget(false);
}

void SelectLevelForm::OnClick(engine::GameObject* button)
{
    if (button == nullptr) return;
    // Relies on the level buttons being the first children of the content, in list order;
    // reordering them or putting another child before them would start the wrong level.
    const std::size_t index = button->GetTransform().GetSiblingIndex();
    if (index >= m_TextAssets.size()) {
        engine::Log::Error("SelectLevelForm: no level for button " + std::to_string(index) + ".");
        return;
    }
    // OnEnterGame takes no argument, so the choice is handed over in these two fields, and both
    // must be set before the call.
    GameLogic::MapJson = m_TextAssets[index].text;
    GameLogic::MapName = m_TextAssets[index].path;
    GameEntry::OnEnterGame();
}
