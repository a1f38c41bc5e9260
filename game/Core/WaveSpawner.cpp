#include "Core/WaveSpawner.h"

#include "Constant/Game.h"
#include "Core/Enemy.h"
#include "Core/Extension.h"
#include "Core/TileExtension.h"
#include "engine/core/Random.h"
#include "engine/resources/ResourceStore.h"

namespace Core {

void WaveSpawner::Init(Tilemap& tilemap)
{
    m_SpawnTile = tilemap.Tile(TileX, TileY);
    m_Prefab = engine::ResourceStore::Shared().LoadTemplate(Constant::Game::EnemyPrefabPath);
}

void WaveSpawner::StartWave()
{
    Spawning = true;
    Wave += 1;
    m_NextSpawnTime = m_RunTime + WaveInterval;
    if (Wave % 5 == 0) {
        SpawnInterval -= 0.2f;
        // Five steps of 0.2 from 1 leave 3e-8 in single precision, not 0: anything below half
        // a step has reached 0 and becomes the shortest interval.
        if (SpawnInterval < 0.1f) SpawnInterval = 0.2f;
        m_AddAmount += 2;
    }
}

void WaveSpawner::Update(float dt)
{
    m_RunTime += dt;
    if (!Spawning || !(m_RunTime > m_NextSpawnTime)) return;
    CreateUnit();
    m_Counter += 1;
    if (m_Counter < m_Amount) {
        m_NextSpawnTime += SpawnInterval;
    } else {
        Spawning = false;
        m_Counter = 0;
        m_Amount += m_AddAmount;
    }
}

std::unique_ptr<EnemyData> WaveSpawner::RandomEnemyData()
{
    return EnemyDataOfScale(engine::Random::Shared().Range(minScale, maxScale));
}

std::unique_ptr<EnemyData> WaveSpawner::EnemyDataOfScale(float s) const
{
    std::unique_ptr<EnemyData> data = EnemyData::Create();
    float w = static_cast<float>(Wave);
    data->MaxHp = static_cast<std::int32_t>(s * (4.0f * w + hpFactor));
    data->Scale = {s, s};
    data->Speed = (1.0f - s) * speedFactor;
    data->RotateSpeed = data->Speed * 2.0f * 57.29578f;
    data->Mana = static_cast<std::int32_t>(s * manaFactor);
    return data;
}

void WaveSpawner::CreateUnit()
{
    // Without a spawn tile or an enemy template there is nowhere to release from; the wave's
    // schedule still runs so the controller sees it end.
    if (m_SpawnTile == nullptr || m_Prefab == nullptr) return;
    engine::Vec3 position = TileExtension::WorldPos(*m_SpawnTile);
    float rotation = Extension::ToDegree(m_Direction);
    Enemy::ShowEnemy(m_Prefab, position, rotation, RandomEnemyData());
}

} // namespace Core
