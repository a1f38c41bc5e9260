// Adds values to the bullets that fly through it. Speed, acceleration, lifetime and scale are
// added gradually: every physics step inside the continuous area adds the share of the
// crossing flown in that step (speed × step / 1.5, at most 1), so a full crossing adds the
// whole value. Speed and acceleration push along the modifier's facing (the bullet's own
// flight direction when it has none); scale is weighted by how well the bullet flies along that
// push, so bullets flying against it shrink. Damage, bounces, piercing and a new track of the
// data's kind are given once per passage through the immediate area.
//
// Data that is not value modifier data logs "ValueModifierData is invalid." and the modifier
// has no effect.
#pragma once

#include "Core/Building/Modifier.h"
#include "Core/Building/ValueModifierData.h"

namespace Core {

class Bullet;

class ValueModifier final : public Modifier {
    REFRACT_COMPONENT("Core.ValueModifier")

public:
    void OnInit(Core::Tile* tile, Core::Direction direction, const Core::BuildingData* data, bool destroyable) override;
    void OnDestroy() override;

    void ModifyBulletSlow(Bullet& bullet);
    void ModifyBulletImmed(Bullet& bullet);

    const ValueModifierData* Data() const { return m_Data; }

private:
    const ValueModifierData* m_Data = nullptr;
};

} // namespace Core
