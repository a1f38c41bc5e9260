/*
 * Derives damage and heading from a flight's numbers and passes those numbers from record to
 * record. Both copies go through CopyValues and differ in what they then do with the track and
 * serial id. TakeFrom ends by clearing its source, so one record at a time holds the flight.
 */
#include "Core/BulletData.h"

#include <algorithm>

namespace Core {

std::int32_t BulletData::FinalDamage() const
{
    // Worked out in 64 bits so the subtraction cannot overflow; Damage 5 after 3 pierced enemies
    // gives -1, clamped to 0.
    std::int64_t damage = static_cast<std::int64_t>(Damage) - 2 * static_cast<std::int64_t>(PiercingCounter);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(damage, 0, INT32_MAX));
}

void BulletData::SetSpeedDir(engine::Vec2 dir)
{
    float length = dir.Length();
    if (length <= 1e-5f) {
        Speed = {};
        return;
    }
    // The old length is read before the assignment: speed (3, 4) turned to (0, 2) becomes (0, 5).
    Speed = dir / length * Speed.Length();
}

void BulletData::CopyValues(const BulletData& source)
{
    Speed = source.Speed;
    Acceleration = source.Acceleration;
    Damage = source.Damage;
    ActiveTime = source.ActiveTime;
    Scale = source.Scale;
    Bounce = source.Bounce;
    Color = source.Color;
    Piercing = source.Piercing;
    BulletId = source.BulletId;
    ActiveTimer = source.ActiveTimer;
    BounceCounter = source.BounceCounter;
    PiercingCounter = source.PiercingCounter;
}

void BulletData::CopyFrom(const BulletData& source)
{
    if (&source == this) return;
    CopyValues(source);
    if (source.Track != nullptr)
        Track.CloneKindOf(*source.Track);
    else
        Track.Reset();
    SerialId = 0;
}

void BulletData::TakeFrom(BulletData& source)
{
    // Without this, taking from itself would end in Clear and lose everything.
    if (&source == this) return;
    CopyValues(source);
    Track = std::move(source.Track);
    if (Track != nullptr) Track->Rebind(source, *this);
    SerialId = source.SerialId;
    source.Clear();
}

void BulletData::Clear()
{
    Speed = {};
    Acceleration = {};
    Damage = 0;
    ActiveTime = 0.0f;
    Scale = {1.0f, 1.0f};
    Bounce = 0;
    Color = engine::Rgba::White();
    Track.Reset();
    Piercing = 0;
    BulletId = 0;
    SerialId = 0;
    ActiveTimer = 0.0f;
    BounceCounter = 0;
    PiercingCounter = 0;
}

} // namespace Core
