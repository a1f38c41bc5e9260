// Splits the bullets that pass it. The parent always vanishes; its children keep its numbers
// with three quarters of its scale and half its remaining lifetime, and are excluded from this
// modifier until they have left its area. Mode "2" makes two children at the modifier's own
// rotation ± 45 degrees; mode "R4" tries the four diagonals (135, 45, −45, −135, world-fixed)
// and keeps each with probability one half. A parent whose reduced scale would fall below 0.5
// simply vanishes; any other mode swallows bullets without splitting them. While its children
// would lift the live bullets above Bullet::LiveBudget, a bullet that would split passes
// unsplit instead.
//
// Data that is not a string logs "Data is invalid." and the modifier has no effect.
#pragma once

#include <string>

#include "Core/Building/Modifier.h"

namespace Core {

class Bullet;

class DivideModifier final : public Modifier {
    REFRACT_COMPONENT("Core.DivideModifier")

public:
    static constexpr float ChildScale = 0.75f;

    void OnInit(Core::Tile* tile, Core::Direction direction, const Core::BuildingData* data, bool destroyable) override;
    void OnDestroy() override;
    void ModifyBulletImmed(Bullet& bullet);

    const std::string& Mode() const { return m_Data; }

private:
    std::string m_Data;
    bool m_Subscribed = false;
};

} // namespace Core
