/*
 * Takes enemies from their pool, walks them along the flow field and returns them once their hit
 * points reach 0. m_Data marks an enemy as shown: OnShow sets it, OnHide releases it, and AddHp
 * and FixedUpdate do nothing while it is null. FixedUpdate steers at m_LastFindPathTarget, which
 * only Refind changes.
 */
#include "Core/Enemy.h"

#include "Core/Extension.h"
#include "Core/PathFind.h"
#include "Core/TileExtension.h"
#include "EventArgs/EnemyDeadEventArgs.h"
#include "GameEntry.h"
#include "Manager/ObjectPool/ObjectPoolManager.h"
#include "Manager/ReferencePool/ReferencePool.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

REFRACT_REGISTER_COMPONENT(Core::Enemy)

namespace Core {

std::int32_t Enemy::s_SerialId = 0;

Enemy* Enemy::ShowEnemy(
    const std::shared_ptr<const engine::Template>& templ, engine::Vec3 position, float rotation, std::unique_ptr<EnemyData> data)
{
    // The id is taken before the spawn, so a failed spawn uses one up too.
    data->SerialId = s_SerialId;
    s_SerialId += 1;
    ObjectPoolManager* pool = GameEntry::ObjectPool();
    engine::GameObject* instance = pool != nullptr ? pool->SpawnEnemy(templ) : nullptr;
    Enemy* enemy = instance != nullptr ? instance->GetComponent<Enemy>() : nullptr;
    if (enemy == nullptr) {
        if (instance != nullptr) pool->Unspawn(instance);
        ReferencePool::Release(std::move(data));
        return nullptr;
    }
    instance->GetTransform().SetPositionAndRotation(position, rotation);
    enemy->OnShow(std::move(data));
    return enemy;
}

void Enemy::HideEnemy(Enemy& enemy)
{
    if (ObjectPoolManager* pool = GameEntry::ObjectPool()) pool->Unspawn(&enemy.GetGameObject());
    enemy.OnHide();
}

void Enemy::OnInit() { m_Trans = &GetTransform(); }

void Enemy::OnShow(std::unique_ptr<EnemyData> data)
{
    // A record kept from a level torn down without hiding is dropped here, not pooled.
    m_Data = std::move(data);
    // Covers an enemy shown before its Awake has run; the next line needs the transform.
    if (m_Trans == nullptr) OnInit();
    m_Trans->SetLocalScale({m_Data->Scale.x, m_Data->Scale.y, 0.0f});
    m_Data->Hp = m_Data->MaxHp;
}

void Enemy::OnHide()
{
    if (m_Data != nullptr) ReferencePool::Release(std::move(m_Data));
    m_Data.reset();
}

void Enemy::AddHp(std::int32_t value)
{
    if (m_Data == nullptr) return;
    // The 64-bit sum cannot overflow; 10 hit points and -25 give -15, raised to 0, while healing
    // stops at MaxHp.
    std::int64_t hp = static_cast<std::int64_t>(m_Data->Hp) + value;
    if (hp < 0) hp = 0;
    if (hp > m_Data->MaxHp) hp = m_Data->MaxHp;
    m_Data->Hp = static_cast<std::int32_t>(hp);
    if (m_Data->Hp <= 0) {
        // The event reads the mana from m_Data, so it must be made before HideEnemy releases the
        // record.
        GameEntry::Event().Fire(this, EnemyDeadEventArgs::Create(m_Trans->Position(), m_Data->Mana));
        HideEnemy(*this);
    }
}

// Speed holds as tiles per second only when dir has unit length.
void Enemy::MoveToward(engine::Vec3 dir, float dt) { m_Trans->SetPosition(m_Trans->Position() + dir * (m_Data->Speed * dt)); }

void Enemy::FixedUpdate()
{
    if (m_Data == nullptr) return;
    engine::Vec3 position = m_Trans->Position();
    float d = engine::Vec3::Distance(position, m_LastFindPathTarget);
    if (d < ArriveDistance) {
        Refind();
        return;
    }
    if (d > RefindDistance) Refind();
    engine::Vec3 v = m_LastFindPathTarget - position;
    float length = v.Length();
    // Refind may just have set a target right where the enemy stands; a zero direction then avoids
    // dividing by 0.
    engine::Vec3 dir = length > 0.00001f ? v / length : engine::Vec3{};
    MoveToward(dir, engine::Time::FixedDeltaTime);
}

void Enemy::Refind()
{
    Tilemap* tilemap = GameEntry::Tilemap();
    ::PathFind* pathFind = GameEntry::PathFind();
    // Each early return keeps the previous target and direction.
    if (tilemap == nullptr || pathFind == nullptr) return;
    Tile* tile = TileExtension::GetTileByWorldPos(*tilemap, m_Trans->Position());
    if (tile == nullptr) return;
    Tile* next = pathFind->NextTile(*tilemap, *tile);
    // With no next tile the target is the enemy's own tile, so it walks there and stays.
    m_LastFindPathTarget = TileExtension::WorldPos(next != nullptr ? *next : *tile);
    m_Direction = Extension::ToVector3(pathFind->TilePathDirection(*tile));
}

} // namespace Core
