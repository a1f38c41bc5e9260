#include "Core/Bullet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Constant/Game.h"
#include "Constant/Layer.h"
#include "Core/Building/Building.h"
#include "Core/Enemy.h"
#include "Core/Extension.h"
#include "Core/GameLogic.h"
#include "Core/Tilemap.h"
#include "Core/Track.h"
#include "EventArgs/DamageEventArgs.h"
#include "GameEntry.h"
#include "Manager/ObjectPool/ObjectPoolManager.h"
#include "Manager/ObjectPool/SpawnPool.h"
#include "Manager/ReferencePool/ReferencePool.h"
#include "engine/core/Compat.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

// Sections: templates and wall geometry · creating, showing and hiding · scale, track and colour ·
// the fixed step and heading · hits (enemies, walls) · bounces and reflection.

REFRACT_REGISTER_COMPONENT(Core::Bullet)

namespace Core {

std::int32_t Bullet::s_SerialId = 0;
bool Bullet::s_HoldingFire = false;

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

// Walls are tiles side by side: a face one tile shares with the next is no surface. A normal
// found on such a face (a bullet meeting a row at the seam between two tiles) is replaced by
// the tile's face on the other axis on the bullet's side, the row's true surface.
//
// SeamFace finds the candidate without asking the physics; ResolveFace asks whether another wall
// covers the point beyond the face, which decides between the two.
struct FaceChoice {
    engine::Vec2 Normal{};
    // The face on the other axis, and the point whose wall decides; meaningful when Open.
    engine::Vec2 Swapped{};
    engine::Vec2 Beyond{};
    bool Open = false;
};

FaceChoice SeamFace(const engine::Collider2D& wall, engine::Vec2 normal, engine::Vec2 point)
{
    FaceChoice choice;
    choice.Normal = normal;
    const engine::Shape2D s = wall.WorldShape();
    if (s.kind != engine::Shape2D::Kind::Box) return choice;
    const engine::Vec2 axisY = s.AxisY();
    const float alongX = engine::Vec2::Dot(normal, s.axisX);
    const float alongY = engine::Vec2::Dot(normal, axisY);
    const bool onX = std::fabs(alongX) > 0.999f;
    if (!onX && std::fabs(alongY) <= 0.999f) return choice; // a corner: no face to swap
    choice.Beyond = s.center + normal * ((onX ? s.half.x : s.half.y) + 0.25f);
    const engine::Vec2 other = onX ? axisY : s.axisX;
    choice.Swapped = engine::Vec2::Dot(point - s.center, other) < 0.0f ? other * -1.0f : other;
    choice.Open = true;
    return choice;
}

engine::Vec2 ResolveFace(const FaceChoice& choice, const engine::Collider2D& wall)
{
    if (!choice.Open) return choice.Normal;
    const engine::Collider2D* next =
        engine::Physics2D::OverlapPoint(wall.GetGameObject().GetScene(), choice.Beyond, Constant::Layer::WallMask);
    return next == nullptr || next == &wall ? choice.Normal : choice.Swapped;
}

engine::Vec2 OuterFace(const engine::Collider2D& wall, engine::Vec2 normal, engine::Vec2 point)
{
    return ResolveFace(SeamFace(wall, normal, point), wall);
}

// Which cells of the running level hold a wall, read from its grid again whenever a building
// there changed: the tests that keep bullets out of walls ask it instead of the physics.
struct WallCells {
    std::uint64_t Revision = 0;
    const Tilemap* Map = nullptr;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Cells;

    // The grid of the running level, or null without one.
    static const WallCells* Current()
    {
        static WallCells s_Walls;
        const Tilemap* map = GameLogic::Tilemap();
        if (map == nullptr || map->Width() <= 0 || map->Height() <= 0) return nullptr;
        if (s_Walls.Map != map || s_Walls.Revision != map->Revision()) s_Walls.Read(*map);
        return &s_Walls;
    }

    void Read(const Tilemap& map)
    {
        Map = &map;
        Revision = map.Revision();
        Width = map.Width();
        Height = map.Height();
        Cells.assign(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height), 0);
        for (int i = 0; i < Width * Height; ++i) {
            const Building* building = map.Tile(i)->Building;
            if (building != nullptr && building->GetGameObject().Layer() == Constant::Layer::WallId)
                Cells[static_cast<std::size_t>(i)] = 1;
        }
    }

    // Beyond the grid a cell is what the border cell next to it is.
    bool Wall(int x, int y) const
    {
        x = std::clamp(x, 0, Width - 1);
        y = std::clamp(y, 0, Height - 1);
        return Cells[static_cast<std::size_t>(x + y * Width)] != 0;
    }

