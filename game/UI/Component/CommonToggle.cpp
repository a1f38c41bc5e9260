/*
 * Adds an on/off state to the button. Awake resolves the pictures, remembers the template's look
 * and subscribes Flip to the click. Changes of state go through the two-argument SetIsOn, which
 * updates the picture before it calls OnValueChanged.
 */
#include "UI/Component/CommonToggle.h"

#include "engine/render/SpriteCache.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

REFRACT_REGISTER_COMPONENT(CommonToggle)

void CommonToggle::Reflect(engine::FieldVisitor& v)
{
    CommonButton::Reflect(v);
    v.Field("OnSprite", m_OnSpritePath);
    v.Field("OffSprite", m_OffSpritePath);
    v.Field("bg", bg);
}

void CommonToggle::Awake()
{
    CommonButton::Awake();
    // A sprite already set in code takes precedence over the template's path.
    if (!OnSprite && !m_OnSpritePath.empty()) OnSprite = engine::SpriteCache::Load(m_OnSpritePath);
    if (!OffSprite && !m_OffSpritePath.empty()) OffSprite = engine::SpriteCache::Load(m_OffSpritePath);
    if (engine::Image* image = bg.Get()) {
        m_TemplateSprite = image->GetSprite();
        if (const auto* rect = image->GetGameObject().GetComponent<engine::RectTransform>()) m_TemplateSize = rect->SizeDelta();
    }
    OnClick.Subscribe(engine::Delegate<void()>::Bind<&CommonToggle::Flip>(this));
}

void CommonToggle::Flip() { SetIsOn(!m_IsOn, true); }

void CommonToggle::SetIsOn(bool value, bool invokeCallback)
{
    if (value == m_IsOn) return;
    m_IsOn = value;
    if (engine::Image* image = bg.Get()) {
        if (!m_IsOn && !OffSprite) {
            image->SetSprite(m_TemplateSprite);
            // The on picture resized the rectangle through SetNativeSize, so the template's size
            // has to return with its sprite.
            if (auto* rect = image->GetGameObject().GetComponent<engine::RectTransform>()) rect->SetSizeDelta(m_TemplateSize);
        } else {
            image->SetSprite(m_IsOn ? OnSprite : OffSprite);
            image->SetNativeSize();
        }
    }
    // A handler that reads IsOn here already gets the new value.
    if (invokeCallback) OnValueChanged(m_IsOn);
}
