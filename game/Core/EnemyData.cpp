/*
 * Takes enemy records from the reference pool and resets them to the values a new record starts
 * with.
 */
#include "Core/EnemyData.h"

#include "Manager/ReferencePool/ReferencePool.h"

namespace Core {

std::unique_ptr<EnemyData> EnemyData::Create() { return ReferencePool::Acquire<EnemyData>(); }

void EnemyData::Clear()
{
    SerialId = -1;
    MaxHp = 0;
    Speed = 0.0f;
    RotateSpeed = 0.0f;
    Scale = {1.0f, 1.0f};
    Mana = 0;
    Hp = 0;
}

} // namespace Core
