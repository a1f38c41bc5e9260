/*
 * Builds death records from the pool, one Create for a kill and one for an arrival.
 */
#include "EventArgs/EnemyDeadEventArgs.h"

#include "Manager/ReferencePool/ReferencePool.h"

void EnemyDeadEventArgs::Clear()
{
    DeadPos = engine::Vec3{};
    Mana = 0;
    DeadByHeart = false;
}

std::unique_ptr<EnemyDeadEventArgs> EnemyDeadEventArgs::Create(engine::Vec3 deadPos, int mana)
{
    auto e = ReferencePool::Acquire<EnemyDeadEventArgs>();
    e->DeadPos = deadPos;
    e->Mana = mana;
    return e;
}

std::unique_ptr<EnemyDeadEventArgs> EnemyDeadEventArgs::Create(bool deadByHeart)
{
    auto e = ReferencePool::Acquire<EnemyDeadEventArgs>();
    // DeadPos and Mana are not set here, so they hold whatever Clear left.
    e->DeadByHeart = deadByHeart;
    return e;
}
