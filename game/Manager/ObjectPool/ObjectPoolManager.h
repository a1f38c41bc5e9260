// The object pools of the game: the spawn pools found under the manager's object (registered
// by their objects' names; the scene gives it "Bullet", "Enemy" and "UIItem"), and for every
// live clone the PrefabPool it belongs to.
//
// `SpawnBullet` / `SpawnEnemy` / `SpawnUIItem` return a clone of the template (an idle one
// when there is one, else a new one) under its container; the caller places it. `Unspawn`
// returns a clone: it goes back under its container at local (0, 0, 0) with no rotation,
// inactive. Unspawning none or a destroyed object does nothing; an object that did not come
// from the pools logs "Can't find PrefabPool." as an error. A clone must be unspawned at most
// once per spawn.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
class Template;
}

class PrefabPool;
class SpawnPool;

class ObjectPoolManager : public engine::Behaviour {
    REFRACT_COMPONENT("ObjectPoolManager")

public:
    void Awake() override;

    // Throw std::out_of_range when the scene lacks the named pool.
    engine::GameObject* SpawnBullet(const std::shared_ptr<const engine::Template>& prefab);
    engine::GameObject* SpawnEnemy(const std::shared_ptr<const engine::Template>& prefab);
    engine::GameObject* SpawnUIItem(const std::shared_ptr<const engine::Template>& prefab);

    SpawnPool* GetSpawnPool(std::string_view name) const;

    void Unspawn(engine::GameObject* instance);
    // Returns every active clone that is a direct child of a container; clones moved under
    // other parents are their owners' to return.
    void UnspawnAll();

    engine::GameObject* Instantiate(PrefabPool& prefabPool);
    void Destroy(engine::GameObject& instance, PrefabPool& prefabPool);

private:
    engine::GameObject* SpawnFrom(std::string_view poolName, const std::shared_ptr<const engine::Template>& prefab);
    void Register(SpawnPool& pool);

    // Registration order, which UnspawnAll follows.
    std::vector<std::pair<std::string, engine::Handle<SpawnPool>>> m_Pools;
    // Owned by their spawn pools, which outlive their clones.
    std::unordered_map<std::int32_t, PrefabPool*> m_InstanceMap;
};
