// Telling the behaviours. Dispatch delivers m_Exits, then the enters and stays of m_Contacts,
// marking contacts announced; Deliver calls one object's components and reports whether the
// pair can take more. Colliders that leave are settled here too: SettleRemovals delivers the
// exits owed for the proxies in m_Removed (through a per-proxy index of m_Contacts built on
// demand) and marks their contacts ended; a collider destroyed mid-delivery is forgotten by
// every record naming it.
#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2DInternal.h"
#include "engine/scene/GameObject.h"

namespace engine {

using physics_detail::KindName;
using physics_detail::PrefetchRecord;

void PhysicsWorld2D::Dispatch()
{
    m_InStep = true;
    // Exits first, then enters and stays; indices, since callbacks may queue more exits.
    for (std::size_t k = 0; k < m_Exits.size(); ++k) {
        if ((m_Exits[k].flags & Announced) == 0) continue; // settled by a removal meanwhile
        m_Exits[k].flags = static_cast<std::uint8_t>(m_Exits[k].flags & ~Announced);
        const Contact c = m_Exits[k];
        DeliverExit(c);
        Release(c.a, c.genA);
        Release(c.b, c.genB);
    }
    // Delivery walks objects scattered over the heap: pairs are fetched ahead in waves, each
    // reading only what the one before brought in: the proxies' records and the colliders,
    // then the objects those records name, then the component lists of pairs that someone
    // takes, then their components. A callback mostly looks into its partner (a modifier's
    // area asks the bullet in it for its bullet), so both objects' components are fetched
    // when either takes the notification.
    constexpr std::size_t ColdAhead = 16;
    constexpr std::size_t ObjectsAhead = 10;
    constexpr std::size_t ListsAhead = 5;
    constexpr std::size_t ComponentsAhead = 2;
    const auto fetchCold = [this](std::size_t k) {
        const Contact& c = m_Contacts[k];
        PrefetchRecord(&m_Cold[c.a]);
        PrefetchRecord(&m_Cold[c.b]);
        PrefetchRecord(c.colliderA);
        PrefetchRecord(c.colliderB);
    };
    const auto fetchObject = [](const GameObject* object) {
        // Its flags and its component list sit a few cache lines into the object.
        const char* bytes = reinterpret_cast<const char*>(object);
        Prefetch(bytes);
        Prefetch(bytes + 64);
        PrefetchRecord(&object->Components());
    };
    const auto fetchObjects = [this, &fetchObject](std::size_t k) {
        const Contact& c = m_Contacts[k];
        if (const GameObject* a = m_Cold[c.a].object) fetchObject(a);
        if (const GameObject* b = m_Cold[c.b].object) fetchObject(b);
    };
    const auto taken = [](const Contact& c) {
        if ((c.flags & Ended) != 0) return false; // its collider may be gone
        const Component::Phase phase = (c.flags & Announced) != 0 ? Component::PhaseTriggerStay : Component::PhaseTriggerEnter;
        for (const Collider2D* collider : {c.colliderA, c.colliderB}) {
            const GameObject& object = collider->GetGameObject();
            if (object.MayTake(phase) || object.MayTake(Component::PhaseTriggerStay)) return true;
        }
        return false;
    };
    const auto fetchLists = [this, &taken](std::size_t k) {
        const Contact& c = m_Contacts[k];
        if (!taken(c)) return;
        Prefetch(c.colliderA->GetGameObject().Components().data());
        Prefetch(c.colliderB->GetGameObject().Components().data());
    };
    const auto fetchComponents = [this, &taken](std::size_t k) {
        const Contact& c = m_Contacts[k];
        if (!taken(c)) return;
        for (const Collider2D* collider : {c.colliderA, c.colliderB}) {
            const auto& components = collider->GetGameObject().Components();
            const std::size_t n = std::min<std::size_t>(components.size(), 3);
            for (std::size_t i = 0; i < n; ++i) Prefetch(components[i].get());
        }
    };
    const std::size_t total = m_Contacts.size();
    for (std::size_t k = 0; k < std::min(total, ColdAhead); ++k) fetchCold(k);
    for (std::size_t k = 0; k < std::min(total, ObjectsAhead); ++k) fetchObjects(k);
    for (std::size_t k = 0; k < std::min(total, ListsAhead); ++k) fetchLists(k);
    for (std::size_t k = 0; k < std::min(total, ComponentsAhead); ++k) fetchComponents(k);
    for (std::size_t k = 0; k < m_Contacts.size(); ++k) {
        if (k + ColdAhead < total) fetchCold(k + ColdAhead);
        if (k + ObjectsAhead < total) fetchObjects(k + ObjectsAhead);
        if (k + ListsAhead < total) fetchLists(k + ListsAhead);
        if (k + ComponentsAhead < total) fetchComponents(k + ComponentsAhead);
        const Contact c = m_Contacts[k];
        if ((c.flags & Ended) != 0 || !Live(c.a, c.genA) || !Live(c.b, c.genB)) continue;
        if ((c.flags & Announced) == 0) {
            m_Contacts[k].flags = static_cast<std::uint8_t>(m_Contacts[k].flags | Announced);
            if (!Deliver(*c.colliderA, *c.colliderB, Kind::Enter)) continue;
            if (!Deliver(*c.colliderB, *c.colliderA, Kind::Enter)) continue;
        }
        if (!Deliver(*c.colliderA, *c.colliderB, Kind::Stay)) continue;
        Deliver(*c.colliderB, *c.colliderA, Kind::Stay);
    }
    m_InStep = false;
}

bool PhysicsWorld2D::Deliver(Collider2D& self, Collider2D& other, Kind kind)
{
    // Returns whether the pair can still take further notifications this step.
    GameObject& object = self.GetGameObject();
    const bool exit = kind == Kind::Exit;
    const auto pairLive = [&] {
        return exit ||
            (self.m_World == this && other.m_World == this && !other.GetGameObject().IsDestroying() && !object.IsDestroying());
    };
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return pairLive();
    if (!pairLive()) return false;
    const Component::Phase phase = kind == Kind::Enter ? Component::PhaseTriggerEnter
        : kind == Kind::Stay                           ? Component::PhaseTriggerStay
                                                       : Component::PhaseTriggerExit;
    // A bullet does nothing while it stays in an area: its components are not read at all.
    if (!object.MayTake(phase)) return true;
    const auto& components = object.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->Skips(phase) || c->IsDestroying() || !c->Enabled()) continue;
        try {
            switch (kind) {
            case Kind::Enter: c->OnTriggerEnter2D(other); break;
            case Kind::Stay: c->OnTriggerStay2D(other); break;
            case Kind::Exit: c->OnTriggerExit2D(other); break;
            }
        } catch (const std::exception& e) {
            Log::Error(std::string(KindName(static_cast<int>(kind))) + " of " + object.Name() + " failed: " + e.what());
        } catch (...) {
            Log::Error(std::string(KindName(static_cast<int>(kind))) + " of " + object.Name() + " failed.");
        }
        // Deactivated, destroyed or disabled by that call: nothing more reaches it.
        if (!object.ActiveInHierarchy() || object.IsDestroying()) return pairLive();
        if (!pairLive()) return false;
    }
    return true; // checked after the last call, or before the loop when nothing was called
}

