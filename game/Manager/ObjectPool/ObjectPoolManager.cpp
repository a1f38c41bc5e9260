/*
 * Routes spawns to a named SpawnPool and returns to the PrefabPool that made the clone. Awake
 * registers the spawn pools and links them back to this manager, because they call its Instantiate
 * and Destroy when they need or drop a clone. Those two methods keep the instance map in step with
 * the scene, and Unspawn relies on that map to find a clone's owner.
 */
#include "Manager/ObjectPool/ObjectPoolManager.h"

#include "Manager/ObjectPool/PrefabPool.h"
#include "Manager/ObjectPool/SpawnPool.h"

#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "engine/scene/Scene.h"

#include <stdexcept>

REFRACT_REGISTER_COMPONENT(ObjectPoolManager)

void ObjectPoolManager::Awake()
{
    std::vector<SpawnPool*> found;
    GetGameObject().GetComponentsInChildren<SpawnPool>(found);
    for (SpawnPool* pool : found) Register(*pool);
}

// The first pool of a name wins. A rejected duplicate gets no manager link, so it cannot create
// clones.
void ObjectPoolManager::Register(SpawnPool& pool)
{
    const std::string& name = pool.GetGameObject().Name();
    for (const auto& entry : m_Pools) {
        if (entry.first == name) {
            engine::Log::Error("SpawnPool " + name + " already exist; the second one is not registered.");
            return;
        }
    }
    m_Pools.emplace_back(name, engine::Handle<SpawnPool>(&pool));
    pool.SetManager(this);
}

// Returns null for an unknown name and also for a registered pool that has since been destroyed.
SpawnPool* ObjectPoolManager::GetSpawnPool(std::string_view name) const
{
    for (const auto& [poolName, pool] : m_Pools)
        if (poolName == name) return pool.Get();
    return nullptr;
}

// A missing pool throws, but a spawn that fails inside the pool returns null, so callers must
// still check the result.
engine::GameObject* ObjectPoolManager::SpawnFrom(std::string_view poolName, const std::shared_ptr<const engine::Template>& prefab)
{
    SpawnPool* pool = GetSpawnPool(poolName);
    if (pool == nullptr) throw std::out_of_range("SpawnPool " + std::string(poolName) + " is not exist.");
    return pool->Spawn(prefab);
}

engine::GameObject* ObjectPoolManager::SpawnBullet(const std::shared_ptr<const engine::Template>& prefab)
{
    return SpawnFrom("Bullet", prefab);
}

engine::GameObject* ObjectPoolManager::SpawnEnemy(const std::shared_ptr<const engine::Template>& prefab)
{
    return SpawnFrom("Enemy", prefab);
}

engine::GameObject* ObjectPoolManager::SpawnUIItem(const std::shared_ptr<const engine::Template>& prefab)
{
    return SpawnFrom("UIItem", prefab);
}

void ObjectPoolManager::Unspawn(engine::GameObject* instance)
{
    if (instance == nullptr || instance->IsDestroying()) return;
    // Idle clones keep their map entry, so this lookup cannot tell a second return from the first;
    // hence the rule of one Unspawn per spawn.
    auto found = m_InstanceMap.find(instance->GetInstanceID());
    if (found == m_InstanceMap.end()) {
        engine::Log::Error("Can't find PrefabPool.");
        return;
    }
    PrefabPool& prefabPool = *found->second;
    SpawnPool* pool = prefabPool.spawnPool.Get();
    if (pool == nullptr || pool->IsDestroying()) return;
    engine::Transform& t = instance->GetTransform();
    // The clone is placed while still in use; DespawnInstance comes last because it expects the
    // clone under its container already.
    t.SetParent(&pool->GetTransform(), false);
    t.SetLocalPosition({0.0f, 0.0f, 0.0f});
    t.SetLocalRotation(0.0f);
    prefabPool.DespawnInstance(*instance);
}

void ObjectPoolManager::UnspawnAll()
{
    std::vector<engine::Handle<engine::GameObject>> children;
    for (const auto& entry : m_Pools) {
        SpawnPool* pool = entry.second.Get();
        if (pool == nullptr) continue;
        // Copied first: returning a clone may run callbacks that change the children.
        children.clear();
        for (engine::Transform* child : pool->GetTransform().Children()) children.emplace_back(&child->GetGameObject());
        for (const auto& handle : children) {
            engine::GameObject* child = handle.Get();
            // Checked again for each clone, since a callback from an earlier return may have
            // destroyed, returned or moved this one.
            if (child != nullptr && child->ActiveInHierarchy() && child->GetTransform().Parent() == &pool->GetTransform())
                Unspawn(child);
        }
    }
}

// Creates the clone and records its owner only; the calling PrefabPool puts it on its in-use or
// idle list.
engine::GameObject* ObjectPoolManager::Instantiate(PrefabPool& prefabPool)
{
    SpawnPool* pool = prefabPool.spawnPool.Get();
    if (pool == nullptr || !prefabPool.prefab) return nullptr;
    engine::GameObject* instance = GetScene().Instantiate(*prefabPool.prefab, &pool->GetTransform());
    if (instance == nullptr) {
        engine::Log::Error("Template " + prefabPool.PrefabText() + " could not be cloned.");
        return nullptr;
    }
    m_InstanceMap[instance->GetInstanceID()] = &prefabPool;
    return instance;
}

void ObjectPoolManager::Destroy(engine::GameObject& instance, PrefabPool&)
{
    // Only the map entry goes here; the PrefabPool's lists are the caller's to update.
    m_InstanceMap.erase(instance.GetInstanceID());
    GetScene().Destroy(&instance);
}
