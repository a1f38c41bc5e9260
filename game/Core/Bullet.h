// A bullet: a pooled scene object that flies on its own. All its numbers live in its
// BulletData record: the one it is shown with hands them over to a record the bullet keeps
// (GetBulletData) from CreateBullet until HideBullet clears it.
//
// Every fixed step it ages (past its lifetime it vanishes; a timer equal to the lifetime still
// flies), follows its track if it has one (keeping its speed), accelerates, turns to its
// heading and moves along it. Touching an enemy it queues a damage event and takes the
// damage (its Damage minus 2 per enemy already pierced, capped by the enemy's hit points);
// with piercing left it flies on, else it vanishes. Touching a wall with bounces left it casts
// its collider along its facing, reflects its heading about the first surface normal found and
// flies on; with none left it vanishes. When the cast finds no wall (the bullet already sits
// deep inside it) it reflects about the normal of the side of the touched wall it is on. A wall
// contact while the bullet already flies away from that side (the second tile of a seam, just
// after bouncing off the first) is ignored. The bullet remembers the face each wall it touches
// was met on: turned back into that face while it still touches the wall (by its track, or a
// modifier), it bounces off the same face again before it moves; a step long enough to pass a
// wall's middle stops at the first wall face ahead; and a bullet touching walls never ends a
// step more than half a tile deep in them (sliding along a wall row into a corner, it turns
// back), so nothing carries a bullet through a wall at any speed or crowding.
//
// Serial ids count up for the life of the process. Contacts for a bullet hidden earlier in the
// same step are ignored.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "Core/BulletData.h"
#include "Core/HitRecord.h"
#include "engine/core/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Handle.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
class Transform;
} // namespace engine

namespace Core {

class Track;

class Bullet final : public engine::Behaviour {
    REFRACT_COMPONENT("Core.Bullet")

public:
    static constexpr float m_SameTargetInterval = 0.3f;
    static constexpr float MinScale = 0.5f;
    static constexpr int HitSlots = 24;
    // Steps longer than this (world units) are swept against the walls first, so that no step
    // ends past the middle of a wall tile: less than half a tile, less a bullet's radius.
    static constexpr float SweptStep = 0.25f;
    // How far a swept step reaches into the wall it stops at, so that the contact is certain.
    static constexpr float WallOverlap = 0.01f;

    // A cleared record from the reference pool, and a pooled copy of a record (serial id 0, a
    // fresh track of the same kind).
    static std::unique_ptr<BulletData> CreateData();
    static std::unique_ptr<BulletData> CloneData(const BulletData& source);

    // Turns the record's speed to zRotation (keeping its length) and shows the bullet there.
    // Null, with the record released, when no bullet could be made (unknown bullet id, no pool).
    static Bullet* CreateBullet(std::int32_t bulletId, engine::Vec3 position, float zRotation, std::unique_ptr<BulletData> data);
    static Bullet* ShowBullet(std::int32_t bulletId, engine::Vec3 position, float rotation, std::unique_ptr<BulletData> data);
    static void HideBullet(Bullet& bullet);
    // The object's bullet, as GetComponent<Bullet> finds it, without a dynamic_cast (whose
    // failures on the components before it compare type names) for every area a bullet is in.
    static Bullet* Find(const engine::GameObject& object);
    // The bullet on the collider's object: the one the collider names as its owner (a bullet
    // names itself to its collider), else as Find of the object answers.
    static Bullet* Find(const engine::Collider2D& collider);

    // The live-bullet budget: no launcher fires and no divide modifier splits while its
    // bullets would lift the count of live bullets above it, so play that keeps multiplying
    // bullets levels off instead of slowing without bound. Chosen from the benchmarks: a
    // combat step (CombatScale) costs about 0.3 us a bullet from 5k to 50k bullets, and the
    // flood's (every bullet inside modifier areas, fast ones sweeping near walls) about 0.34,
    // so at this many a frame at speed 3 (two to three fixed steps) stays within about 7 ms of
    // simulation; at 10,000 the flood's frames pass 8 ms. A cheaper step lets it rise.
    static constexpr int LiveBudget = 8000;
    // Bullets flying now (shown and not yet returned to their pool).
    static int LiveCount();
    // Whether `more` new bullets fit in the budget; a refusal holds fire until one succeeds.
    static bool HasRoomFor(int more);
    // True while the last launcher or divide modifier that asked was refused.
    static bool HoldingFire() { return s_HoldingFire; }
    // Next serial id to be given; the number of bullets shown in this process so far.
    static std::int32_t NextSerialId() { return s_SerialId; }

