// A scene object: name, own active flag, layer, a Transform, and the components it owns.
//
// Activation: `ActiveInHierarchy` is true when the object and all its ancestors are active.
// Changing it (SetActive, re-parenting) runs Awake / OnEnable / OnDisable on the affected
// components of the subtree, parents before children, in component order.
// Destruction is deferred: `Scene::Destroy` marks the subtree and the scene frees it at the
// end of the frame; until then the object still answers, afterwards every handle reads none.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/KnownCasts.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    int Layer() const { return m_Layer; }
    void SetLayer(int layer)
    {
        m_Layer = layer;
        m_Transform.NotifyWatcher();
    }

    Transform& GetTransform() { return m_Transform; }
    const Transform& GetTransform() const { return m_Transform; }
    Scene& GetScene() const { return *m_Scene; }

    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);
    bool IsDestroying() const { return m_Destroying; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        component->template NoteIdlePhases<T>();
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // Adds a component by its registered class name ("Core.Launcher"); null when unknown.
    Component* AddComponent(std::string_view className);
    Component* AttachComponent(std::unique_ptr<Component> component)
    {
        Component* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const
    {
        for (const auto& c : m_Components)
            if (!c->m_Destroying)
                if (T* t = KnownCasts::To<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const
    {
        for (const auto& c : m_Components)
            if (!c->m_Destroying)
                if (T* t = KnownCasts::To<T>(c.get())) out.push_back(t);
    }
    // First component of type T on this object or its descendants (depth first).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !m_ActiveInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : m_Transform.Children())
            if (T* t = child->GetGameObject().template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !m_ActiveInHierarchy) return;
        GetComponents<T>(out);
        for (Transform* child : m_Transform.Children())
            child->GetGameObject().template GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }
    // Whether some component's class does something in the callback of `phase` (see
    // Component::Skips): the physics passes over objects that cannot take a notification
    // without reading their components.
    bool MayTake(Component::Phase phase) const { return (m_Takes & phase) != 0; }

    // Path from the root, names joined by '/'.
    std::string Path() const;

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class TemplateBuilderAccess;

    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    // Recomputes ActiveInHierarchy down the subtree and runs the component callbacks.
    void RefreshActivation(bool parentActive);
    bool MarkActivation(bool parentActive);
    void RunActivationCallbacks();
    void RefreshComponent(Component& c);
    void RecountPhases();

    Scene* m_Scene;
    std::string m_Name;
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    bool m_Destroying = false;
    bool m_ActivationPending = false;
    // Set while the template loader builds a tree: no callbacks run until it is complete.
    bool m_Building = false;
    std::uint8_t m_Takes = 0; // Phase bits some component does not skip
    Transform m_Transform;
    std::vector<std::unique_ptr<Component>> m_Components;
};

template <class T>
T* Component::GetComponent() const
{
    return m_GameObject->GetComponent<T>();
}

} // namespace engine
