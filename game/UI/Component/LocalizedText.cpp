/*
 * Refreshes the label when it is enabled and whenever the language changes. m_Subscribed pairs
 * each subscription with one removal, so a repeated OnEnable does not add Apply twice.
 */
#include "UI/Component/LocalizedText.h"

#include "Manager/Localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

REFRACT_REGISTER_COMPONENT(LocalizedText)

void LocalizedText::OnEnable()
{
    if (!m_Subscribed) {
        Localization::OnLanguageChanged().Subscribe(engine::Delegate<void()>::Bind<&LocalizedText::Apply>(this));
        m_Subscribed = true;
    }
    // Catches up with a language change missed while disabled.
    Apply();
}

void LocalizedText::OnDisable()
{
    if (!m_Subscribed) return;
    Localization::OnLanguageChanged().Unsubscribe(engine::Delegate<void()>::Bind<&LocalizedText::Apply>(this));
    m_Subscribed = false;
}

void LocalizedText::Apply()
{
    if (Key.empty()) return;
    if (engine::Text* text = GetGameObject().GetComponent<engine::Text>()) text->SetText(Localization::Get(Key));
}
