/*
 * Keeps an object's activation in step with its own flag, its parents and its components, and
 * turns changes into Awake, OnEnable and OnDisable. A change of the active flag or the parent goes
 * through RefreshActivation, which marks the subtree and then walks it again, calling
 * RefreshComponent for the components. While the object is being built, all of this is held back.
 * The last functions fill the reference handles of templates.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : m_Scene(&scene), m_Name(std::move(name)), m_Transform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active)
{
    if (m_ActiveSelf == active) return;
    m_ActiveSelf = active;
    const Transform* parent = m_Transform.Parent();
    RefreshActivation(parent == nullptr || parent->GetGameObject().m_ActiveInHierarchy);
}

Component* GameObject::AddComponent(std::string_view className)
{
    std::unique_ptr<Component> component = ComponentRegistry::Create(className);
    if (!component) return nullptr;
    return AttachComponent(std::move(component));
}

void GameObject::Attach(std::unique_ptr<Component> component)
{
    Component& c = *component;
    c.m_GameObject = this;
    // The idle bits inverted are the callbacks a component takes, so idle bits of 3 add 252 to the
    // union. Watchers are told only when the union changes.
    const std::uint8_t takes = static_cast<std::uint8_t>(m_Takes | ~c.m_Idle);
    if (takes != m_Takes) {
        m_Takes = takes;
        m_Transform.NotifyWatcherCallbacks();
    }
    m_Components.push_back(std::move(component));
    m_Scene->Register(c);
    if (!m_Building) RefreshComponent(c);
}

void GameObject::RecountPhases()
{
    // Attach can only add bits, so dropping one takes a fresh count over the components present.
    std::uint8_t takes = 0;
    for (const auto& c : m_Components) takes = static_cast<std::uint8_t>(takes | ~c->m_Idle);
    if (takes == m_Takes) return;
    m_Takes = takes;
    m_Transform.NotifyWatcherCallbacks();
}

void GameObject::OnParentChanged()
{
    if (m_Building) return;
    const Transform* parent = m_Transform.Parent();
    RefreshActivation(parent == nullptr || parent->GetGameObject().m_ActiveInHierarchy);
}

void GameObject::RefreshActivation(bool parentActive)
{
    if (m_Building) return;
    // Two passes: first the whole subtree learns its new state, then the callbacks run, so
    // an Awake or OnEnable already sees its children active.
    if (!MarkActivation(parentActive)) return;
    RunActivationCallbacks();
}

bool GameObject::MarkActivation(bool parentActive)
{
    const bool now = parentActive && m_ActiveSelf;
    // An object whose state stays the same ends the walk, since its descendants feel a change
    // above only through it.
    if (now == m_ActiveInHierarchy || m_Building) return false;
    m_ActiveInHierarchy = now;
    m_ActivationPending = true;
    for (Transform* child : m_Transform.Children()) child->GetGameObject().MarkActivation(now);
    return true;
}

void GameObject::RunActivationCallbacks()
{
    if (!m_ActivationPending) return;
    // Cleared before the callbacks, so a change made inside one can mark this object anew.
    m_ActivationPending = false;
    // Index loops: a callback may add components or children while we walk.
    for (std::size_t i = 0; i < m_Components.size(); ++i) RefreshComponent(*m_Components[i]);
    const auto& children = m_Transform.Children();
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->GetGameObject().RunActivationCallbacks();
}

void GameObject::RefreshComponent(Component& c)
{
    if (m_ActiveInHierarchy && !c.m_Awoken && !c.m_Destroying) {
        // Set before the call, so a refresh triggered inside Awake cannot run it twice.
        c.m_Awoken = true;
        c.Awake();
    }
    // Worked out after Awake: if Awake disables its own component, this is false and OnEnable is
    // not called.
    const bool want = m_ActiveInHierarchy && c.m_Enabled && !c.m_Destroying;
    if (want == c.m_ActiveAndEnabled) return;
    c.m_ActiveAndEnabled = want;
    if (want) {
        if (c.m_IsBehaviour && !c.m_Started) m_Scene->m_PendingStart.push_back(&c);
        c.OnEnable();
    } else {
        c.OnDisable();
    }
}

std::string GameObject::Path() const
{
    std::string path = m_Name;
    // Walks upwards and prepends, giving for example Bullet/Body/Glow.
    for (const Transform* t = m_Transform.Parent(); t != nullptr; t = t->Parent()) path = t->GetGameObject().m_Name + "/" + path;
    return path;
}

bool FieldVisitor::AssignObject(void* handle, GameObject* target)
{
    *static_cast<Handle<GameObject>*>(handle) = Handle<GameObject>(target);
    return true;
}

Component* FieldVisitor::FindComponent(GameObject* target, bool (*test)(Component*))
{
    if (target == nullptr) return nullptr;
    for (const auto& c : target->Components())
        if (!c->IsDestroying() && test(c.get())) return c.get();
    return nullptr;
}

} // namespace engine
