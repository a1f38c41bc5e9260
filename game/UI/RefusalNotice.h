// The message a refused build or demolition leaves at its tile: "Not enough mana", "Tile
// taken", ... in the player's language, on the in-game form's "Notice" label, which follows the
// tile as the camera moves and goes after Seconds of real time (so it also reads while paused).
// It listens to the player's actions (PlayerActions::OnRefused) while it is enabled; the
// controller's reason (GameLogic::BuildRefusal, DestroyRefusal) picks the text.
#pragma once

#include <string>
#include <string_view>

#include "Core/ActionRefusal.h"
#include "Core/PlayerAction.h"
#include "engine/core/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class RefusalNotice : public engine::Behaviour {
    REFRACT_COMPONENT("RefusalNotice")
public:
    static constexpr float Seconds = 1.2f;

    // The language table's key for a refusal of that kind of action; empty for none to show.
    static std::string_view MessageKey(Core::PlayerActionKind kind, Core::ActionRefusal refusal);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Shows the message of `key` at the tile (x, y).
    void Show(std::string_view key, int x, int y);
    // The message shown now; empty once it has gone.
    std::string Text() const;

private:
    void OnRefused(const Core::PlayerAction& action);
    void Place();
    engine::GameObject* Label() const;

    float m_Left = 0.0f;
    engine::Vec3 m_World{};
};
