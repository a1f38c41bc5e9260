/*
 * Folds the running game, area by area, into separate 64-bit values, which StateHash::Of stores in
 * Parts. Enemies and bullets come from their spawn pools through InUse, sorted by serial id so
 * that the order in which the pools hold them does not reach the hash; buildings are walked tile
 * by tile. The order of the calls on a Hash64 is part of the result, so adding, dropping or moving
 * a field changes the values, and hashes stored before such a change no longer compare.
 */
#include "Play/StateHash.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "Core/Building/Building.h"
#include "Core/Building/Launcher.h"
#include "Core/Bullet.h"
#include "Core/Enemy.h"
#include "Core/GameLogic.h"
#include "Core/Track.h"
#include "GameEntry.h"
#include "Manager/ObjectPool/ObjectPoolManager.h"
#include "Manager/ObjectPool/PrefabPool.h"
#include "Manager/ObjectPool/SpawnPool.h"
#include "engine/core/Hash64.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

using engine::Hash64;

void Add(Hash64& h, engine::Vec2 v) { h.Float(v.x).Float(v.y); }
void Add(Hash64& h, engine::Vec3 v) { h.Float(v.x).Float(v.y).Float(v.z); }

// The clones in use of one spawn pool that carry T, ordered by serial id. Sorted with their ids
// beside them, so the sort reads one array rather than ten thousand scattered objects. The
// list is kept for the next hash, whose steps then allocate nothing once it has grown to the
// crowd.
template <class T>
const std::vector<std::pair<std::int32_t, const T*>>& InUse(const char* poolName)
{
    // There is one list per T and the caller gets a reference to it: the next call for the same T
    // overwrites it, and its raw pointers hold only while the objects live. Use it up before the
    // game moves on.
    static std::vector<std::pair<std::int32_t, const T*>> found;
    found.clear();
    ObjectPoolManager* pools = GameEntry::ObjectPool();
    SpawnPool* pool = pools != nullptr ? pools->GetSpawnPool(poolName) : nullptr;
    // Without a pool the list is empty, so the part hashes as if nothing were in use.
    if (pool == nullptr) return found;
    for (const auto& prefabPool : pool->PrefabPools())
        for (const auto& handle : prefabPool->spawnedList)
            if (const engine::GameObject* object = handle.Get())
                if (const T* item = object->GetComponent<T>(); item != nullptr && !item->Hided())
                    found.emplace_back(item->SerialId(), item);
    // Compares ids alone, since addresses differ between runs. std::sort does not keep the order
    // of equal ids, so the result is fixed only while the ids are distinct.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return found;
}

std::uint64_t ControllerHash()
{
    Hash64 h;
    const GameState& state = GameLogic::State();
    h.Bool(GameLogic::IsInGame()).I64(GameLogic::Hp()).I64(GameLogic::Mana());
    h.Bool(state.GameOver).I64(state.Wave).I64(state.KilledEnemy).Float(state.UsedTime);
    return h.Value();
}

std::uint64_t SpawnerHash()
{
    Hash64 h;
    const Core::WaveSpawner* spawner = GameLogic::WaveSpawner();
    if (spawner == nullptr) return h.Value();
    h.I64(spawner->TileX).I64(spawner->TileY).Float(spawner->WaveInterval).Float(spawner->SpawnInterval);
    h.I64(spawner->Wave).Bool(spawner->Spawning).I64(spawner->Counter()).I64(spawner->Amount()).I64(spawner->AddAmount());
    h.Float(spawner->RunTime()).Float(spawner->NextSpawnTime());
    return h.Value();
}

std::uint64_t EnemiesHash(std::int32_t base)
{
    Hash64 h;
    for (const auto& [serial, enemy] : InUse<Core::Enemy>("Enemy")) {
        const Core::EnemyData& d = *enemy->Data();
        const engine::Transform& t = enemy->GetGameObject().GetTransform();
        // With a base of 500, serial 503 goes in as 3, the same as serial 3 in a run whose base is
        // 0.
        h.I64(serial - base);
        Add(h, t.Position());
        h.Float(t.Rotation());
        Add(h, enemy->PathDirection());
        Add(h, enemy->LastFindPathTarget());
        h.I64(d.MaxHp).I64(d.Hp).Float(d.Speed).Float(d.RotateSpeed).I64(d.Mana);
        Add(h, d.Scale);
    }
    return h.Value();
}

