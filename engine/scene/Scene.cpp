/*
 * Drives the frame loop and the lifetime of objects and components. Creation puts objects in
 * m_Objects, Register sorts behaviours into one list per phase, and RunFrame walks those lists
 * between the systems' calls. Destroy only flags its target and queues it; FlushDestroyed later
 * runs the callbacks, removes the raw pointers from the lists and then frees the memory. The lists
 * hold plain pointers, so nothing may be freed before it has been taken off them.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/TemplateBuilder.h"
#include "engine/scene/Prefetch.h"

namespace engine {

namespace {
// A behaviour that throws loses that call, not the frame.
template <class F>
void Guarded(Component& c, const char* phase, F&& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string(phase) + " of " + c.GetGameObject().Name() + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(phase) + " of " + c.GetGameObject().Name() + " failed.");
    }
}
} // namespace

Scene::Scene()
{
    for (auto& list : m_Behaviours) list.reserve(1024);
    m_PendingStart.reserve(256);
    m_DestroyQueue.reserve(256);
}

Scene::~Scene()
{
    m_TearingDown = true;
    // All these objects are flagged first, so a Destroy(GameObject*) made for one of them from a
    // callback below returns at once and queues nothing.
    for (const auto& object : m_Objects) object->m_Destroying = true;
    for (const auto& object : m_Objects)
        if (object->GetTransform().Parent() == nullptr) CallDestroy(*object);
    for (auto& list : m_Behaviours) list.clear();
    m_PendingStart.clear();
    // Children before parents so no transform points at a freed child's parent.
    while (!m_Objects.empty()) m_Objects.pop_back();
    m_Systems.clear();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent)
{
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    m_Objects.push_back(std::move(object));
    if (parent != nullptr) {
        raw->GetTransform().SetParent(parent, false);
    } else {
        // A root has no ancestor that could be inactive, hence true; a child gets its activation
        // from SetParent, which ends in OnParentChanged.
        raw->RefreshActivation(true);
    }
    return raw;
}

GameObject* Scene::CreateBuildingObject(std::string name)
{
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    raw->m_Building = true;
    m_Objects.push_back(std::move(object));
    return raw;
}

GameObject* Scene::Instantiate(const Template& templ, Transform* parent)
{
    return TemplateBuilder::Build(*this, templ, parent, nullptr, nullptr);
}

GameObject* Scene::Instantiate(const Template& templ, Transform* parent, Vec3 position, float rotation)
{
    return TemplateBuilder::Build(*this, templ, parent, &position, &rotation);
}

void Scene::Register(Component& component)
{
    if (!component.IsBehaviour()) return;
    // Index i ties s_Phases to the lists RunFrame asks for by number: a class that skips Update
    // and LateUpdate lands only on list 0, FixedUpdate.
    for (std::size_t i = 0; i < PhaseCount; ++i)
        if (!component.Skips(s_Phases[i])) m_Behaviours[i].push_back(&component);
}

GameObject* Scene::Find(std::string_view path) const
{
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& object : m_Objects) {
        // Roots may share a name: when the rest of the path is not found under one, the next is
        // tried. "Canvas/Panel" splits into root "Canvas" and the rest "Panel".
        if (object->GetTransform().Parent() != nullptr || object->IsDestroying() || object->Name() != rootName) continue;
        if (slash == std::string_view::npos) return object.get();
        if (Transform* t = object->GetTransform().Find(path.substr(slash + 1))) return &t->GetGameObject();
    }
    return nullptr;
}

std::vector<GameObject*> Scene::Roots() const
{
    std::vector<GameObject*> roots;
    for (const auto& object : m_Objects)
        if (object->GetTransform().Parent() == nullptr && !object->IsDestroying()) roots.push_back(object.get());
    return roots;
}

void Scene::Destroy(GameObject* object)
{
    if (object == nullptr || object->m_Destroying) return;
    MarkDestroyed(*object);
    m_DestroyQueue.push_back(object);
    m_HasDestroyed = true;
}

void Scene::MarkDestroyed(GameObject& object)
{
    object.m_Destroying = true;
    object.GetTransform().NotifyWatcher();
    for (Transform* child : object.GetTransform().Children()) MarkDestroyed(child->GetGameObject());
}

void Scene::Destroy(Component* component)
{
    if (component == nullptr || component->m_Destroying) return;
    component->m_Destroying = true;
    component->GetGameObject().RefreshComponent(*component);
    m_ComponentDestroyQueue.push_back(component);
    m_HasDestroyed = true;
}

void Scene::CallDestroy(GameObject& object)
{
    // Indexed, with size() read again each round, because a callback may add components and make
    // the vector move.
    for (std::size_t i = 0; i < object.m_Components.size(); ++i) {
        Component& c = *object.m_Components[i];
        if (c.m_ActiveAndEnabled) {
            c.m_ActiveAndEnabled = false;
            Guarded(c, "OnDisable", [&] { c.OnDisable(); });
        }
        if (c.m_Awoken) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
        c.m_Destroying = true;
    }
    object.m_ActiveInHierarchy = false;
    const auto& children = object.GetTransform().Children();
    for (std::size_t i = 0; i < children.size(); ++i) CallDestroy(children[i]->GetGameObject());
}

void Scene::FlushDestroyed()
{
    if (!m_HasDestroyed) return;
    // Destroy callbacks may destroy more; loop until the queues stay empty.
    while (!m_DestroyQueue.empty() || !m_ComponentDestroyQueue.empty()) {
        while (!m_ComponentDestroyQueue.empty()) {
            Component* c = m_ComponentDestroyQueue.back();
            m_ComponentDestroyQueue.pop_back();
            GameObject& owner = c->GetGameObject();
            if (owner.m_Destroying) continue; // goes with its object
            if (c->m_Awoken) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
            // The pointer leaves the lists before erase_if frees the component; the other order
            // would leave RunPhase or RunStarts a dangling pointer.
            for (auto& list : m_Behaviours) std::erase(list, c);
            std::erase(m_PendingStart, c);
            std::erase_if(owner.m_Components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            owner.RecountPhases();
        }
        while (!m_DestroyQueue.empty()) {
            GameObject* root = m_DestroyQueue.back();
            m_DestroyQueue.pop_back();
            CallDestroy(*root);
            // A destroyed root may hang under a parent that lives on, whose child list must not
            // keep a pointer to freed memory.
            root->GetTransform().DetachFromParent();
        }
    }
    // These two prunings read each component's object, so they must run before the objects are
    // freed below. Freeing waits until both queues are empty, as they may hold pointers into the
    // same subtree.
    for (auto& list : m_Behaviours) std::erase_if(list, [](Component* c) { return c->GetGameObject().m_Destroying; });
    std::erase_if(m_PendingStart, [](Component* c) { return c->GetGameObject().m_Destroying; });
    std::erase_if(m_Objects, [](const std::unique_ptr<GameObject>& o) { return o->m_Destroying; });
    m_HasDestroyed = false;
}

void Scene::RunStarts()
{
    // Start may create behaviours that need a Start too: index loop over a growing list.
    for (std::size_t i = 0; i < m_PendingStart.size(); ++i) {
        Component* c = m_PendingStart[i];
        if (c->m_Started || !c->m_ActiveAndEnabled || c->m_Destroying) continue;
        // Set before the call, so a Start that throws is not tried again. RunPhase skips a
        // behaviour until this is set, so Start comes before its first Update.
        c->m_Started = true;
        Guarded(*c, "Start", [&] { c->Start(); });
    }
    // Leave behind the ones still waiting (disabled before their Start): they rejoin when enabled.
    m_PendingStart.clear();
}

void Scene::RunPhase(std::size_t phase, const char* name, void (Component::*call)())
{
    // Only behaviours whose class does something in the phase are on its list, so a phase
    // never reads the many that leave it empty (bullets have a fixed step and nothing else).
    const std::vector<Component*>& list = m_Behaviours[phase];
    // The count is fixed here: behaviours registered during the phase are appended past n and wait
    // for the next one. The list must not shrink meanwhile, so FlushDestroyed may not be called
    // from a phase callback.
    const std::size_t n = list.size();
    // A crowd's behaviours lie scattered on the heap: each is asked for a few calls early.
    constexpr std::size_t Ahead = 4;
    for (std::size_t i = 0; i < n; ++i) {
        // With n = 10, i = 5 asks for entry 9 and later rounds ask for nothing.
        if (i + Ahead < n) Prefetch(list[i + Ahead]);
        Component* c = list[i];
        if (c->m_ActiveAndEnabled && c->m_Started && !c->m_Destroying) Guarded(*c, name, [&] { (c->*call)(); });
    }
}

void Scene::Frame(float unscaledDelta)
{
    m_Drawing = true;
    RunFrame(m_Time.BeginFrame(unscaledDelta));
}

void Scene::StepFrame(float unscaledDelta, bool step, bool draw)
{
    m_Drawing = draw;
    RunFrame(m_Time.BeginStepFrame(unscaledDelta, step));
    m_Drawing = true;
}

void Scene::RunFrame(int fixedSteps)
{
    for (const auto& s : m_Systems) s->BeginFrame(*this);

    for (int step = 0; step < fixedSteps; ++step) {
        // Runs in every step, so a behaviour made in step 1 has its Start before step 2 and takes
        // part in that step's FixedUpdate. With fixedSteps 0 the call after the loop still does
        // it.
        RunStarts();
        m_Time.SetInFixedStep(true);
        RunPhase(0, "FixedUpdate", &Component::FixedUpdate);
        for (const auto& s : m_Systems) s->FixedStep(*this);
        m_Time.SetInFixedStep(false);
    }

    RunStarts();
    RunPhase(1, "Update", &Component::Update);
    m_Routines.Advance();
    RunPhase(2, "LateUpdate", &Component::LateUpdate);
    for (const auto& s : m_Systems) s->LateFrame(*this);
    if (m_Drawing)
        for (const auto& s : m_Systems) s->Draw(*this);

    m_Routines.AdvanceEndOfFrame();
    // Comes after the end-of-frame routines, so they can still reach objects destroyed in this
    // frame.
    FlushDestroyed();

    if (m_Drawing)
        for (const auto& s : m_Systems) s->EndFrame(*this);
}

} // namespace engine