    // The cells whose tiles come within `reach` of the box spanned by a and b.
    struct Span {
        int x0, y0, x1, y1;
    };
    static Span Around(engine::Vec2 a, engine::Vec2 b, float reach)
    {
        return {static_cast<int>(std::floor(std::min(a.x, b.x) - reach - 0.5f)),
            static_cast<int>(std::floor(std::min(a.y, b.y) - reach - 0.5f)),
            static_cast<int>(std::floor(std::max(a.x, b.x) + reach + 0.5f)),
            static_cast<int>(std::floor(std::max(a.y, b.y) + reach + 0.5f))};
    }
    // Whether any of them holds a wall.
    bool WallNear(const Span& s) const
    {
        for (int y = std::max(s.y0, 0); y <= std::min(s.y1, Height - 1); ++y)
            for (int x = std::max(s.x0, 0); x <= std::min(s.x1, Width - 1); ++x)
                if (Cells[static_cast<std::size_t>(x + y * Width)] != 0) return true;
        return false;
    }
    bool Inside(const Span& s) const { return s.x0 >= 0 && s.y0 >= 0 && s.x1 < Width && s.y1 < Height; }
};

TemplateCache& Templates()
{
    static TemplateCache cache;
    return cache;
}

// The component as a bullet not being destroyed, or null, without a dynamic_cast. Bullet is
// final, so a component is one exactly when its dynamic type is. The type's record is unique
// within one binary; if it is not (a component made in another shared object), this answers
// null and the caller's plain lookup still finds it.
Bullet* AsLiveBullet(engine::Component& c)
{
    return &typeid(c) == &typeid(Bullet) && !c.IsDestroying() ? static_cast<Bullet*>(&c) : nullptr;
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

int Bullet::LiveCount()
{
    ObjectPoolManager* pools = GameEntry::ObjectPool();
    const SpawnPool* bullets = pools != nullptr ? pools->GetSpawnPool("Bullet") : nullptr;
    return bullets != nullptr ? bullets->ActiveInstanceCount() : 0;
}

bool Bullet::HasRoomFor(int more)
{
    s_HoldingFire = LiveCount() + more > LiveBudget;
    return !s_HoldingFire;
}

Bullet* Bullet::Find(const engine::GameObject& object)
{
    // Bullet templates put the bullet after its sprite and collider, so the search starts from
    // the last component: an object holds one bullet, and every component passed over costs a
    // cache miss on its type. If the quick test cannot tell, the plain lookup below answers.
    const auto& components = object.Components();
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        if (Bullet* bullet = AsLiveBullet(*it->get())) return bullet;
    return object.GetComponent<Bullet>();
}

Bullet* Bullet::Find(const engine::Collider2D& collider)
{
    if (engine::Component* owner = collider.Owner())
        if (Bullet* bullet = AsLiveBullet(*owner)) return bullet;
    return Find(collider.GetGameObject());
}

void Bullet::OnInit()
{
    m_Trans = &GetTransform();
    m_Sprite = GetGameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    m_Collider = GetGameObject().GetComponent<engine::Collider2D>();
    // The areas a bullet crosses ask its collider for it on every step.
    if (m_Collider != nullptr) m_Collider->SetOwner(this);
}

void Bullet::OnDestroy()
{
    // Only a collider that stays on the object outlives the bullet: one going with it, or gone
    // before it, is not asked (GetComponent passes over both).
    engine::Collider2D* collider = GetGameObject().GetComponent<engine::Collider2D>();
    if (collider != nullptr && collider == m_Collider && collider->Owner() == this) collider->SetOwner(nullptr);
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
    m_WallCount = 0;
    m_LastSerialId = m_Data->SerialId;
    if (m_Data->Track != nullptr && !m_Data->Track->IsBound()) m_Data->Track->OnInit(*m_Data);
    m_HeadingOf = engine::BitCast<std::uint64_t>(m_Data->Speed);
    m_Heading = Extension::ToDegree(m_Data->Speed);
    m_Trans->SetRotation(m_Heading);
    m_Trans->SetLocalScale({m_Data->Scale.x, m_Data->Scale.y, 0.0f});
    if (engine::SpriteRenderer* sprite = m_Sprite.Get()) sprite->SetColor(m_Data->Color);
}

void Bullet::OnHide()
{
    m_WallCount = 0;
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
    m_Data->Steer(dt);
    if (m_WallCount > 0 && !KeepOffWalls()) return;
    // Turned to the heading of the speed, the object's facing is the speed's direction; taking
    // it from the speed spares the transform a matrix update per bullet and step.
    float length = m_Data->Speed.Length();
    engine::Vec2 facing = length > 0.00001f ? m_Data->Speed / length : engine::Vec2{};
    float travel = length * dt;
    const bool swept = travel > SweptStep;
    bool clear = false;
    if (swept) {
        travel = TravelBeforeWall(facing, travel, clear);
        if (m_Data == nullptr) return; // its last bounce was used up
    }
    const engine::Vec3 from = m_Trans->Position();
    engine::Vec3 to = from + engine::Vec3(facing * travel);
    if (!clear && (swept || m_WallCount > 0) && Buried(to.XY())) {
        // Sliding inside a wall row, or into a corner, it would end deeper in the walls than
        // half a tile: it turns back on the axis that carries it in and waits a step.
        engine::Vec2 normal = facing * -1.0f;
        if (!Buried({from.x, to.y}))
            normal = {facing.x > 0.0f ? -1.0f : 1.0f, 0.0f};
        else if (!Buried({to.x, from.y}))
            normal = {0.0f, facing.y > 0.0f ? -1.0f : 1.0f};
        if (!Bounce(facing, normal)) return;
        to = from;
    }
    m_Trans->SetPositionAndRotation(to, Heading());
}

bool Bullet::Buried(engine::Vec2 point) const
{
    // Deeper than half a tile inside walls of whole tiles: no cell free of walls lies within
    // one cell of the point. Beyond the grid a cell is what the border cell next to it is, so a
    // level open at its edge lets bullets fly off it.
    const WallCells* walls = WallCells::Current();
    if (walls == nullptr) return false;
    const int x0 = static_cast<int>(std::floor(point.x));
    const int y0 = static_cast<int>(std::floor(point.y));
    for (int y = y0; y <= y0 + 1; ++y)
        for (int x = x0; x <= x0 + 1; ++x)
            if (!walls->Wall(x, y)) return false;
    return true;
}

float Bullet::TravelBeforeWall(engine::Vec2& facing, float travel, bool& clear)
{
    // A wall is met only where a step ends; a bullet stepping further than a wall's half
    // thickness could end beyond its middle or past it. It stops just inside the first wall
    // face ahead instead, and its contact with that wall bounces it. Heading into the face of
    // a wall it touches already (its acceleration turned it back), it bounces off that face
    // first, as the contact would.
    if (m_Collider == nullptr) return travel;
    // The collider sits on this object: its placement comes from the matrix in hand, once
    // for the test below and the first cast, and again only after a bounce turns it.
    const engine::Affine2& world = m_Trans->WorldMatrix();
    const engine::Vec2 at{world.tx, world.ty};
    engine::Shape2D shape = m_Collider->ComputeShape(world);
    // Far from every wall tile a long step needs no sweep (a level's walls are its tiles).
    const engine::Aabb2D box = shape.Bounds();
    const float reach = std::max(box.maxX - box.minX, box.maxY - box.minY) * 0.5f + 0.1f;
    if (const WallCells* walls = WallCells::Current(); walls != nullptr) {
        const WallCells::Span span = WallCells::Around(at, at + facing * travel, reach);
        if (!walls->WallNear(span)) {
            // The cell nearest the step's end is among those free of walls, so the end lies
            // in no wall, unless it is off the grid, where cells copy the border.
            clear = walls->Inside(span);
            return travel;
        }
    }
    for (int turn = 0; turn < 4; ++turn) {
        const int count = m_Collider->Cast(shape, facing, travel, s_ContactFilter, s_Hits);
        bool turned = false;
        for (int i = 0; i < count && !turned; ++i) {
            const engine::RaycastHit2D& hit = s_Hits[static_cast<std::size_t>(i)];
            const engine::Collider2D* wall = hit.collider.Get();
            if (wall == nullptr) continue;
            // A cast that starts inside a wall names the face it would have come in through
            // along the facing, the far one for a bullet just bounced off the near one; the side
            // the bullet is on says which face it meets, as its contact does.
            const engine::Vec2 normal = hit.distance > 0.0f ? hit.normal : FaceNormal(wall->WorldShape(), at);
            const FaceChoice choice = SeamFace(*wall, normal, at);
            const bool away = engine::Vec2::Dot(facing, choice.Normal) >= 0.0f;
            // A wall ahead only stops the step: when both candidate faces agree on whether the
            // bullet heads into it, which of them it is needs no physics query.
            if (hit.distance > 0.0f && (!choice.Open || away == (engine::Vec2::Dot(facing, choice.Swapped) >= 0.0f))) {
                if (away) continue;
                return std::min(travel, hit.distance + WallOverlap);
            }
            const engine::Vec2 face = ResolveFace(choice, *wall);
            if (engine::Vec2::Dot(facing, face) >= 0.0f) continue;
            if (hit.distance > 0.0f) return std::min(travel, hit.distance + WallOverlap);
            if (!Bounce(facing, face)) return 0.0f;
            facing = GetSpeedDir();
            shape = m_Collider->ComputeShape(m_Trans->WorldMatrix());
            turned = true;
        }
        if (!turned) return travel;
    }
    return 0.0f; // boxed in: it waits for its contacts
}

float Bullet::Heading()
{
    // A bullet flying straight keeps its speed for many steps: its heading is taken once.
    const auto bits = engine::BitCast<std::uint64_t>(m_Data->Speed);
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
    if (layer == Constant::Layer::EnemyId)
        HitEnemy(object);
    else if (layer == Constant::Layer::WallId)
        HitWall(other);
}

void Bullet::HitEnemy(engine::GameObject& other)
{
    Enemy* enemy = other.GetComponent<Enemy>();
    if (enemy == nullptr || enemy->Hided()) return;
    float last = 0.0f;
    if (m_HitRecord != nullptr && m_HitRecord->TryGet(enemy->SerialId(), last) &&
        last + m_SameTargetInterval < m_Data->ActiveTimer)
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
    const engine::Vec2 at = Position().XY();
    const engine::Vec2 face = OuterFace(wall, FaceNormal(wall.WorldShape(), at), at);
    // Border walls are rows of tiles: a bullet reaching a seam touches two of them in one
    // step. Once it has bounced off the first it is already flying away from the second, and
    // that contact must neither bounce it back into the wall nor use up its last bounce.
    if (engine::Vec2::Dot(facing, face) > 0.0f) {
        TouchWall(wall.GetInstanceID(), face);
        return;
    }
    if (!m_Data->CanBounce()) {
        HideBullet(*this);
        return;
    }
    engine::Vec2 normal{};
    bool found = false;
    if (m_Collider != nullptr) {
        int count = m_Collider->Cast(facing, m_Data->Scale.x, s_ContactFilter, s_Hits);
        const engine::Collider2D* hit = count > 0 ? s_Hits[0].collider.Get() : nullptr;
        if (hit != nullptr) {
            normal = OuterFace(*hit, s_Hits[0].normal, at);
            found = true;
        }
    }
    // The cast can miss a wall the bullet already sits deep in; the side it is on still says
    // which way is out.
    if (!found) normal = face;
    // The cast may have met another wall first; this one is remembered by its own face.
    TouchWall(wall.GetInstanceID(), face);
    Bounce(facing, normal);
}

void Bullet::OnTriggerExit2D(engine::Collider2D& other)
{
    const std::int32_t id = other.GetInstanceID();
    for (int i = 0; i < m_WallCount; ++i)
        if (m_Walls[static_cast<std::size_t>(i)].wall == id) {
            m_Walls[static_cast<std::size_t>(i)] = m_Walls[static_cast<std::size_t>(m_WallCount - 1)];
            --m_WallCount;
            return;
        }
}

void Bullet::TouchWall(std::int32_t wall, engine::Vec2 normal)
{
    for (int i = 0; i < m_WallCount; ++i)
        if (m_Walls[static_cast<std::size_t>(i)].wall == wall) {
            m_Walls[static_cast<std::size_t>(i)].normal = normal;
            return;
        }
    if (m_WallCount < static_cast<int>(m_Walls.size())) m_Walls[static_cast<std::size_t>(m_WallCount++)] = {wall, normal};
}

bool Bullet::KeepOffWalls()
{
    // A track (or a modifier's push) can turn a bullet back into a wall it has bounced off but
    // not yet left, where no new contact begins: heading into the face it met, it meets it
    // again before it moves.
    for (int i = 0; i < m_WallCount; ++i) {
        const engine::Vec2 normal = m_Walls[static_cast<std::size_t>(i)].normal;
        const engine::Vec2 heading = m_Data->Speed.Normalized();
        if (engine::Vec2::Dot(heading, normal) >= 0.0f) continue;
        if (!Bounce(heading, normal)) return false;
    }
    return true;
}

bool Bullet::Bounce(engine::Vec2 facing, engine::Vec2 normal)
{
    if (!m_Data->CanBounce()) {
        HideBullet(*this);
        return false;
    }
    engine::Vec2 r = Reflect(facing, normal);
    m_Data->SetSpeedDir(r);
    m_Trans->SetRotation(Extension::ToDegree(r));
    if (m_Data->Track != nullptr) m_Data->Track->SetInitialDegree(Extension::ToDegree(m_Data->Speed));
    m_Data->BounceCounter += 1;
    return true;
}

engine::Vec2 Bullet::Reflect(engine::Vec2 facing, engine::Vec2 normal)
{
    engine::Vec2 r = facing - normal * (2.0f * engine::Vec2::Dot(facing, normal));
    float length = r.Length();
    return length > 0.00001f ? r / length : engine::Vec2{};
}

} // namespace Core
