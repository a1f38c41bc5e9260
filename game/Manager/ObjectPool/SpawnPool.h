// A container of pooled clones: its object is the parent of the idle clones and hosts their
// culling routines. It keeps one PrefabPool per template, made on the first spawn of that
// template with culling above 30 clones, one pass of at most 30 every 60 seconds.
//
// Clones are made and destroyed through the ObjectPoolManager that registered this pool, so
// the manager always knows which PrefabPool a clone belongs to. Destroying the pool's object
// stops its routines and destroys all its clones, in use or idle.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Template;
}

class ObjectPoolManager;
class PrefabPool;

class SpawnPool : public engine::Behaviour {
    REFRACT_COMPONENT("SpawnPool")

public:
    static constexpr bool DefaultCullDespawned = true;
    static constexpr int DefaultCullAbove = 30;
    static constexpr int DefaultCullDelay = 60;
    static constexpr int DefaultCullMaxPerPass = 30;

    // Set in the scene; pools are registered under their object's name instead.
    std::string Name;

    void Reflect(engine::FieldVisitor& v) override { v.Field("Name", Name); }
    void OnDestroy() override;
    // Destroys every clone, idle or in use, and forgets the templates, so what spawns next
    // starts from an empty pool whatever ran before.
    void Reset();

    void AddPrefabPool(const std::shared_ptr<PrefabPool>& prefabPool);
    PrefabPool& GetPrefabPool(const std::shared_ptr<const engine::Template>& prefab);
    engine::GameObject* Spawn(const std::shared_ptr<const engine::Template>& prefab);

    engine::GameObject* Instantiate(PrefabPool& prefabPool);
    void Destroy(engine::GameObject& instance, PrefabPool& prefabPool);

    // Clones in use over all templates.
    int ActiveInstanceCount() const;

    const std::vector<std::shared_ptr<PrefabPool>>& PrefabPools() const { return m_AllPools; }
    void SetManager(ObjectPoolManager* manager);

private:
    std::vector<std::shared_ptr<PrefabPool>> m_AllPools;
    engine::Handle<ObjectPoolManager> m_Manager;
};
