/*
 * Connects the trigger areas to the changes made to a bullet. OnInit keeps the typed data and
 * subscribes one handler per area found, and OnDestroy removes the same pairs. The handlers read
 * m_Data unchecked, which holds because nothing is subscribed while it is null.
 */
#include "Core/Building/ValueModifier.h"

#include <algorithm>

#include "Core/Bullet.h"
#include "Core/ContinuousTrigger.h"
#include "Core/Extension.h"
#include "Core/ImmediateTrigger.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

REFRACT_REGISTER_COMPONENT(Core::ValueModifier)

namespace Core {

void ValueModifier::OnInit(Core::Tile* tile, Core::Direction direction, const Core::BuildingData* data, bool destroyable)
{
    // Runs first because it fills the handles that the getters below read.
    Modifier::OnInit(tile, direction, data, destroyable);
    m_Data = data != nullptr ? data->AsValueModifierData() : nullptr;
    if (m_Data == nullptr) {
        engine::Log::Error("ValueModifierData is invalid.");
        return;
    }
    if (ContinuousTrigger* area = GetContinuousTrigger())
        area->Subscribe(ContinuousTrigger::Callback::Bind<&ValueModifier::ModifyBulletSlow>(this));
    if (ImmediateTrigger* area = GetImmediateTrigger())
        area->Subscribe(ImmediateTrigger::Callback::Bind<&ValueModifier::ModifyBulletImmed>(this));
}

void ValueModifier::OnDestroy()
{
    // With null data OnInit returned before subscribing, so there is nothing to remove.
    if (m_Data == nullptr) return;
    if (ContinuousTrigger* area = GetContinuousTrigger())
        area->Unsubscribe(ContinuousTrigger::Callback::Bind<&ValueModifier::ModifyBulletSlow>(this));
    if (ImmediateTrigger* area = GetImmediateTrigger())
        area->Unsubscribe(ImmediateTrigger::Callback::Bind<&ValueModifier::ModifyBulletImmed>(this));
}

void ValueModifier::ModifyBulletSlow(Bullet& bullet)
{
    // With a 0.02 s step and a diameter of 1.5, speed 15 gives 15 × 0.02 / 1.5 = 0.2.
    float share = std::clamp(bullet.GetSpeed() * engine::Time::FixedDeltaTime / m_OuterDiameter, 0.0f, 1.0f);
    engine::Vec2 push = Direction != Core::Direction::None ? Extension::ToVector3(Direction).XY() : bullet.GetSpeedDir();
    if (m_Data->Speed != 0.0f) bullet.AddSpeed(push * (share * m_Data->Speed));
    if (m_Data->Acceleration != 0.0f) bullet.AddAcceleration(push * (share * m_Data->Acceleration));
    if (m_Data->ActiveTime != 0.0f) bullet.AddActiveTime(share * m_Data->ActiveTime);
    if (!(m_Data->Scale.SqrLength() < 9.9999994e-11f)) {
        float p = engine::Vec2::Dot(push, bullet.GetSpeedDir());
        // Stays last: AddScale hides a bullet that gets too small, which clears the data the other
        // calls use. Flying across the push gives p = 0 and no change.
        bullet.AddScale({share * m_Data->Scale.x * p, share * m_Data->Scale.y * p});
    }
}

void ValueModifier::ModifyBulletImmed(Bullet& bullet)
{
    // Cloned because SetTrack binds the track to this bullet's record and takes ownership.
    if (m_Data->Track != nullptr) bullet.SetTrack(m_Data->Track->Clone());
    if (m_Data->Damage != 0) bullet.AddDamage(m_Data->Damage);
    if (m_Data->Bounce != 0) bullet.AddBounce(m_Data->Bounce);
    if (m_Data->Piercing != 0) bullet.AddPiercing(m_Data->Piercing);
}

} // namespace Core
