// Recolours the bullets that pass it through a rainbow: each bullet gets the next of four
// steps from the last colour towards the next one of the table (white first), so one full
// cycle of the six colours takes 24 bullets. The colour state belongs to the modifier.
#pragma once

#include <array>
#include <cstdint>

#include "Core/Building/Modifier.h"
#include "engine/core/Vec.h"

namespace Core {

class Bullet;

class GradientColorModifier final : public Modifier {
    REFRACT_COMPONENT("Core.GradientColorModifier")

public:
    static const std::array<engine::Rgba, 6> m_Colors;

    void OnInit(Core::Tile* tile, Core::Direction direction, const Core::BuildingData* data, bool destroyable) override;
    void OnDestroy() override;
    void ModifyBulletImmed(Bullet& bullet);

    // The colour the next bullet will get.
    engine::Rgba NextColor() const;

private:
    engine::Rgba m_LerpFrom = engine::Rgba::White();
    std::int32_t m_Index = 0;
    float t = 0.0f;
    bool m_Subscribed = false;
};

} // namespace Core
