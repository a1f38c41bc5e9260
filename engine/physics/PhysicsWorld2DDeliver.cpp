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
    // Delivery walks objects scattered over the heap: pairs are fetched ahead in waves, each
    // reading only what the one before brought in: the proxies' records and the colliders,
    // then the objects those records name, then the component lists, then the components, of
    // pairs where some side takes the notification. Of a side that takes none and names an owner
    // (a bullet staying in an area) the callback into its partner reads that owner and where the
    // world placed it (Collider2D::Owner, PlacedObject), so only those are fetched.
    constexpr std::size_t ColdAhead = 16;
    constexpr std::size_t ObjectsAhead = 10;
    constexpr std::size_t ListsAhead = 5;
    constexpr std::size_t ComponentsAhead = 2;
    // The phases a record may deliver this step: none when its colliders may be gone.
    const auto exitPhases = [](const Contact& c) -> std::uint8_t {
        return (c.flags & Announced) != 0 ? Component::PhaseTriggerExit : 0;
    };
    const auto contactPhases = [](const Contact& c) -> std::uint8_t {
        if ((c.flags & Ended) != 0) return 0;
        return (c.flags & Announced) != 0 ? Component::PhaseTriggerStay : Component::PhaseTriggerEnter | Component::PhaseTriggerStay;
    };
    const auto fetchCold = [this](const Contact& c, std::uint8_t phases) {
        PrefetchRecord(&m_Cold[c.a]);
        PrefetchRecord(&m_Cold[c.b]);
        if (phases == 0) return;
        PrefetchRecord(c.colliderA);
        PrefetchRecord(c.colliderB);
        if (!Skips(c.a, phases)) Prefetch(&m_Placed[c.b]);
        if (!Skips(c.b, phases)) Prefetch(&m_Placed[c.a]);
    };
    // A side is read whole when it takes the notification, and when its partner does and it
    // names no owner, as a callback then looks into its object (a bullet's enter asks the enemy
    // it met for its enemy); of a side with an owner only that is fetched.
    const auto readWhole = [](const Collider2D& collider, bool takes, bool partnerTakes) {
        return takes || (partnerTakes && collider.Owner() == nullptr);
    };
    const auto fetchObjects = [&readWhole](const Collider2D& collider, bool takes, bool partnerTakes) {
        if (readWhole(collider, takes, partnerTakes)) {
            // Its flags and its component list sit a few cache lines into the object.
            const GameObject& object = collider.GetGameObject();
            const char* bytes = reinterpret_cast<const char*>(&object);
            Prefetch(bytes);
            Prefetch(bytes + 64);
            PrefetchRecord(&object.Components());
        } else if (partnerTakes) {
            const char* bytes = reinterpret_cast<const char*>(collider.Owner());
            Prefetch(bytes);
            Prefetch(bytes + 64);
        }
    };
    const auto fetchLists = [&readWhole](const Collider2D& collider, bool takes, bool partnerTakes) {
        if (readWhole(collider, takes, partnerTakes)) Prefetch(collider.GetGameObject().Components().data());
    };
    const auto fetchComponents = [&readWhole](const Collider2D& collider, bool takes, bool partnerTakes) {
        if (!readWhole(collider, takes, partnerTakes)) return;
        const auto& components = collider.GetGameObject().Components();
        const std::size_t n = std::min<std::size_t>(components.size(), 3);
        for (std::size_t i = 0; i < n; ++i) Prefetch(components[i].get());
    };
    const auto fetchSides = [this](const Contact& c, std::uint8_t phases, const auto& fetch) {
        if (phases == 0) return;
        const bool takesA = !Skips(c.a, phases);
        const bool takesB = !Skips(c.b, phases);
        if (!takesA && !takesB) return;
        fetch(*c.colliderA, takesA, takesB);
        fetch(*c.colliderB, takesB, takesA);
    };
    // Issues the waves for the record `k` will reach `ahead` records on; `k` is the first of
    // `total` when `start`, which first issues each wave's records up to where it starts.
    const auto fetchAhead = [&](const std::vector<Contact>& list, std::size_t k, std::size_t total, const auto& phasesOf, bool start) {
        const auto wave = [&](std::size_t ahead, const auto& fetch) {
            for (std::size_t j = start ? k : k + ahead; j <= k + ahead && j < total; ++j) fetch(list[j], phasesOf(list[j]));
        };
        wave(ColdAhead, fetchCold);
        wave(ObjectsAhead, [&](const Contact& c, std::uint8_t phases) { fetchSides(c, phases, fetchObjects); });
        wave(ListsAhead, [&](const Contact& c, std::uint8_t phases) { fetchSides(c, phases, fetchLists); });
        wave(ComponentsAhead, [&](const Contact& c, std::uint8_t phases) { fetchSides(c, phases, fetchComponents); });
    };

    // Exits first, then enters and stays; indices, since callbacks may queue more exits.
    const std::size_t exits = m_Exits.size();
    for (std::size_t k = 0; k < m_Exits.size(); ++k) {
        if (k < exits) fetchAhead(m_Exits, k, exits, exitPhases, k == 0);
        if ((m_Exits[k].flags & Announced) == 0) continue; // settled by a removal meanwhile
        m_Exits[k].flags = static_cast<std::uint8_t>(m_Exits[k].flags & ~Announced);
        const Contact c = m_Exits[k];
        DeliverExit(c);
        Release(c.a, c.genA);
        Release(c.b, c.genB);
    }
    // A side whose object takes none of a notification is passed over without reading it: it
    // would be called nothing, and the pair goes on exactly when it did before (the last call
    // into it found it live, or it is the pair's first and both sides are as the step found them).
    constexpr auto Enter = Component::PhaseTriggerEnter;
    constexpr auto Stay = Component::PhaseTriggerStay;
    const std::size_t total = m_Contacts.size();
    for (std::size_t k = 0; k < total; ++k) {
        fetchAhead(m_Contacts, k, total, contactPhases, k == 0);
        const Contact c = m_Contacts[k];
        if ((c.flags & Ended) != 0 || !Live(c.a, c.genA) || !Live(c.b, c.genB)) continue;
        bool first = true; // nothing delivered to this pair yet
        const auto deliver = [&](bool toA, Kind kind, Component::Phase phase) {
            if (Skips(toA ? c.a : c.b, phase)) return !first || (Stays(c.a, c.colliderA) && Stays(c.b, c.colliderB));
            first = false;
            return Deliver(c, toA, kind);
        };
        if ((c.flags & Announced) == 0) {
            m_Contacts[k].flags = static_cast<std::uint8_t>(m_Contacts[k].flags | Announced);
            if (!deliver(true, Kind::Enter, Enter)) continue;
            if (!deliver(false, Kind::Enter, Enter)) continue;
        }
        if (!deliver(true, Kind::Stay, Stay)) continue;
        if (!Skips(c.b, Stay)) Deliver(c, false, Kind::Stay);
    }
    m_InStep = false;
}

