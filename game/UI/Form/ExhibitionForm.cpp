#include "UI/Form/ExhibitionForm.h"

#include <string>

#include "Constant/Game.h"
#include "UI/Item/SelectionItem.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteCache.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

REFRACT_REGISTER_COMPONENT(ExhibitionForm)

namespace {
engine::SpritePtr LoadOr(const std::string& path, std::string_view fallback)
{
    if (engine::SpritePtr sprite = engine::SpriteCache::TryLoad(path)) return sprite;
    engine::Log::Error("Load '" + path + "' failure.");
    return engine::SpriteCache::Load(fallback);
}
} // namespace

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
        if (item == nullptr) return;
        item->SetBuilding(data.Id, "");
        item->SetIcon(LoadOr(data.SpritePath, Constant::Game::DefaultSpritePath), data.SpriteRotation);
        if (data.FramePath.empty()) item->SetFrameVisible(false);
        else item->SetFrame(LoadOr(data.FramePath, Constant::Game::DefaultFramePath), data.FrameRotation);
    }
}

SelectionItem* ExhibitionForm::CreateSelectionItem()
{
    engine::RectTransform* content = m_Trans_Content.Get();
    auto templ = engine::ResourceStore::Shared().LoadTemplate(Constant::Game::SelectionPrefabPath);
    if (content == nullptr || templ == nullptr) return nullptr;
    engine::GameObject* clone = GetScene().Instantiate(*templ, &content->GetTransform());
    SelectionItem* item = clone != nullptr ? clone->GetComponent<SelectionItem>() : nullptr;
    if (item == nullptr) {
        engine::Log::Error(std::string(Constant::Game::SelectionPrefabPath) + " has no SelectionItem on its root.");
        if (clone != nullptr) GetScene().Destroy(clone);
    }
    return item;
}