void PhysicsWorld2D::DeliverExit(const Contact& c)
{
    Deliver(*c.colliderA, *c.colliderB, Kind::Exit);
    Deliver(*c.colliderB, *c.colliderA, Kind::Exit);
}

void PhysicsWorld2D::SettleRemovals()
{
    if (m_Settling) return; // the pass in progress loops until nothing is pending
    m_Settling = true;
    while (m_RemovalsPending) {
        m_RemovalsPending = false;
        // Exits already due this step (only non-empty inside a step, and short).
        for (std::size_t k = 0; k < m_Exits.size(); ++k) {
            const Contact c = m_Exits[k];
            if ((c.flags & Announced) == 0 || (Live(c.a, c.genA) && Live(c.b, c.genB))) continue;
            m_Exits[k].flags = static_cast<std::uint8_t>(c.flags & ~Announced);
            Release(c.a, c.genA);
            Release(c.b, c.genB);
            DeliverExit(c);
        }
        // Only the contacts of the proxies that left: a level torn down leaves one by one.
        if (m_Removed.empty()) continue;
        if (m_IndexStale) BuildContactIndex();
        for (std::size_t r = 0; r < m_Removed.size(); ++r) {
            const auto [slot, generation] = m_Removed[r];
            if (slot + 1 >= m_ContactStart.size()) continue; // joined after the step: no contacts yet
            for (std::uint32_t e = m_ContactStart[slot]; e < m_ContactStart[slot + 1]; ++e) {
                const std::uint32_t k = m_ContactIndex[e];
                const Contact c = m_Contacts[k];
                if ((c.flags & Ended) != 0) continue;
                if (!(c.a == slot && c.genA == generation) && !(c.b == slot && c.genB == generation)) continue;
                m_Contacts[k].flags = static_cast<std::uint8_t>(c.flags | Ended);
                Release(c.a, c.genA);
                Release(c.b, c.genB);
                if ((c.flags & Announced) != 0) DeliverExit(c);
            }
        }
        m_Removed.clear();
    }
    m_Settling = false;
}

void PhysicsWorld2D::BuildContactIndex()
{
    m_IndexStale = false;
    const std::size_t slots = m_Cold.size();
    AssignKeepingCapacity(m_ContactStart, slots + 1, 0u);
    for (const Contact& c : m_Contacts) {
        ++m_ContactStart[c.a];
        ++m_ContactStart[c.b];
    }
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < slots; ++i) {
        sum += m_ContactStart[i];
        m_ContactStart[i] = sum;
    }
    m_ContactStart[slots] = sum;
    m_ContactIndex.resize(sum);
    for (std::size_t k = m_Contacts.size(); k-- > 0;) {
        const Contact& c = m_Contacts[k];
        m_ContactIndex[--m_ContactStart[c.a]] = static_cast<std::uint32_t>(k);
        m_ContactIndex[--m_ContactStart[c.b]] = static_cast<std::uint32_t>(k);
    }
}

void PhysicsWorld2D::ColliderDestroyed(Collider2D& collider)
{
    if (collider.m_World == this) {
        // Freed without leaving first (nothing in the scene does this): it is half gone, so
        // end its records without delivering anything that names it.
        Unregister(collider);
        ForgetCollider(collider);
    } else if (m_Settling) {
        // Freed from inside an exit delivery: the running pass must not reach it afterwards.
        ForgetCollider(collider);
    } else if (m_RemovalsPending) {
        // Its exits must go out while it still exists.
        SettleRemovals();
    }
    ColliderFreed(collider);
}

void PhysicsWorld2D::ForgetCollider(const Collider2D& collider)
{
    for (Contact& c : m_Contacts) {
        if ((c.flags & Ended) == 0 && (c.colliderA == &collider || c.colliderB == &collider)) {
            c.flags = static_cast<std::uint8_t>(c.flags | Ended);
            Release(c.a, c.genA);
            Release(c.b, c.genB);
        }
    }
    for (Contact& c : m_Exits) {
        if ((c.flags & Announced) != 0 && (c.colliderA == &collider || c.colliderB == &collider)) {
            c.flags = static_cast<std::uint8_t>(c.flags & ~Announced);
            Release(c.a, c.genA);
            Release(c.b, c.genB);
        }
    }
}

} // namespace engine