bool PhysicsWorld2D::Deliver(const Contact& c, bool toA, Kind kind)
{
    // Returns whether the pair can still take further notifications this step.
    Collider2D& self = toA ? *c.colliderA : *c.colliderB;
    Collider2D& other = toA ? *c.colliderB : *c.colliderA;
    GameObject& object = self.GetGameObject();
    const bool exit = kind == Kind::Exit;
    // Both colliders still here and neither object marked, read from the world's own records:
    // the partner's object lies far off in the heap, and a callback into this side rarely reads it.
    const auto pairLive = [&] { return exit || (Stays(c.a, c.colliderA) && Stays(c.b, c.colliderB)); };
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return pairLive();
    if (!pairLive()) return false;
    const Component::Phase phase = kind == Kind::Enter ? Component::PhaseTriggerEnter
        : kind == Kind::Stay                           ? Component::PhaseTriggerStay
                                                       : Component::PhaseTriggerExit;
    // A bullet does nothing while it stays in an area: its components are not read at all.
    if (!object.MayTake(phase)) return true;
    const auto& components = object.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        if (component->Skips(phase) || component->IsDestroying() || !component->Enabled()) continue;
        try {
            switch (kind) {
            case Kind::Enter: component->OnTriggerEnter2D(other); break;
            case Kind::Stay: component->OnTriggerStay2D(other); break;
            case Kind::Exit: component->OnTriggerExit2D(other); break;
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
    // What a proxy that left takes is no longer kept: its side is always delivered to.
    constexpr auto Exit = Component::PhaseTriggerExit;
    if (!Live(c.a, c.genA) || !Skips(c.a, Exit)) Deliver(c, true, Kind::Exit);
    if (!Live(c.b, c.genB) || !Skips(c.b, Exit)) Deliver(c, false, Kind::Exit);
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