    bool Hided() const { return m_Data == nullptr; }
    std::int32_t BulletId() const { return m_Data != nullptr ? m_Data->BulletId : 0; }
    std::int32_t SerialId() const { return m_Data != nullptr ? m_Data->SerialId : 0; }
    // The serial id of the current flight, or of the last one once hidden.
    std::int32_t LastSerialId() const { return m_LastSerialId; }
    engine::Vec2 Scale() const;
    void SetScale(engine::Vec2 scale);

    void OnInit();
    void OnShow(std::unique_ptr<BulletData> data);
    void OnHide();

    void AddSpeed(engine::Vec2 v) { m_Data->Speed += v; }
    void AddAcceleration(engine::Vec2 v) { m_Data->Acceleration += v; }
    void AddDamage(std::int32_t n) { m_Data->Damage += n; }
    void AddPiercing(std::int32_t n) { m_Data->Piercing += n; }
    void AddBounce(std::int32_t n) { m_Data->Bounce += n; }
    void AddActiveTime(float t) { m_Data->ActiveTime += t; }
    // Hides the bullet when either scale component falls below MinScale.
    void AddScale(engine::Vec2 v);
    void SetTrack(std::unique_ptr<Track> track);
    void SetColor(engine::Rgba color);

    float GetSpeed() const { return m_Data->Speed.Length(); }
    engine::Vec2 GetSpeedDir() const;
    BulletData* GetBulletData() const { return m_Data; }
    const HitRecord* GetHitRecord() const { return m_HitRecord.get(); }
    void AddHitRecord(std::int32_t id, float time);

    engine::Collider2D* Collider() const { return m_Collider; }
    engine::Vec3 Position() const;

    void Awake() override { OnInit(); }
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    // A new heading after touching a wall: the facing reflected about the surface normal,
    // scaled to unit length (zero when that is 0.00001 or shorter).
    static engine::Vec2 Reflect(engine::Vec2 facing, engine::Vec2 normal);

private:
    void HitEnemy(engine::GameObject& other);
    void HitWall(engine::Collider2D& wall);
    // Reflects the facing about a wall's surface normal and flies on along it, or ends the
    // flight with no bounces left (false).
    bool Bounce(engine::Vec2 facing, engine::Vec2 normal);
    // The part of a step of `travel` along `facing` that ends just inside the first wall ahead;
    // turns `facing` when it bounces off a wall it touches first. 0 once the flight ended.
    // `clear` tells that no wall tile lies near the whole step, so it cannot end buried.
    float TravelBeforeWall(engine::Vec2& facing, float travel, bool& clear);
    // True when the point lies more than half a tile deep inside the level's walls.
    bool Buried(engine::Vec2 point) const;
    // Bounces off every touched wall the speed heads into; false when that ended the flight.
    bool KeepOffWalls();
    void TouchWall(std::int32_t wall, engine::Vec2 normal);
    // Extension::ToDegree of the speed, kept for the speed it was taken of (bit for bit).
    float Heading();

    // What every fixed step reads comes first, so that it shares cache lines with the start
    // of the record (speed, acceleration, lifetime) instead of lying behind it.
    // The flight's numbers; m_Data points at m_Record while shown and is null while hidden.
    BulletData* m_Data = nullptr;
    engine::Transform* m_Trans = nullptr;
    engine::Collider2D* m_Collider = nullptr;
    std::uint64_t m_HeadingOf = 0;
    float m_Heading = 0.0f;
    int m_WallCount = 0;
    BulletData m_Record;
    engine::Handle<engine::SpriteRenderer> m_Sprite;
    std::unique_ptr<HitRecord> m_HitRecord;
    std::int32_t m_LastSerialId = -1;
    // Walls touched now (collider instance ids), with the normal of the face each was met on.
    // A bullet in a corner touches three or more; beyond eight the rest are met as the first
    // touch alone meets them.
    struct WallTouch {
        std::int32_t wall = 0;
        engine::Vec2 normal{};
    };
    std::array<WallTouch, 8> m_Walls{};

    static std::int32_t s_SerialId;
    static bool s_HoldingFire;
};

} // namespace Core
