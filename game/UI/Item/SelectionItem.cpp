/*
 * Turns pointer events on a palette entry into OnClick and OnDescribe, and shows a building's look
 * on it. A press starts a timer in OnPointerDown that Update runs; at the threshold it sets
 * m_LongPressed, which OnPointerUp reads to end the description and OnPointerClick clears to drop
 * the click. The setters skip a handle that is empty, so a prefab may lack a part.
 */
#include "UI/Item/SelectionItem.h"

#include "engine/time/Time.h"
#include "engine/ui/UISystem.h"

#include <string>

#include "Constant/Game.h"
#include "Core/Building/BuildingData.h"
#include "UI/LayoutExtension.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteCache.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PointerEventData.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"

REFRACT_REGISTER_COMPONENT(SelectionItem)

SelectionItem* SelectionItem::Create(engine::Scene& scene, engine::RectTransform* content)
{
    auto templ = engine::ResourceStore::Shared().LoadTemplate(Constant::Game::SelectionPrefabPath);
    if (content == nullptr || templ == nullptr) return nullptr;
    engine::GameObject* clone = scene.Instantiate(*templ, &content->GetTransform());
    SelectionItem* item = clone != nullptr ? clone->GetComponent<SelectionItem>() : nullptr;
    if (item == nullptr) {
        engine::Log::Error(std::string(Constant::Game::SelectionPrefabPath) + " has no SelectionItem on its root.");
        // The clone already hangs under content, so a useless one is removed rather than left in
        // the list.
        if (clone != nullptr) scene.Destroy(clone);
    }
    return item;
}

void SelectionItem::Reflect(engine::FieldVisitor& v)
{
    v.Field("Icon", Icon);
    v.Field("Frame", Frame);
    v.Field("SelectedIcon", SelectedIcon);
    v.Field("ManaText", ManaText);
    v.Field("BuildingId", BuildingId);
}

void SelectionItem::Awake()
{
    // SetIcon and SetFrame rotate through these handles, so before Awake they change the sprite
    // but not the rotation.
    if (engine::Image* icon = Icon.Get()) m_IconTrans = &icon->GetRectTransform();
    if (engine::Image* frame = Frame.Get()) m_FrameTrans = &frame->GetRectTransform();
}

void SelectionItem::OnPointerClick(engine::PointerEventData& data)
{
    data.used = true;
    if (m_LongPressed) {
        m_LongPressed = false;
        return;
    }
    OnClick(this);
}

void SelectionItem::OnPointerEnter(engine::PointerEventData& data)
{
    // Touches are left out: a finger gets the description by holding, not by arriving.
    if (data.pointerId == engine::UISystem::MousePointerId) OnDescribe(this);
}

void SelectionItem::OnPointerExit(engine::PointerEventData&)
{
    m_Pressing = false;
    OnDescribe(nullptr);
}

void SelectionItem::OnPointerDown(engine::PointerEventData&)
{
    m_Pressing = true;
    // A long press that ended elsewhere may have brought no click to clear the flag, so a new
    // press does.
    m_LongPressed = false;
    m_PressedFor = 0.0f;
}

void SelectionItem::OnPointerUp(engine::PointerEventData&)
{
    m_Pressing = false;
    if (m_LongPressed) OnDescribe(nullptr);
}

void SelectionItem::Update()
{
    // After the threshold is reached the count stops, so one press describes once. With frames of
    // 0.2 s the sums are 0.2, 0.4 and 0.6, and the third frame fires.
    if (!m_Pressing || m_LongPressed) return;
    // Unscaled time lets a hold work while the game's time is stopped.
    m_PressedFor += GetTime().UnscaledDeltaTime();
    if (m_PressedFor < LongPressSeconds) return;
    m_LongPressed = true;
    OnDescribe(this);
}

void SelectionItem::SetBuilding(std::int32_t id, std::string_view mana)
{
    BuildingId = id;
    if (engine::Text* text = ManaText.Get()) text->SetText(mana);
}

void SelectionItem::ShowBuilding(const Core::BuildingData& data, std::string_view mana)
{
    SetBuilding(data.Id, mana);
    SetIcon(engine::SpriteCache::LoadOr(data.SpritePath, Constant::Game::DefaultSpritePath), data.SpriteRotation);
    if (data.FramePath.empty())
        SetFrameVisible(false);
    else
        SetFrame(engine::SpriteCache::LoadOr(data.FramePath, Constant::Game::DefaultFramePath), data.FrameRotation);
}

void SelectionItem::SetIcon(engine::SpritePtr sprite, float rotation)
{
    if (engine::Image* icon = Icon.Get()) {
        // The native size comes from the sprite, so the sprite is set first.
        icon->SetSprite(std::move(sprite));
        icon->SetNativeSize();
    }
    if (engine::RectTransform* t = m_IconTrans.Get()) t->GetTransform().SetRotation(rotation);
}

void SelectionItem::SetFrame(engine::SpritePtr sprite, float rotation)
{
    if (engine::Image* frame = Frame.Get()) {
        frame->SetSprite(std::move(sprite));
        frame->SetNativeSize();
    }
    if (engine::RectTransform* t = m_FrameTrans.Get()) t->GetTransform().SetRotation(rotation);
}

void SelectionItem::SetFrameVisible(bool visible)
{
    if (engine::Image* frame = Frame.Get()) frame->SetEnabled(visible);
}

void SelectionItem::SetSelect(bool seleted)
{
    if (engine::Image* mark = SelectedIcon.Get()) mark->GetGameObject().SetActive(seleted);
}

void SelectionItem::SetDimmed(bool dimmed)
{
    // The early return also means an entry that was never dimmed gets no CanvasGroup added.
    if (dimmed == m_Dimmed) return;
    m_Dimmed = dimmed;
    LayoutExtension::GetOrAddComponent<engine::CanvasGroup>(GetGameObject())->SetAlpha(dimmed ? DimmedAlpha : 1.0f);
}
