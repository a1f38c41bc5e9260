/*
 * Counts frame time up to the cooldown and then fires. OnInit caches the launcher record, Update
 * runs the timer, and Fire turns the record's mode into a count and a fan of angles through
 * VolleyOf.
 */
#include "Core/Building/Launcher.h"

#include "Core/Bullet.h"
#include "Core/Extension.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

REFRACT_REGISTER_COMPONENT(Core::Launcher)

namespace Core {

Launcher::Volley Launcher::VolleyOf(FireMode mode)
{
    // For a facing of 0 degrees, Two_8 fires at 45 and -45, Three_4 at 90, 0 and -90, and Three_8
    // at 45, 0 and -45.
    switch (mode) {
    case FireMode::One: return {1, 0.0f, 0.0f};
    case FireMode::Two_8: return {2, 45.0f, 90.0f};
    case FireMode::Three_4: return {3, 90.0f, 90.0f};
    case FireMode::Three_8: return {3, 45.0f, 45.0f};
    }
    return {};
}

void Launcher::OnInit(Core::Tile* tile, Core::Direction direction, const Core::BuildingData* data, bool destroyable)
{
    Building::OnInit(tile, direction, data, destroyable);
    // Borrowed from the catalogue entry; null is the state that keeps Update and Fire idle.
    m_Data = data != nullptr ? data->AsLauncherData() : nullptr;
    if (m_Data == nullptr) engine::Log::Error("LauncherData is invalid.");
}

void Launcher::Update()
{
    if (m_Data == nullptr) return;
    m_Timer += GetTime().DeltaTime();
    if (m_Timer >= m_Data->Cooldown) {
        m_Timer = 0.0f;
        Fire();
    }
}

void Launcher::Fire()
{
    if (m_Data == nullptr) return;
    Volley volley = VolleyOf(m_Data->FireMode);
    // Checked for the whole volley, so a pattern is never fired in part.
    if (!Bullet::HasRoomFor(volley.Count)) return; // the live-bullet budget holds this volley
    engine::Vec3 position = GetTransform().Position();
    float angle = Extension::ToDegree(Direction) + volley.StartOffset;
    for (std::int32_t i = 0; i < volley.Count; ++i) {
        Bullet::CreateBullet(m_Data->BulletId, position, angle, Bullet::CloneData(m_Data->BulletData));
        angle -= volley.Step;
    }
}

} // namespace Core
