// The numbers of one bullet flight: a pooled record (the reference pool calls Clear on
// release), filled by launchers from their catalogue template and changed by modifiers.
//
// The record owns its track. Copies never share a track: CopyFrom gives the copy a fresh,
// unbound track of the source's kind, which the bullet binds when it is shown.
#pragma once

#include <cstdint>
#include <memory>

#include "Core/TrackSlot.h"
#include "Manager/ReferencePool/IReference.h"
#include "engine/core/Vec.h"

namespace Core {

class BulletData : public IReference {
public:
    BulletData() = default;
    BulletData(const BulletData&) = delete;
    BulletData& operator=(const BulletData&) = delete;

    engine::Vec2 Speed{};
    engine::Vec2 Acceleration{};
    std::int32_t Damage = 0;
    float ActiveTime = 0.0f;
    engine::Vec2 Scale{1.0f, 1.0f};
    std::int32_t Bounce = 0;
    engine::Rgba Color = engine::Rgba::White();
    // Held in the record itself, so a bullet steps its track without leaving its own memory.
    TrackSlot Track;
    std::int32_t Piercing = 0;
    // Run-time state, never read from or written to the catalogue.
    std::int32_t BulletId = 0;
    std::int32_t SerialId = 0;
    float ActiveTimer = 0.0f;
    std::int32_t BounceCounter = 0;
    std::int32_t PiercingCounter = 0;

    bool CanBounce() const { return BounceCounter < Bounce; }
    bool CanPiercing() const { return PiercingCounter < Piercing; }
    // Damage minus 2 per enemy already pierced, never below 0.
    std::int32_t FinalDamage() const;

    // Keeps the speed's length and turns it to `dir`; a dir of length 0.00001 or less stops it.
    void SetSpeedDir(engine::Vec2 dir);
    // One step of steering: the track (if any) turns the speed, keeping its length, then the
    // acceleration adds to it. Moving by the new speed is the flier's own business. Inline:
    // every bullet calls it on every fixed step.
    void Steer(float dt)
    {
        if (Track != nullptr) {
            const float length = Speed.Length();
            Track->OnUpdate(dt);
            Speed = Track->Direction() * length;
        }
        Speed += Acceleration * dt;
    }

    // Copies every field of `source` except SerialId (0 here) and Track (a new default track
    // of the source's kind, or none). The record a clone is taken into comes from the pool.
    void CopyFrom(const BulletData& source);
    // Takes every field of `source`, its serial id and track included (a track bound to
    // `source` is bound here instead, keeping its state); `source` is left cleared.
    void TakeFrom(BulletData& source);

    void Clear() override;

private:
    // The plain values both copies share: everything but SerialId and Track.
    void CopyValues(const BulletData& source);
};

} // namespace Core
