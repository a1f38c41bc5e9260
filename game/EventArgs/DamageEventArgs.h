// A bullet has damaged an enemy: the damage dealt and where the enemy was. Fired by the bullet
// before the enemy loses the hit points.
#pragma once

#include "Manager/EventPool/BaseEventArgs.h"

#include "engine/core/Vec.h"

#include <memory>

class DamageEventArgs final : public BaseEventArgs {
public:
    static constexpr int EventId = BaseEventArgs::MakeEventId("DamageEventArgs");

    int Damage = 0;
    engine::Vec3 WorldPos{};

    int Id() const override { return EventId; }
    void Clear() override;

    // A record from the reference pool with both fields set.
    static std::unique_ptr<DamageEventArgs> Create(int damage, engine::Vec3 worldPos);
};
