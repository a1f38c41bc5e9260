#include "UI/Item/SelectionItem.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/PointerEventData.h"

REFRACT_REGISTER_COMPONENT(SelectionItem)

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
    if (engine::Image* icon = Icon.Get()) m_IconTrans = &icon->GetRectTransform();
    if (engine::Image* frame = Frame.Get()) m_FrameTrans = &frame->GetRectTransform();
}

void SelectionItem::OnPointerClick(engine::PointerEventData& data)
{
    data.used = true;
    OnClick(this);
}

void SelectionItem::SetBuilding(std::int32_t id, std::string_view mana)
{
    BuildingId = id;
    if (engine::Text* text = ManaText.Get()) text->SetText(mana);
}

void SelectionItem::SetIcon(engine::SpritePtr sprite, float rotation)
{
    if (engine::Image* icon = Icon.Get()) {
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
