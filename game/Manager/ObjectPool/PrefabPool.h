// The clones of one template inside a spawn pool: the clones in use (oldest spawn first) and
// the idle ones (earliest return first).
//
// Spawning reuses the idle clone returned longest ago, or clones the template when none is
// idle. Returning a clone deactivates it and, when the template has more than `cullAbove`
// clones, starts one culling routine on the spawn pool's object: every `cullDelay` seconds of
// game time (standing still while paused) it destroys up to `cullMaxPerPass` of the most
// recently returned idle clones, until the total is back to `cullAbove` or no idle clone is
// left. Clones in use are never culled, and neither are clones in steady use: when spawns
// reused idle clones during a wait, that pass destroys no more than the fewest idle clones
// left after any of those reuses, so a template whose clones come and go every step keeps
// them instead of cloning again after every pass.
//
// The lists hold handles, so a clone destroyed behind the pool's back reads as none; pooled
// clones must only be destroyed through the pool. Once a template has enough clones, spawning
// and returning allocate nothing.
#pragma once

#include "Manager/ReferencePool/RingQueue.h"

#include "Manager/ObjectPool/SpawnedList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/time/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Template;
}

class SpawnPool;

class PrefabPool {
public:
    PrefabPool(
        std::shared_ptr<const engine::Template> prefab, bool cullDespawned, int cullAbove, int cullDelay, int cullMaxPerPass);
    PrefabPool(const PrefabPool&) = delete;
    PrefabPool& operator=(const PrefabPool&) = delete;

    std::shared_ptr<const engine::Template> prefab;
    bool cullDespawned;
    int cullAbove;
    int cullDelay; // seconds of game time
    int cullMaxPerPass;
    engine::Handle<SpawnPool> spawnPool;
    bool cullingActive = false;
    SpawnedList spawnedList;
    RingQueue<engine::Handle<engine::GameObject>> despawnedList;

    int TotalCount() const { return static_cast<int>(spawnedList.size() + despawnedList.Count()); }

    // The oldest idle clone, activated; a new clone when none is idle; none when the idle clone
    // taken had been destroyed by someone else (logged) or the template cannot be cloned.
    engine::GameObject* SpawnInstance();
    engine::GameObject* SpawnNew();
    // Moves a clone in use to the idle list and deactivates it; the caller has placed it under
    // the container already. Always true.
    bool DespawnInstance(engine::GameObject& instance);
    engine::Routine CullDespawned();
    // Destroys every clone (idle ones first) and lets go of the template and the spawn pool.
    void SelfDestruct();
    // Makes `cullAbove` idle clones ahead of use.
    void PreloadPool();
    // Destroys one clone of this pool, in use or idle.
    void Destroy(engine::GameObject& instance);

    // A name and type label for log lines.
    std::string PrefabText() const;
    static std::string InstanceText(const engine::GameObject& instance);

private:
    engine::RoutineId m_CullRoutine;
    // The fewest idle clones left after a reuse since the current culling wait began; -1 while
    // no clone was reused in it.
    int m_IdleLow = -1;
};
