// Releases the level's enemies in waves at the spawn point.
//
// A wave starts with a pause of WaveInterval seconds, then releases m_Amount enemies one per
// SpawnInterval; each wave has m_AddAmount more than the last, and every fifth wave shortens
// the interval by 0.2 (never below 0.2) and makes the growth 2 steeper. At most one enemy is
// released per Update, and the schedule advances from the previous spawn time, so a long frame
// is followed by one overdue enemy per frame. Whether the next wave may start is the
// controller's decision.
#pragma once

#include <cstdint>
#include <memory>

#include "Core/Direction.h"
#include "Core/EnemyData.h"
#include "Core/Tile.h"
#include "Core/Tilemap.h"

namespace engine {
class Template;
}

namespace Core {

class WaveSpawner {
public:
    static constexpr float StartDelay = 5.0f;

    std::int32_t TileX = 0;
    std::int32_t TileY = 0;
    Direction m_Direction = Direction::None;
    float WaveInterval = StartDelay;
    float SpawnInterval = 1.0f;
    std::int32_t Wave = 0;
    bool Spawning = false;

    // Finds the spawn tile and loads the enemy template.
    void Init(Tilemap& tilemap);
    void StartWave();
    void Update(float dt);
    std::unique_ptr<EnemyData> RandomEnemyData();
    // The values of an enemy of size factor s in the current wave.
    std::unique_ptr<EnemyData> EnemyDataOfScale(float s) const;

    // Enemies of the wave being released (or of the next one, once released).
    std::int32_t Amount() const { return m_Amount; }
    std::int32_t AddAmount() const { return m_AddAmount; }
    const Tile* SpawnTile() const { return m_SpawnTile; }
    // The clock of the release schedule, for comparing two runs.
    float RunTime() const { return m_RunTime; }
    float NextSpawnTime() const { return m_NextSpawnTime; }
    std::int32_t Counter() const { return m_Counter; }
    // A wave has started and waits for its first enemy: the pause between two waves.
    bool Waiting() const { return Spawning && m_Counter == 0 && m_RunTime <= m_NextSpawnTime; }
    // Game seconds until that first enemy.
    float SecondsToRelease() const { return m_NextSpawnTime - m_RunTime; }

private:
    void CreateUnit();

    Tile* m_SpawnTile = nullptr;
    std::int32_t m_Counter = 0;
    std::shared_ptr<const engine::Template> m_Prefab;
    float m_RunTime = 0.0f;
    float m_NextSpawnTime = 0.0f;
    std::int32_t m_Amount = 5;
    std::int32_t m_AddAmount = 2;
    float maxScale = 0.8f;
    float minScale = 0.4f;
    float hpFactor = 20.0f;
    float speedFactor = 2.5f;
    float manaFactor = 20.0f;
};

} // namespace Core
