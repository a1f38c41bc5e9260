/*
 * OnInit binds the template's components and OnOpen then creates the entries under
 * m_Trans_Content, so the binding has to come first.
 */
#include "UI/Form/ExhibitionForm.h"

#include "Constant/Game.h"
#include "UI/Item/SelectionItem.h"
#include "engine/scene/Scene.h"

REFRACT_REGISTER_COMPONENT(ExhibitionForm)

void ExhibitionForm::OnInit(void* userData)
{
    UIForm::OnInit(userData);
    GetBindComponents(GetGameObject());
}

void ExhibitionForm::OnOpen(void* userData)
{
    UIForm::OnOpen(userData);
    for (const auto& entry : Constant::Game::BuildingDataDic) {
        const Core::BuildingData& data = *entry;
        SelectionItem* item = CreateSelectionItem();
        // A failed creation ends the fill, and the entries made so far stay.
        if (item == nullptr) return;
        item->ShowBuilding(data, "");
    }
}

SelectionItem* ExhibitionForm::CreateSelectionItem() { return SelectionItem::Create(GetScene(), m_Trans_Content.Get()); }
