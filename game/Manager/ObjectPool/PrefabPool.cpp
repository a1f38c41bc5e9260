/*
 * Keeps a template's clones on two lists, in use and idle, and moves them between the two on spawn
 * and return. Creation and destruction go through the SpawnPool, so the manager's instance map
 * stays current. A return that leaves too many clones starts a culling routine, which shares
 * `m_IdleLow` with SpawnInstance to learn how many idle clones went unneeded.
 */
#include "Manager/ObjectPool/PrefabPool.h"

#include "Manager/ObjectPool/SpawnPool.h"

#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <utility>

namespace {
// A handle can still yield an object whose destruction has begun; such an object counts as gone.
bool Exists(const engine::GameObject* object) { return object != nullptr && !object->IsDestroying(); }
} // namespace

PrefabPool::PrefabPool(
    std::shared_ptr<const engine::Template> prefab_, bool cullDespawned_, int cullAbove_, int cullDelay_, int cullMaxPerPass_)
    : prefab(std::move(prefab_)), cullDespawned(cullDespawned_), cullAbove(cullAbove_), cullDelay(cullDelay_),
      cullMaxPerPass(cullMaxPerPass_)
{}

engine::GameObject* PrefabPool::SpawnInstance()
{
    if (despawnedList.Empty()) return SpawnNew();
    engine::Handle<engine::GameObject> handle = despawnedList.Pop();
    const int idle = static_cast<int>(despawnedList.Count());
    // Tracks the low-water mark for the culling pass: with 5 idle, three spawns leave 4, 3 and 2,
    // and a later return does not raise the mark above 2.
    if (m_IdleLow < 0 || idle < m_IdleLow) m_IdleLow = idle;
    engine::GameObject* instance = handle.Get();
    // The dead handle has already left the idle list, so it no longer counts towards the total.
    // The next idle clone is not tried; the caller gets null.
    if (!Exists(instance)) {
        engine::Log::Info("池内拿出来的对象是null， 被私自Destroy了, Prefab==" + PrefabText());
        return nullptr;
    }
    spawnedList.push_back(handle);
    instance->SetActive(true);
    return instance;
}

engine::GameObject* PrefabPool::SpawnNew()
{
    SpawnPool* pool = spawnPool.Get();
    if (pool == nullptr) return nullptr;
    engine::GameObject* instance = pool->Instantiate(*this);
    if (instance == nullptr) return nullptr;
    spawnedList.emplace_back(instance);
    return instance;
}

bool PrefabPool::DespawnInstance(engine::GameObject& instance)
{
    const engine::Handle<engine::GameObject> handle(&instance);
    // The clone changes lists before it is deactivated, so code run by the deactivation finds it
    // idle.
    spawnedList.Remove(instance);
    despawnedList.Push(handle);
    instance.SetActive(false);

    // A routine ended from outside (its host deactivated) must not block culling for good.
    if (cullingActive && TotalCount() > cullAbove)
        if (SpawnPool* pool = spawnPool.Get(); pool == nullptr || !pool->GetScene().Routines().IsRunning(m_CullRoutine))
            cullingActive = false;
    // The comparison is strict: with `cullAbove` at 10, a return starts culling only from 11
    // clones on.
    if (!cullingActive && cullDespawned && TotalCount() > cullAbove) {
        if (SpawnPool* pool = spawnPool.Get()) {
            cullingActive = true;
            m_CullRoutine = pool->StartRoutine(CullDespawned());
        }
    }
    return true;
}

// With `cullAbove` 10, `cullMaxPerPass` 5 and 18 clones, 8 of them idle and none reused, the first
// pass destroys 5 and the second 3. While every clone is in use a pass destroys nothing and the
// loop waits again.
engine::Routine PrefabPool::CullDespawned()
{
    while (TotalCount() > cullAbove) {
        // Reset for each wait, so a pass is judged only by the reuses during its own wait.
        m_IdleLow = -1;
        co_await engine::WaitForSeconds{static_cast<float>(cullDelay)};
        // Clones that reuse reached during the wait are in steady use: destroying them would only
        // make the next spawns clone the template again. A pass takes at most the idle clones
        // that no reuse reached, all of them when nothing was reused (after a burst).
        const int spare = m_IdleLow < 0 ? static_cast<int>(despawnedList.Count()) : m_IdleLow;
        for (int i = 0; i < std::min(cullMaxPerPass, spare); ++i) {
            if (TotalCount() <= cullAbove || despawnedList.Empty()) break;
            // Taken from the back because spawns draw from the front. A dead handle is dropped
            // too, which also lowers the total.
            engine::GameObject* instance = despawnedList.PopBack().Get();
            SpawnPool* pool = spawnPool.Get();
            if (instance != nullptr && pool != nullptr) pool->Destroy(*instance, *this);
        }
    }
    cullingActive = false;
    co_await engine::NextFrame{};
}

void PrefabPool::SelfDestruct()
{
    // Both lists are emptied into this copy first, so nothing run by a destruction can disturb the
    // iteration. The spawn pool is released last because the destructions go through it.
    std::vector<engine::Handle<engine::GameObject>> all;
    all.reserve(static_cast<std::size_t>(TotalCount()));
    while (!despawnedList.Empty()) all.push_back(despawnedList.Pop());
    for (const auto& inUse : spawnedList) all.push_back(inUse);
    spawnedList.clear();
    if (SpawnPool* pool = spawnPool.Get())
        for (const auto& handle : all)
            if (engine::GameObject* instance = handle.Get()) pool->Destroy(*instance, *this);
    prefab.reset();
    spawnPool.Reset();
}

void PrefabPool::PreloadPool()
{
    SpawnPool* pool = spawnPool.Get();
    if (pool == nullptr) return;
    // Adds `cullAbove` clones whatever the pool already holds, and stops at the first failed
    // clone.
    for (int i = 0; i < cullAbove; ++i) {
        engine::GameObject* instance = pool->Instantiate(*this);
        if (instance == nullptr) return;
        instance->SetActive(false);
        despawnedList.Push(engine::Handle<engine::GameObject>(instance));
    }
}

void PrefabPool::Destroy(engine::GameObject& instance)
{
    const engine::Handle<engine::GameObject> handle(&instance);
    if (spawnedList.Remove(instance)) {
        engine::Log::Info("该对象不在池内, inst==" + InstanceText(instance));
    } else {
        // An idle clone leaves the idle list too, so no later spawn draws a destroyed clone.
        for (std::size_t n = despawnedList.Count(); n > 0; --n) {
            // One full turn of the queue drops the match and keeps the order: removing B from A,
            // B, C gives B C A, then C A, then A C.
            engine::Handle<engine::GameObject> idle = despawnedList.Pop();
            if (!(idle == handle)) despawnedList.Push(idle);
        }
    }
    if (SpawnPool* pool = spawnPool.Get()) pool->Destroy(instance, *this);
}

std::string PrefabPool::PrefabText() const { return (prefab ? prefab->Path() : std::string("null")) + " (Template)"; }

std::string PrefabPool::InstanceText(const engine::GameObject& instance) { return instance.Name() + " (GameObject)"; }
