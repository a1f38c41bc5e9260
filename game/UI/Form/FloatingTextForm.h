// Short-lived numbers over the map: every hit's damage in white where it hit, and every
// player kill's mana reward ("+ " and the amount) in cyan where the enemy died; enemies that
// reach the heart give none. The form listens to the event pool from opening to closing; the
// texts come from the UI-item pool and go back to it by themselves after 0.5 s of game time.
#pragma once

#include <string_view>

#include "Manager/EventPool/BaseEventArgs.h"
#include "UI/BindComponent/FloatingTextForm.BindComponents.h"
#include "UI/UIForm.h"
#include "engine/core/Vec.h"
#include "engine/scene/ComponentRegistry.h"

class FloatingTextForm : public UIForm {
    REFRACT_COMPONENT("FloatingTextForm")
    REFRACT_BIND_COMPONENTS_FloatingTextForm public : static constexpr engine::Rgba DamageColor{1, 1, 1, 1};
    static constexpr engine::Rgba ManaColor{0, 1, 1, 1};

    void OnInit(void* userData) override;
    void OnOpen(void* userData) override;
    void OnClose(void* userData) override;
    // A form destroyed without closing (the scene going away) must not stay subscribed.
    void OnDestroy() override;

    void HandleDamageEvent(EventSender sender, const BaseEventArgs& e);
    void EnemyDead(EventSender sender, const BaseEventArgs& e);
    void ShowFloatingText(engine::Vec3 worldPos, std::string_view text, engine::Rgba color);

private:
    void Unsubscribe();

    engine::Handle<engine::RectTransform> m_FloatingTextRectTrans;
    bool m_Subscribed = false;
};
