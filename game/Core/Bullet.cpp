#include "Core/Bullet.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Constant/Game.h"
#include "Constant/Layer.h"
#include "Core/Enemy.h"
#include "Core/Extension.h"
#include "Core/Track.h"
#include "EventArgs/DamageEventArgs.h"
#include "GameEntry.h"
#include "Manager/ObjectPool/ObjectPoolManager.h"
#include "Manager/ReferencePool/ReferencePool.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

REFRACT_REGISTER_COMPONENT(Core::Bullet)

namespace Core {

std::int32_t Bullet::s_SerialId = 0;

namespace {

// Templates by bullet id, loaded once: the pools key their clones on the template's identity.
struct TemplateCache {
    std::vector<std::pair<std::int32_t, std::shared_ptr<const engine::Template>>> Entries;
    std::vector<std::int32_t> Reported;

    const std::shared_ptr<const engine::Template>* Find(std::int32_t bulletId)
    {
        for (auto& entry : Entries)
            if (entry.first == bulletId) return &entry.second;
        auto path = Constant::Game::BulletDic.find(bulletId);
        if (path == Constant::Game::BulletDic.end()) {
            if (std::find(Reported.begin(), Reported.end(), bulletId) == Reported.end()) {
                Reported.push_back(bulletId);
                engine::Log::Error("Bullet id " + std::to_string(bulletId) + " is not in BulletDic");
            }
            return nullptr;
        }
        auto templ = engine::ResourceStore::Shared().LoadTemplate(path->second);
        if (templ == nullptr) return nullptr; // the store has logged it; try again next time
        Entries.emplace_back(bulletId, std::move(templ));
        return &Entries.back().second;
    }
};

std::array<engine::RaycastHit2D, Bullet::HitSlots> s_Hits;
// Walls only; trigger colliders never bounce a bullet.
const engine::ContactFilter2D s_ContactFilter = engine::ContactFilter2D::Mask(Constant::Layer::WallMask, false);

// The normal of the side of `wall` that `point` lies on: the face of a box whose axis the
// point is furthest out along, or the radial direction of a circle.
engine::Vec2 FaceNormal(const engine::Shape2D& wall, engine::Vec2 point)
{
    engine::Vec2 d = point - wall.center;
    if (wall.kind == engine::Shape2D::Kind::Circle) return d.Normalized();
    engine::Vec2 axisY = wall.AxisY();
    float u = wall.half.x > 0.0f ? engine::Vec2::Dot(d, wall.axisX) / wall.half.x : 0.0f;
    float v = wall.half.y > 0.0f ? engine::Vec2::Dot(d, axisY) / wall.half.y : 0.0f;
    if (std::fabs(u) >= std::fabs(v)) return wall.axisX * (u >= 0.0f ? 1.0f : -1.0f);
    return axisY * (v >= 0.0f ? 1.0f : -1.0f);
}

TemplateCache& Templates()
{
    static TemplateCache cache;
    return cache;
}

} // namespace

std::unique_ptr<BulletData> Bullet::CreateData() { return ReferencePool::Acquire<BulletData>(); }

std::unique_ptr<BulletData> Bullet::CloneData(const BulletData& source)
{
    std::unique_ptr<BulletData> copy = CreateData();
    copy->CopyFrom(source);
    return copy;
}

Bullet* Bullet::CreateBullet(std::int32_t bulletId, engine::Vec3 position, float zRotation, std::unique_ptr<BulletData> data)
{
    data->SetSpeedDir(Extension::DegreeToVector2(zRotation));
    return ShowBullet(bulletId, position, zRotation, std::move(data));
}

Bullet* Bullet::ShowBullet(std::int32_t bulletId, engine::Vec3 position, float rotation, std::unique_ptr<BulletData> data)
{
    data->BulletId = bulletId;
    data->SerialId = s_SerialId;
    s_SerialId += 1;
    const std::shared_ptr<const engine::Template>* templ = Templates().Find(bulletId);
    ObjectPoolManager* pools = GameEntry::ObjectPool();
    engine::GameObject* instance = templ != nullptr && pools != nullptr ? pools->SpawnBullet(*templ) : nullptr;
    Bullet* bullet = instance != nullptr ? instance->GetComponent<Bullet>() : nullptr;
    if (bullet == nullptr) {
        if (instance != nullptr) pools->Unspawn(instance);
        ReferencePool::Release(std::move(data));
        return nullptr;
    }
    instance->GetTransform().SetPositionAndRotation(position, rotation);
    bullet->OnShow(std::move(data));
    return bullet;
}

void Bullet::HideBullet(Bullet& bullet)
{
    if (ObjectPoolManager* pools = GameEntry::ObjectPool()) pools->Unspawn(&bullet.GetGameObject());
    bullet.OnHide();
}

Bullet* Bullet::Find(const engine::GameObject& object)
{
    // Bullet is final, so a component is one exactly when its dynamic type is. The type's
    // record is unique within one binary; if it is not (a component made in another shared
    // object), the plain lookup below still answers.
    for (const auto& component : object.Components()) {
        engine::Component* c = component.get();
        if (&typeid(*c) == &typeid(Bullet) && !c->IsDestroying()) return static_cast<Bullet*>(c);
    }
    return object.GetComponent<Bullet>();
}

void Bullet::OnInit()
{
    m_Trans = &GetTransform();
    m_Sprite = GetGameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    m_Collider = GetGameObject().GetComponent<engine::Collider2D>();
}

void Bullet::OnShow(std::unique_ptr<BulletData> data)
{
    if (m_Trans == nullptr) OnInit();
    // The numbers move into the record this bullet keeps beside itself, so the step reads
    // them from memory next to the bullet instead of from a pooled record anywhere on the
    // heap; the emptied record goes back to the pool at once. What a level torn down without
    // hiding left in the kept record is dropped here.
    m_Record.TakeFrom(*data);
    ReferencePool::Release(std::move(data));
    m_Data = &m_Record;
    m_LastSerialId = m_Data->SerialId;
    if (m_Data->Track != nullptr && !m_Data->Track->IsBound()) m_Data->Track->OnInit(*m_Data);
    m_HeadingOf = std::bit_cast<std::uint64_t>(m_Data->Speed);
    m_Heading = Extension::ToDegree(m_Data->Speed);
    m_Trans->SetRotation(m_Heading);
    m_Trans->SetLocalScale({m_Data->Scale.x, m_Data->Scale.y, 0.0f});
    if (engine::SpriteRenderer* sprite = m_Sprite.Get()) sprite->SetColor(m_Data->Color);
}

void Bullet::OnHide()
{
    if (m_Data != nullptr) m_Record.Clear();
    m_Data = nullptr;
    if (m_HitRecord != nullptr) ReferencePool::Release(std::move(m_HitRecord));
    m_HitRecord.reset();
}

engine::Vec2 Bullet::Scale() const
{
    engine::Vec3 s = m_Trans->LocalScale();
    return {s.x, s.y};
}

void Bullet::SetScale(engine::Vec2 scale) { m_Trans->SetLocalScale({scale.x, scale.y, 0.0f}); }

engine::Vec3 Bullet::Position() const { return m_Trans->Position(); }

void Bullet::AddScale(engine::Vec2 v)
{
    m_Data->Scale += v;
    SetScale(m_Data->Scale);
    engine::Vec2 s = Scale();
    if (s.x < MinScale || s.y < MinScale) HideBullet(*this);
}

void Bullet::SetTrack(std::unique_ptr<Track> track)
{
    if (track != nullptr) track->OnInit(*m_Data);
    m_Data->Track = std::move(track);
}

void Bullet::SetColor(engine::Rgba color)
{
    m_Data->Color = color;
    if (engine::SpriteRenderer* sprite = m_Sprite.Get()) sprite->SetColor(color);
}

engine::Vec2 Bullet::GetSpeedDir() const
{
    float length = m_Data->Speed.Length();
    return length > 0.00001f ? m_Data->Speed / length : engine::Vec2{};
}

void Bullet::AddHitRecord(std::int32_t id, float time)
{
    if (m_HitRecord == nullptr) m_HitRecord = HitRecord::Create();
    m_HitRecord->Add(id, time);
}

void Bullet::FixedUpdate()
{
    if (m_Data == nullptr) return;
    constexpr float dt = engine::Time::FixedDeltaTime;
    m_Data->ActiveTimer += dt;
    if (m_Data->ActiveTimer > m_Data->ActiveTime) {
        HideBullet(*this);
        return;
    }
    if (m_Data->Track != nullptr) {
        float length = m_Data->Speed.Length();
        m_Data->Track->OnUpdate(dt);
        m_Data->Speed = m_Data->Track->Direction() * length;
    }
    m_Data->Speed += m_Data->Acceleration * dt;
    // Turned to the heading of the speed, the object's facing is the speed's direction; taking
    // it from the speed spares the transform a matrix update per bullet and step.
    float length = m_Data->Speed.Length();
    engine::Vec2 facing = length > 0.00001f ? m_Data->Speed / length : engine::Vec2{};
    m_Trans->SetPositionAndRotation(m_Trans->Position() + engine::Vec3(facing * (length * dt)), Heading());
}

float Bullet::Heading()
{
    // A bullet flying straight keeps its speed for many steps: its heading is taken once.
    const auto bits = std::bit_cast<std::uint64_t>(m_Data->Speed);
    if (bits != m_HeadingOf) {
        m_HeadingOf = bits;
        m_Heading = Extension::ToDegree(m_Data->Speed);
    }
    return m_Heading;
}

void Bullet::OnTriggerEnter2D(engine::Collider2D& other)
{
    if (m_Data == nullptr) return;
    engine::GameObject& object = other.GetGameObject();
    int layer = object.Layer();
    if (layer == Constant::Layer::EnemyId) HitEnemy(object);
    else if (layer == Constant::Layer::WallId) HitWall(other);
}

void Bullet::HitEnemy(engine::GameObject& other)
{
    Enemy* enemy = other.GetComponent<Enemy>();
    if (enemy == nullptr || enemy->Hided()) return;
    float last = 0.0f;
    if (m_HitRecord != nullptr && m_HitRecord->TryGet(enemy->SerialId(), last)
        && last + m_SameTargetInterval < m_Data->ActiveTimer)
        return;
    std::int32_t damage = std::min(m_Data->FinalDamage(), enemy->Hp());
    GameEntry::Event().Fire(this, DamageEventArgs::Create(damage, other.GetTransform().Position()));
    enemy->AddHp(-damage);
    if (m_Data->PiercingCounter < m_Data->Piercing) {
        if (!enemy->Hided()) AddHitRecord(enemy->SerialId(), m_Data->ActiveTimer);
        m_Data->PiercingCounter += 1;
    } else {
        HideBullet(*this);
    }
}

void Bullet::HitWall(engine::Collider2D& wall)
{
    engine::Vec2 facing = m_Trans->Right();
    // Border walls are rows of tiles: a bullet reaching a seam touches two of them in one
    // step. Once it has bounced off the first it is already flying away from the second, and
    // that contact must neither bounce it back into the wall nor use up its last bounce.
    if (engine::Vec2::Dot(facing, FaceNormal(wall.WorldShape(), Position().XY())) > 0.0f) return;
    if (!m_Data->CanBounce()) {
        HideBullet(*this);
        return;
    }
    engine::Vec2 normal{};
    bool found = false;
    if (m_Collider != nullptr) {
        int count = m_Collider->Cast(facing, m_Data->Scale.x, s_ContactFilter, s_Hits);
        if (count > 0) {
            normal = s_Hits[0].normal;
            found = true;
        }
    }
    // The cast can miss a wall the bullet already sits deep in; the side it is on still says
    // which way is out.
    if (!found) normal = FaceNormal(wall.WorldShape(), Position().XY());
    engine::Vec2 r = Reflect(facing, normal);
    m_Data->SetSpeedDir(r);
    m_Trans->SetRotation(Extension::ToDegree(r));
    if (m_Data->Track != nullptr) m_Data->Track->SetInitialDegree(Extension::ToDegree(m_Data->Speed));
    m_Data->BounceCounter += 1;
}

engine::Vec2 Bullet::Reflect(engine::Vec2 facing, engine::Vec2 normal)
{
    engine::Vec2 r = facing - normal * (2.0f * engine::Vec2::Dot(facing, normal));
    float length = r.Length();
    return length > 0.00001f ? r / length : engine::Vec2{};
}

} // namespace Core
