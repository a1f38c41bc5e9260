/*
 * Groups the PrefabPools of one container, one per template, created on the first spawn of that
 * template. Spawn finds the PrefabPool and lets it reuse or create a clone; creation comes back
 * through Instantiate to the manager. This object also hosts the culling routines, so its teardown
 * has to end them before the pools go.
 */
#include "Manager/ObjectPool/SpawnPool.h"

#include "Manager/ObjectPool/ObjectPoolManager.h"
#include "Manager/ObjectPool/PrefabPool.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>

REFRACT_REGISTER_COMPONENT(SpawnPool)

void SpawnPool::OnDestroy() { Reset(); }

void SpawnPool::Reset()
{
    // Culling routines run inside a PrefabPool's member function, so they must stop before those
    // pools are emptied and released.
    StopAllRoutines();
    for (const auto& pool : m_AllPools) pool->SelfDestruct();
    m_AllPools.clear();
}

void SpawnPool::AddPrefabPool(const std::shared_ptr<PrefabPool>& prefabPool)
{
    if (std::find(m_AllPools.begin(), m_AllPools.end(), prefabPool) != m_AllPools.end()) {
        engine::Log::Info("PrefabPool already exist.");
        return;
    }
    prefabPool->spawnPool = engine::Handle<SpawnPool>(this);
    m_AllPools.push_back(prefabPool);
}

// Templates are matched by pointer, not by path or content. The returned reference survives growth
// of the vector, since the vector holds shared pointers.
PrefabPool& SpawnPool::GetPrefabPool(const std::shared_ptr<const engine::Template>& prefab)
{
    for (const auto& pool : m_AllPools)
        if (pool->prefab == prefab) return *pool;
    auto pool =
        std::make_shared<PrefabPool>(prefab, DefaultCullDespawned, DefaultCullAbove, DefaultCullDelay, DefaultCullMaxPerPass);
    AddPrefabPool(pool);
    return *pool;
}

engine::GameObject* SpawnPool::Spawn(const std::shared_ptr<const engine::Template>& prefab)
{
    if (!prefab) {
        engine::Log::Error("Spawn of " + GetGameObject().Name() + " needs a template.");
        return nullptr;
    }
    return GetPrefabPool(prefab).SpawnInstance();
}

// Refuses to clone without a manager, because an unrecorded clone could not be found by Unspawn
// later.
engine::GameObject* SpawnPool::Instantiate(PrefabPool& prefabPool)
{
    ObjectPoolManager* manager = m_Manager.Get();
    if (manager == nullptr) {
        engine::Log::Error("SpawnPool " + GetGameObject().Name() + " is not registered with an ObjectPoolManager.");
        return nullptr;
    }
    return manager->Instantiate(prefabPool);
}

void SpawnPool::Destroy(engine::GameObject& instance, PrefabPool& prefabPool)
{
    // Once the manager is gone there is no map entry to erase, so the clone is destroyed through
    // the scene directly.
    if (ObjectPoolManager* manager = m_Manager.Get())
        manager->Destroy(instance, prefabPool);
    else
        GetScene().Destroy(&instance);
}

// Idle clones are left out; only the in-use lists are summed.
int SpawnPool::ActiveInstanceCount() const
{
    int count = 0;
    for (const auto& pool : m_AllPools) count += static_cast<int>(pool->spawnedList.size());
    return count;
}

void SpawnPool::SetManager(ObjectPoolManager* manager) { m_Manager = engine::Handle<ObjectPoolManager>(manager); }
