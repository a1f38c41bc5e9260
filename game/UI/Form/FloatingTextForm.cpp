/*
 * Turns damage and enemy-death events into pooled text items under the form's content. OnInit
 * binds the components and OnOpen subscribes the two handlers. Each handler checks the event's
 * type and passes a position, a text and a colour to ShowFloatingText, which spawns the item and
 * starts it. Both OnClose and OnDestroy end the subscriptions.
 */
#include "UI/Form/FloatingTextForm.h"

#include <string>

#include "Constant/Game.h"
#include "EventArgs/DamageEventArgs.h"
#include "EventArgs/EnemyDeadEventArgs.h"
#include "GameEntry.h"
#include "Manager/ObjectPool/ObjectPoolManager.h"
#include "UI/Item/FloatingText.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"

REFRACT_REGISTER_COMPONENT(FloatingTextForm)

namespace {
using Handler = EventPool<BaseEventArgs>::EventHandler;
}

void FloatingTextForm::OnInit(void* userData)
{
    UIForm::OnInit(userData);
    GetBindComponents(GetGameObject());
    // The rectangle given to each text's Init is thus the same one the text is parented to.
    m_FloatingTextRectTrans = m_Trans_Content;
}

void FloatingTextForm::OnOpen(void* userData)
{
    UIForm::OnOpen(userData);
    GameEntry::Event().Subscrible(DamageEventArgs::EventId, Handler::Bind<&FloatingTextForm::HandleDamageEvent>(this));
    GameEntry::Event().Subscrible(EnemyDeadEventArgs::EventId, Handler::Bind<&FloatingTextForm::EnemyDead>(this));
    m_Subscribed = true;
}

void FloatingTextForm::OnClose(void* userData)
{
    UIForm::OnClose(userData);
    Unsubscribe();
}

void FloatingTextForm::OnDestroy()
{
    UIForm::OnDestroy();
    Unsubscribe();
}

void FloatingTextForm::Unsubscribe()
{
    // OnClose and OnDestroy can both reach this for one form; the flag lets only the first
    // unsubscribe, and a form that was never opened does nothing.
    if (!m_Subscribed) return;
    m_Subscribed = false;
    GameEntry::Event().Unsubscrible(DamageEventArgs::EventId, Handler::Bind<&FloatingTextForm::HandleDamageEvent>(this));
    GameEntry::Event().Unsubscrible(EnemyDeadEventArgs::EventId, Handler::Bind<&FloatingTextForm::EnemyDead>(this));
}

void FloatingTextForm::HandleDamageEvent(EventSender, const BaseEventArgs& e)
{
    const auto* damage = dynamic_cast<const DamageEventArgs*>(&e);
    if (damage == nullptr) return;
    ShowFloatingText(damage->WorldPos, std::to_string(damage->Damage), DamageColor);
}

void FloatingTextForm::EnemyDead(EventSender, const BaseEventArgs& e)
{
    const auto* dead = dynamic_cast<const EnemyDeadEventArgs*>(&e);
    // Deaths marked DeadByHeart show no mana text; otherwise a Mana of 5 reads "+ 5".
    if (dead == nullptr || dead->DeadByHeart) return;
    ShowFloatingText(dead->DeadPos, "+ " + std::to_string(dead->Mana), ManaColor);
}

void FloatingTextForm::ShowFloatingText(engine::Vec3 worldPos, std::string_view text, engine::Rgba color)
{
    ObjectPoolManager* pools = GameEntry::ObjectPool();
    engine::RectTransform* content = m_Trans_Content.Get();
    // Checked before spawning, so no item is taken from the pool without a parent to put it under.
    if (pools == nullptr || content == nullptr) return;
    auto templ = engine::ResourceStore::Shared().LoadTemplate(Constant::Game::FloatingTextPrefabPath);
    if (templ == nullptr) return;
    engine::GameObject* instance = pools->SpawnUIItem(templ);
    if (instance == nullptr) return;
    instance->GetTransform().SetParent(&content->GetTransform(), true);
    if (FloatingText* floating = instance->GetComponent<FloatingText>())
        floating->Init(worldPos, text, color, m_FloatingTextRectTrans.Get());
    else
        engine::Log::Error(std::string(Constant::Game::FloatingTextPrefabPath) + " has no FloatingText on its root.");
}