std::uint64_t BulletsHash(std::int32_t base)
{
    Hash64 h;
    for (const auto& [serial, bullet] : InUse<Core::Bullet>("Bullet")) {
        const Core::BulletData& d = *bullet->GetBulletData();
        const engine::Transform& t = bullet->GetGameObject().GetTransform();
        h.I64(serial - base).I64(d.BulletId);
        Add(h, t.Position());
        h.Float(t.Rotation());
        Add(h, d.Speed);
        Add(h, d.Acceleration);
        h.I64(d.Damage).Float(d.ActiveTime).Float(d.ActiveTimer);
        Add(h, d.Scale);
        h.I64(d.Bounce).I64(d.BounceCounter).I64(d.Piercing).I64(d.PiercingCounter);
        h.Float(d.Color.r).Float(d.Color.g).Float(d.Color.b).Float(d.Color.a);
        // The type tag goes in before the direction, so two kinds of track heading the same way
        // still differ.
        if (d.Track != nullptr) {
            h.Bytes(d.Track->TypeTag());
            Add(h, d.Track->Direction());
        }
    }
    return h.Value();
}

std::uint64_t BuildingsHash()
{
    Hash64 h;
    const Core::Tilemap* tilemap = GameLogic::Tilemap();
    if (tilemap == nullptr) return h.Value();
    // Tiles go in without coordinates. The size in front tells a 4 by 6 map from a 6 by 4 one with
    // the same tile sequence.
    h.I64(tilemap->Width()).I64(tilemap->Height());
    for (std::int32_t y = 0; y < tilemap->Height(); ++y)
        for (std::int32_t x = 0; x < tilemap->Width(); ++x) {
            const Core::Tile* tile = tilemap->Tile(x, y);
            if (tile == nullptr) continue;
            h.I64(static_cast<std::int64_t>(tile->ConentType()));
            const Core::Building* building = GameLogic::BuildingAt(*tile);
            if (building == nullptr) {
                // Keeps an empty tile apart from a building without data, which goes in as 0.
                h.I64(-1);
                continue;
            }
            h.I64(building->BuildingData != nullptr ? building->BuildingData->Id : 0);
            h.I64(static_cast<std::int64_t>(building->Direction)).Bool(building->Destroyable);
            if (const auto* launcher = dynamic_cast<const Core::Launcher*>(building)) h.Float(launcher->Timer());
        }
    return h.Value();
}

} // namespace

// Take this before the run spawns anything: an object spawned earlier would get a negative number
// in the hash.
StateHash::RunBase StateHash::RunBase::Now() { return {Core::Enemy::NextSerialId(), Core::Bullet::NextSerialId()}; }

std::uint64_t StateHash::Total() const
{
    Hash64 h;
    for (const std::uint64_t part : Parts) h.U64(part);
    return h.Value();
}

const char* StateHash::PartName(int part)
{
    // The names follow the order of Part. A list that is too long does not compile, but one that
    // is too short leaves null pointers at its end.
    static constexpr const char* Names[PartCount] = {"controller", "spawner", "enemies", "bullets", "buildings", "random"};
    return part >= 0 && part < PartCount ? Names[part] : "?";
}

std::string StateHash::Differences(const StateHash& other) const
{
    std::string text;
    for (int i = 0; i < PartCount; ++i) {
        // Equal parts are passed over, so equal states give an empty text.
        if (Parts[static_cast<std::size_t>(i)] == other.Parts[static_cast<std::size_t>(i)]) continue;
        if (!text.empty()) text += ", ";
        text += PartName(i);
    }
    return text;
}

StateHash StateHash::Of(const RunBase& base)
{
    StateHash s;
    s.Parts[Controller] = ControllerHash();
    s.Parts[Spawner] = SpawnerHash();
    s.Parts[Enemies] = EnemiesHash(base.Enemy);
    s.Parts[Bullets] = BulletsHash(base.Bullet);
    s.Parts[Buildings] = BuildingsHash();
    const engine::Random& random = engine::Random::Shared();
    // Reads the source's state instead of drawing a number, because a draw would advance it and
    // change the run being measured.
    s.Parts[Random] = Hash64().U64(random.State(0)).U64(random.State(1)).Value();
    return s;
}
