// The scene: owns every GameObject, the clock, the routine scheduler and the systems, and
// runs the frame:
//
//   1. systems' BeginFrame (input)
//   2. fixed steps, as many as the frame's game time holds: Start of new behaviours, every
//      FixedUpdate, then systems' FixedStep (physics and its trigger notifications)
//   3. Start of new behaviours, every Update
//   4. timed routines
//   5. every LateUpdate, systems' LateFrame, systems' Draw
//   6. end-of-frame routines
//   7. deferred destruction: destroyed objects and components are freed, handles read none
//   8. systems' EndFrame
//
// A step frame (StepFrame) runs the same phases around exactly one fixed step, or none, with
// that step's game time whatever the time scale; a run made only of step frames does the same
// work at every speed and frame rate. A step frame may leave the picture out: systems' Draw
// and EndFrame do not run, and systems that start a picture in BeginFrame ask Drawing().
//
// Behaviours are called in creation order. Objects made during a phase join the next phase
// that comes round; structural changes never invalidate the iteration in progress.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/KnownCasts.h"
#include "engine/core/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneSystem.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace engine {

class Template;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Clones a template under parent (or as a root) at a world position and rotation, runs the
    // creation steps and returns the new root; null when the template has no root.
    GameObject* Instantiate(const Template& templ, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& templ, Transform* parent, Vec3 position, float rotation);
    // Deferred to the end of the frame; children go too.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Frees everything destroyed so far (the end-of-frame step; tests may call it).
    void FlushDestroyed();

    // The first object active in the hierarchy carrying a T.
    template <class T>
    T* FindObjectOfType() const
    {
        for (const auto& object : m_Objects)
            if (object->ActiveInHierarchy() && !object->IsDestroying())
                if (T* t = object->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const
    {
        for (const auto& object : m_Objects)
            if (object->ActiveInHierarchy() && !object->IsDestroying()) object->GetComponents<T>(out);
    }
    // A root object by name, or a descendant by "Root/Child/...".
    GameObject* Find(std::string_view path) const;
    std::vector<GameObject*> Roots() const;
    std::size_t ObjectCount() const { return m_Objects.size(); }

    Time& GetTime() { return m_Time; }
    const Time& GetTime() const { return m_Time; }
    RoutineScheduler& Routines() { return m_Routines; }

    template <class T, class... Args>
    T& AddSystem(Args&&... args)
    {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        m_Systems.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* GetSystem() const
    {
        for (const auto& s : m_Systems)
            if (T* t = KnownCasts::To<T>(s.get())) return t;
        return nullptr;
    }

    // One frame of the given real length (seconds).
    void Frame(float unscaledDelta);
    // One frame of the given real length holding one fixed step (`step`) or none.
    void StepFrame(float unscaledDelta, bool step, bool draw);
    // Whether the frame in progress (or the next one) makes a picture.
    bool Drawing() const { return m_Drawing; }

private:
    void RunFrame(int fixedSteps);

    friend class GameObject;
    friend class Component;
    friend class TemplateBuilderAccess;

    // An object whose callbacks wait until the template builder has finished the clone.
    GameObject* CreateBuildingObject(std::string name);

    void Register(Component& component);
    void RunStarts();
    void RunPhase(std::size_t phase, const char* name, void (Component::*call)());
    void MarkDestroyed(GameObject& object);
    void CallDestroy(GameObject& object);

    Time m_Time;
    RoutineScheduler m_Routines{m_Time};
    std::vector<std::unique_ptr<GameObject>> m_Objects;
    // The behaviours whose class does something in FixedUpdate, Update and LateUpdate, each
    // list in creation order; pruned when destroyed.
    static constexpr std::size_t PhaseCount = 3;
    static constexpr Component::Phase s_Phases[PhaseCount] = {
        Component::PhaseFixedUpdate, Component::PhaseUpdate, Component::PhaseLateUpdate};
    std::array<std::vector<Component*>, PhaseCount> m_Behaviours;
    std::vector<Component*> m_PendingStart;
    std::vector<GameObject*> m_DestroyQueue;
    std::vector<Component*> m_ComponentDestroyQueue;
    std::vector<std::unique_ptr<SceneSystem>> m_Systems;
    bool m_HasDestroyed = false;
    bool m_TearingDown = false;
    bool m_Drawing = true;
};

} // namespace engine
