/*
 * Fills a damage record taken from the reference pool, and resets both of its fields to zero.
 */
#include "EventArgs/DamageEventArgs.h"

#include "Manager/ReferencePool/ReferencePool.h"

void DamageEventArgs::Clear()
{
    Damage = 0;
    WorldPos = engine::Vec3{};
}

std::unique_ptr<DamageEventArgs> DamageEventArgs::Create(int damage, engine::Vec3 worldPos)
{
    auto e = ReferencePool::Acquire<DamageEventArgs>();
    e->Damage = damage;
    e->WorldPos = worldPos;
    return e;
}
