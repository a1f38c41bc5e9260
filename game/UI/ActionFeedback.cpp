/*
 * Turns the outcome of player actions into sounds and a timed tint on a marker. A refusal starts
 * the countdown in m_FlashLeft, and Update runs it down. Whichever of Update, OnDisable or
 * SetMarker ends the flash puts back m_MarkerColor, the colour read when the marker was set.
 */
#include "UI/ActionFeedback.h"

#include "Core/PlayerActions.h"
#include "GameEntry.h"
#include "Manager/Sound/SoundExtension.h"
#include "Manager/Sound/SoundManager.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

REFRACT_REGISTER_COMPONENT(ActionFeedback)

namespace {
using ActionHandler = engine::Delegate<void(const Core::PlayerAction&)>;
}

void ActionFeedback::SetMarker(engine::GameObject* marker)
{
    // The old marker gets its colour back before the handle and the saved colour are replaced; a
    // swap during a flash would otherwise leave it red.
    SetMarkerColor(m_MarkerColor);
    m_FlashLeft = 0.0f;
    m_Marker = marker;
    if (const engine::SpriteRenderer* sprite = marker != nullptr ? marker->GetComponent<engine::SpriteRenderer>() : nullptr)
        m_MarkerColor = sprite->Color();
}

void ActionFeedback::OnEnable()
{
    PlayerActions::OnApplied().Subscribe(ActionHandler::Bind<&ActionFeedback::OnApplied>(this));
    PlayerActions::OnRefused().Subscribe(ActionHandler::Bind<&ActionFeedback::OnRefused>(this));
}

void ActionFeedback::OnDisable()
{
    PlayerActions::OnApplied().Unsubscribe(ActionHandler::Bind<&ActionFeedback::OnApplied>(this));
    PlayerActions::OnRefused().Unsubscribe(ActionHandler::Bind<&ActionFeedback::OnRefused>(this));
    // Once the countdown is zeroed below, Update returns early and would never restore the colour.
    if (Flashing()) SetMarkerColor(m_MarkerColor);
    m_FlashLeft = 0.0f;
}

void ActionFeedback::Update()
{
    if (!Flashing()) return;
    // Real time: a refusal while paused still flashes and ends.
    m_FlashLeft -= GetTime().UnscaledDeltaTime();
    if (!Flashing()) SetMarkerColor(m_MarkerColor);
}

void ActionFeedback::OnApplied(const Core::PlayerAction& action)
{
    SoundManager* sound = GameEntry::Sound();
    if (sound == nullptr) return;
    if (action.Kind == Core::PlayerActionKind::Build) SoundExtension::PlayBuildSound(*sound);
    if (action.Kind == Core::PlayerActionKind::Demolish) SoundExtension::PlayDemolishSound(*sound);
}

void ActionFeedback::OnRefused(const Core::PlayerAction&)
{
    if (SoundManager* sound = GameEntry::Sound()) SoundExtension::PlayRefuseSound(*sound);
    // A refusal during a flash restarts the full time. The saved colour is not read again here, so
    // the flash colour cannot replace it.
    m_FlashLeft = FlashSeconds;
    SetMarkerColor(FlashColor);
}

void ActionFeedback::SetMarkerColor(engine::Rgba color) const
{
    if (engine::GameObject* marker = m_Marker.Get())
        if (engine::SpriteRenderer* sprite = marker->GetComponent<engine::SpriteRenderer>()) sprite->SetColor(color);
}
