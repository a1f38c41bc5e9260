// What the player hears and sees after a build or a demolition: a refused one (not enough mana,
// tile taken, not ground, nothing to demolish...) plays the refusal sound and flashes the
// selection marker red for FlashSeconds of real time; a building placed plays the build sound and
// one taken down the demolish sound.
// It listens to the player's actions (PlayerActions) while it is enabled, so a closed form stays
// silent; the debug panel's mana and hit-point changes make no sound.
#pragma once

#include "Core/PlayerAction.h"
#include "engine/core/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Handle.h"

class ActionFeedback : public engine::Behaviour {
    REFRACT_COMPONENT("ActionFeedback")
public:
    static constexpr float FlashSeconds = 0.3f;
    static constexpr engine::Rgba FlashColor{1.0f, 0.2f, 0.2f, 1.0f};

    // The marker that flashes (a world object with a SpriteRenderer); none for no flash.
    void SetMarker(engine::GameObject* marker);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool Flashing() const { return m_FlashLeft > 0.0f; }

private:
    void OnApplied(const Core::PlayerAction& action);
    void OnRefused(const Core::PlayerAction& action);
    void SetMarkerColor(engine::Rgba color) const;

    engine::Handle<engine::GameObject> m_Marker;
    engine::Rgba m_MarkerColor{1, 1, 1, 1};
    float m_FlashLeft = 0.0f;
};
