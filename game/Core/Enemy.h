// An enemy: a pooled scene object that walks the flow field from tile centre to tile centre.
//
// On every fixed step it walks in a straight line towards m_LastFindPathTarget at Speed tiles
// per second. Arriving within 0.02 of it, it re-reads the flow field and rests for that step;
// more than 1 away (a reused object whose old target is far off), it re-reads and walks on.
// It never turns. At 0 hit points it queues one death event with its position and mana and
// goes back to its pool; further hits find it hidden and do nothing.
//
// Serial ids count up for the life of the process and are never reused, also across levels.
#pragma once

#include <cstdint>
#include <memory>

#include "Core/EnemyData.h"
#include "engine/core/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class Template;
class Transform;
} // namespace engine

namespace Core {

class Enemy final : public engine::Behaviour {
    REFRACT_COMPONENT("Core.Enemy")

public:
    static constexpr float ArriveDistance = 0.02f;
    static constexpr float RefindDistance = 1.0f;

    // Null when the enemy pool could not give an instance (the record is then released).
    static Enemy* ShowEnemy(const std::shared_ptr<const engine::Template>& templ, engine::Vec3 position, float rotation,
        std::unique_ptr<EnemyData> data);
    static void HideEnemy(Enemy& enemy);

    bool Hided() const { return m_Data == nullptr; }
    std::int32_t SerialId() const { return m_Data != nullptr ? m_Data->SerialId : -1; }
    std::int32_t Hp() const { return m_Data != nullptr ? m_Data->Hp : 0; }
    const EnemyData* Data() const { return m_Data.get(); }
    engine::Vec3 LastFindPathTarget() const { return m_LastFindPathTarget; }
    engine::Vec3 PathDirection() const { return m_Direction; }

    // Next serial id to be given.
    static std::int32_t NextSerialId() { return s_SerialId; }

    void AddHp(std::int32_t value);
    void OnInit();
    void OnShow(std::unique_ptr<EnemyData> data);
    void OnHide();
    void MoveToward(engine::Vec3 dir, float dt);

    void Awake() override { OnInit(); }
    void FixedUpdate() override;

private:
    void Refind();

    std::unique_ptr<EnemyData> m_Data;
    engine::Transform* m_Trans = nullptr;
    engine::Vec3 m_LastFindPathTarget{};
    engine::Vec3 m_Direction{};

    static std::int32_t s_SerialId;
};

} // namespace Core
