// The rolled values of one enemy: a pooled record, taken by the wave spawner and owned by the
// enemy that shows it until the enemy is hidden.
#pragma once

#include <cstdint>
#include <memory>

#include "Manager/ReferencePool/IReference.h"
#include "engine/core/Vec.h"

namespace Core {

class EnemyData final : public IReference {
public:
    std::int32_t SerialId = -1;
    std::int32_t MaxHp = 0;
    // Tiles per second.
    float Speed = 0.0f;
    // Degrees per second; rolled, read by no behaviour.
    float RotateSpeed = 0.0f;
    engine::Vec2 Scale{1.0f, 1.0f};
    std::int32_t Mana = 0;
    std::int32_t Hp = 0;

    static std::unique_ptr<EnemyData> Create();
    void Clear() override;
};

} // namespace Core
