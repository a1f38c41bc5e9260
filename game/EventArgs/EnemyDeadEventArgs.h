// An enemy is gone: killed (with the place and the mana it is worth) or walked into the heart.
// The enemy fires a kill with itself as the sender; the heart fires an arrival.
#pragma once

#include "EventArgs/DamageEventArgs.h"
#include "Manager/EventPool/BaseEventArgs.h"

#include "engine/core/Vec.h"

#include <memory>

class EnemyDeadEventArgs final : public BaseEventArgs {
public:
    static constexpr int EventId = BaseEventArgs::MakeEventId("EnemyDeadEventArgs");
    static_assert(EventId != DamageEventArgs::EventId);

    engine::Vec3 DeadPos{}; // set only for a kill
    int Mana = 0;
    bool DeadByHeart = false;

    int Id() const override { return EventId; }
    // Resets every field, the position too, so an arrival never carries an earlier kill's place.
    void Clear() override;

    // A kill at `deadPos` worth `mana`.
    static std::unique_ptr<EnemyDeadEventArgs> Create(engine::Vec3 deadPos, int mana);
    // An arrival at the heart (`true`).
    static std::unique_ptr<EnemyDeadEventArgs> Create(bool deadByHeart);
};
