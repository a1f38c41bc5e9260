// Components live on a GameObject, which owns them. A `Behaviour` is a component with an
// enabled flag and the lifecycle callbacks the scene drives:
//
//   Awake        once, when the component is made (instantiated or added) on an object that is
//                active in the hierarchy, else when the object first becomes active
//   OnEnable     every time it becomes active-and-enabled (after Awake the first time)
//   Start        once, before its first Update or FixedUpdate
//   FixedUpdate  every fixed step of game time
//   Update       every frame
//   LateUpdate   every frame after routines
//   OnDisable    when it stops being active-and-enabled (also before OnDestroy)
//   OnDestroy    when the object or component is destroyed, at the end of the frame
//
// Trigger and pointer notifications are delivered by the physics and UI modules.
// Calls run in creation order of the components, so the frame is deterministic.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider2D;
struct PointerEventData;
class Time;

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *m_GameObject; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    Time& GetTime() const;

    // The registered class name ("Core.Launcher"); empty for unregistered classes.
    virtual std::string_view ClassName() const { return {}; }
    virtual void Reflect(FieldVisitor&) {}

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return m_ActiveAndEnabled; }
    bool IsBehaviour() const { return m_IsBehaviour; }
    bool IsDestroying() const { return m_Destroying; }

    template <class T>
    T* GetComponent() const;

    // Callbacks the scene and the physics may skip for a component whose class leaves them as
    // they are here: a crowd of bullets with nothing to do in Update then costs nothing there.
    enum Phase : std::uint8_t {
        PhaseFixedUpdate = 1,
        PhaseUpdate = 2,
        PhaseLateUpdate = 4,
        PhaseTriggerEnter = 8,
        PhaseTriggerStay = 16,
        PhaseTriggerExit = 32,
    };
    // Whether the component's class leaves that callback empty. AddComponent<T> and the class
    // registry note it (NoteIdlePhases), and a base class whose empty callbacks are final may
    // note its own (NoteIdle); a component attached any other way skips nothing else.
    bool Skips(Phase phase) const { return (m_Idle & phase) != 0; }
    template <class T>
    void NoteIdlePhases()
    {
        using Plain = void (Component::*)();
        using Trigger = void (Component::*)(Collider2D&);
        const auto idle = [](bool empty, Phase phase) { return empty ? static_cast<unsigned>(phase) : 0u; };
        m_Idle |= static_cast<std::uint8_t>(idle(std::is_same_v<decltype(&T::FixedUpdate), Plain>, PhaseFixedUpdate) |
            idle(std::is_same_v<decltype(&T::Update), Plain>, PhaseUpdate) |
            idle(std::is_same_v<decltype(&T::LateUpdate), Plain>, PhaseLateUpdate) |
            idle(std::is_same_v<decltype(&T::OnTriggerEnter2D), Trigger>, PhaseTriggerEnter) |
            idle(std::is_same_v<decltype(&T::OnTriggerStay2D), Trigger>, PhaseTriggerStay) |
            idle(std::is_same_v<decltype(&T::OnTriggerExit2D), Trigger>, PhaseTriggerExit));
    }

protected:
    Component() = default;
    explicit Component(bool isBehaviour) : m_IsBehaviour(isBehaviour) {}
    // For a class that makes those callbacks final and empty, so no subclass can fill them.
    void NoteIdle(unsigned phases) { m_Idle = static_cast<std::uint8_t>(m_Idle | phases); }

public:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}

    virtual void OnPointerEnter(PointerEventData&) {}
    virtual void OnPointerExit(PointerEventData&) {}
    // The pointer moved while over the object (a hovering mouse, or a touch held down).
    virtual void OnPointerMove(PointerEventData&) {}
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    virtual void OnScroll(PointerEventData&) {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* m_GameObject = nullptr;
    std::uint8_t m_Idle = 0; // Phase bits of the callbacks the class leaves empty
    bool m_IsBehaviour = false;
    bool m_Enabled = true;
    bool m_ActiveAndEnabled = false;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_Destroying = false;
};

class Behaviour : public Component {
protected:
    Behaviour() : Component(true) {}

public:
    // Timed routines hosted by this behaviour (see engine/time/Routine.h).
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
};

} // namespace engine
