#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsDebugDraw2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

const char* KindName(int kind)
{
    switch (kind) {
    case 0: return "OnTriggerEnter2D";
    case 1: return "OnTriggerStay2D";
    default: return "OnTriggerExit2D";
    }
}

// Reports a pair only from the one cell that holds the lower-left corner of the two boxes'
// intersection, so a pair spanning several cells is found once.
inline bool IsReportCell(const UniformGrid2D& grid, const Aabb2D& a, const Aabb2D& b, int cx, int cy)
{
    return grid.CellX(std::max(a.minX, b.minX)) == cx && grid.CellY(std::max(a.minY, b.minY)) == cy;
}

} // namespace

PhysicsWorld2D::PhysicsWorld2D()
{
    m_Hot.reserve(256);
    m_Cold.reserve(256);
}

PhysicsWorld2D::~PhysicsWorld2D()
{
    for (Cold& c : m_Cold) {
        if (!c.alive) continue;
        c.collider->m_World = nullptr;
        c.collider->m_LastWorld = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Membership

void PhysicsWorld2D::Register(Collider2D& collider)
{
    if (collider.m_World == this) return;
    std::uint32_t proxy;
    if (!m_Free.empty()) {
        proxy = m_Free.back();
        m_Free.pop_back();
    } else {
        proxy = static_cast<std::uint32_t>(m_Cold.size());
        m_Hot.emplace_back();
        m_Cold.emplace_back();
    }
    Cold& c = m_Cold[proxy];
    c.collider = &collider;
    c.object = &collider.GetGameObject();
    c.id = collider.GetInstanceID();
    c.contacts = 0;
    c.alive = true;
    c.isStatic = collider.IsStatic();
    c.isTrigger = collider.IsTrigger();
    c.dormant = false;
    c.inGrid = false;
    collider.m_World = this;
    collider.m_LastWorld = this;
    collider.m_Proxy = proxy;
    ++m_ProxyCount;
    PlaceProxy(proxy);
    if (c.isStatic) {
        m_StaticDirty = true;
    } else {
        m_Unindexed.push_back(proxy);
    }
}

void PhysicsWorld2D::Unregister(Collider2D& collider)
{
    if (collider.m_World != this) return;
    const std::uint32_t proxy = collider.m_Proxy;
    Cold& c = m_Cold[proxy];
    if (c.contacts > 0) m_RemovalsPending = true;
    if (c.isStatic) m_StaticDirty = true;
    c.alive = false;
    ++c.generation; // every record naming the old generation now reads as stale
    c.contacts = 0;
    c.collider = nullptr;
    c.object = nullptr;
    m_Hot[proxy].layerBit = 0;
    m_Free.push_back(proxy);
    --m_ProxyCount;
    collider.m_World = nullptr;
}

void PhysicsWorld2D::ColliderChanged(Collider2D& collider)
{
    if (collider.m_World != this) return;
    const std::uint32_t proxy = collider.m_Proxy;
    Cold& c = m_Cold[proxy];
    c.isTrigger = collider.IsTrigger();
    if (c.isStatic != collider.IsStatic()) {
        c.isStatic = collider.IsStatic();
        if (!c.isStatic) m_Unindexed.push_back(proxy);
        m_StaticDirty = true;
    }
    if (c.isStatic) m_StaticDirty = true;
    PlaceProxy(proxy);
}

void PhysicsWorld2D::ColliderDestroyed(Collider2D& collider)
{
    if (collider.m_World == this) {
        // Freed without leaving first (nothing in the scene does this): it is half gone, so
        // end its records without delivering anything that names it.
        Unregister(collider);
        ForgetCollider(collider);
        return;
    }
    if (m_Settling) {
        // Freed from inside an exit delivery: the running pass must not reach it afterwards.
        ForgetCollider(collider);
        return;
    }
    // Its exits must go out while it still exists.
    if (m_RemovalsPending) SettleRemovals();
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

void PhysicsWorld2D::PlaceProxy(std::uint32_t proxy)
{
    Cold& c = m_Cold[proxy];
    Hot& h = m_Hot[proxy];
    const Transform& t = c.object->GetTransform();
    h.shape = c.collider->ComputeShape(t.WorldMatrix());
    h.box = h.shape.Bounds();
    h.layerBit = Layers::Mask(c.object->Layer());
    c.changeCount = t.ChangeCount();
    c.dirty = false;
}

void PhysicsWorld2D::ScanScene(Scene& scene)
{
    // Colliders enabled before this world joined the scene.
    std::vector<Collider2D*> found;
    scene.FindObjectsOfType<Collider2D>(found);
    for (Collider2D* c : found)
        if (c->IsActiveAndEnabled() && c->m_World == nullptr) Register(*c);
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld2D::FixedStep(Scene& scene)
{
    if (!m_Scanned) {
        m_Scanned = true;
        ScanScene(scene);
    }
    SettleRemovals();
    Sync();
    FindPairs();
    Merge();
    Dispatch();
    SettleRemovals();
    for (const Contact& c : m_Exits)
        if ((c.flags & Announced) != 0) {
            Release(c.a, c.genA);
            Release(c.b, c.genB);
        }
    m_Exits.clear();
}

void PhysicsWorld2D::Sync()
{
    for (std::uint32_t layers = m_DynamicLayers; layers != 0; layers &= layers - 1)
        m_LayerProxies[static_cast<std::size_t>(std::countr_zero(layers))].clear();
    m_DynamicLayers = 0;
    Aabb2D area{};
    bool any = false;

    const std::size_t n = m_Cold.size();
    for (std::size_t i = 0; i < n; ++i) {
        Cold& c = m_Cold[i];
        if (!c.alive) continue;
        const GameObject& object = *c.object;
        const std::uint32_t changes = object.GetTransform().ChangeCount();
        const std::uint32_t proxy = static_cast<std::uint32_t>(i);
        if (c.isStatic) {
            const bool dormant = object.IsDestroying();
            if (changes != c.changeCount || c.dirty || Layers::Mask(object.Layer()) != m_Hot[i].layerBit ||
                dormant != c.dormant) {
                PlaceProxy(proxy);
                c.dormant = dormant;
                m_StaticDirty = true;
            }
            continue;
        }
        c.inGrid = false;
        // Marked for destruction: it overlaps nothing any more, so its partners hear their exits.
        if (object.IsDestroying()) continue;
        Hot& h = m_Hot[i];
        if (changes != c.changeCount || c.dirty) {
            PlaceProxy(proxy);
        } else {
            h.layerBit = Layers::Mask(object.Layer());
        }
        if (h.layerBit == 0 || !h.box.IsFinite()) continue;
        const int layer = std::countr_zero(h.layerBit);
        m_LayerProxies[static_cast<std::size_t>(layer)].push_back(proxy);
        m_DynamicLayers |= h.layerBit;
        c.inGrid = true;
        area = any ? area.Union(h.box) : h.box;
        any = true;
    }
    m_Unindexed.clear();

    for (std::uint32_t layers = m_DynamicLayers; layers != 0; layers &= layers - 1) {
        const auto layer = static_cast<std::size_t>(std::countr_zero(layers));
        m_LayerGrids[layer].Build(area, m_LayerProxies[layer], m_Hot.data(), &Hot::box);
    }
    if (m_StaticDirty) RebuildStaticGrid();
}

void PhysicsWorld2D::RebuildStaticGrid()
{
    m_StaticDirty = false;
    m_StaticIndexed.clear();
    m_StaticLayers = 0;
    Aabb2D area{};
    for (std::size_t i = 0; i < m_Cold.size(); ++i) {
        const Cold& c = m_Cold[i];
        if (!c.alive || !c.isStatic || c.dormant) continue;
        const Hot& h = m_Hot[i];
        if (h.layerBit == 0 || !h.box.IsFinite()) continue;
        area = m_StaticIndexed.empty() ? h.box : area.Union(h.box);
        m_StaticIndexed.push_back(static_cast<std::uint32_t>(i));
        m_StaticLayers |= h.layerBit;
    }
    m_StaticGrid.Build(area, m_StaticIndexed, m_Hot.data(), &Hot::box);
}

void PhysicsWorld2D::FindPairs()
{
    m_NewContacts.clear();
    const auto& matrix = PhysicsSettings::Matrix();
    for (std::uint32_t layers = m_DynamicLayers; layers != 0; layers &= layers - 1) {
        const int la = std::countr_zero(layers);
        const std::uint32_t partners = matrix[static_cast<std::size_t>(la)];
        if ((partners & Layers::Mask(la)) != 0) PairsWithin(static_cast<std::uint32_t>(la));
        // Each pair of different moving layers once: the smaller side queries the other's grid.
        std::uint32_t others = m_DynamicLayers & partners & ~((2u << la) - 1u);
        for (; others != 0; others &= others - 1) {
            const auto lb = static_cast<std::size_t>(std::countr_zero(others));
            const auto a = static_cast<std::size_t>(la);
            if (m_LayerProxies[a].size() <= m_LayerProxies[lb].size())
                PairsAcross(m_LayerProxies[a], m_LayerGrids[lb]);
            else
                PairsAcross(m_LayerProxies[lb], m_LayerGrids[a]);
        }
        if ((partners & m_StaticLayers) != 0) PairsWithStatics(static_cast<std::uint32_t>(la), partners);
    }
    std::sort(m_NewContacts.begin(), m_NewContacts.end(),
              [](const Contact& x, const Contact& y) { return x.key < y.key; });
}

void PhysicsWorld2D::PairsWithin(std::uint32_t layer)
{
    const UniformGrid2D& grid = m_LayerGrids[layer];
    for (std::uint32_t p : m_LayerProxies[layer]) {
        const Hot& a = m_Hot[p];
        const CellRange r = grid.Range(a.box);
        for (int cy = r.y0; cy <= r.y1; ++cy)
            for (int cx = r.x0; cx <= r.x1; ++cx)
                for (std::uint32_t q : grid.Cell(cx, cy)) {
                    if (q <= p) continue;
                    const Hot& b = m_Hot[q];
                    if (!a.box.Overlaps(b.box) || !IsReportCell(grid, a.box, b.box, cx, cy)) continue;
                    if (!a.shape.Overlaps(b.shape)) continue;
                    AddContact(p, q);
                }
    }
}

void PhysicsWorld2D::PairsAcross(const std::vector<std::uint32_t>& queries, const UniformGrid2D& grid)
{
    for (std::uint32_t p : queries) {
        const Hot& a = m_Hot[p];
        const CellRange r = grid.Range(a.box);
        for (int cy = r.y0; cy <= r.y1; ++cy)
            for (int cx = r.x0; cx <= r.x1; ++cx)
                for (std::uint32_t q : grid.Cell(cx, cy)) {
                    const Hot& b = m_Hot[q];
                    if (!a.box.Overlaps(b.box) || !IsReportCell(grid, a.box, b.box, cx, cy)) continue;
                    if (!a.shape.Overlaps(b.shape)) continue;
                    AddContact(p, q);
                }
    }
}

void PhysicsWorld2D::PairsWithStatics(std::uint32_t layer, std::uint32_t partners)
{
    const UniformGrid2D& grid = m_StaticGrid;
    for (std::uint32_t p : m_LayerProxies[layer]) {
        const Hot& a = m_Hot[p];
        const CellRange r = grid.Range(a.box);
        for (int cy = r.y0; cy <= r.y1; ++cy)
            for (int cx = r.x0; cx <= r.x1; ++cx)
                for (std::uint32_t q : grid.Cell(cx, cy)) {
                    const Hot& b = m_Hot[q];
                    if ((b.layerBit & partners) == 0) continue;
                    if (!a.box.Overlaps(b.box) || !IsReportCell(grid, a.box, b.box, cx, cy)) continue;
                    if (!a.shape.Overlaps(b.shape)) continue;
                    AddContact(p, q);
                }
    }
}

void PhysicsWorld2D::AddContact(std::uint32_t p, std::uint32_t q)
{
    Cold& cp = m_Cold[p];
    Cold& cq = m_Cold[q];
    if (cp.object == cq.object) return;
    const bool pFirst = static_cast<std::uint32_t>(cp.id) < static_cast<std::uint32_t>(cq.id);
    Cold& ca = pFirst ? cp : cq;
    Cold& cb = pFirst ? cq : cp;
    Contact c;
    c.key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(ca.id)) << 32 | static_cast<std::uint32_t>(cb.id);
    c.a = pFirst ? p : q;
    c.b = pFirst ? q : p;
    c.genA = ca.generation;
    c.genB = cb.generation;
    c.colliderA = ca.collider;
    c.colliderB = cb.collider;
    ++ca.contacts;
    ++cb.contacts;
    m_NewContacts.push_back(c);
}

void PhysicsWorld2D::Merge()
{
    m_Exits.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    const std::size_t oldCount = m_Contacts.size();
    const std::size_t newCount = m_NewContacts.size();
    while (i < oldCount) {
        Contact& o = m_Contacts[i];
        while (j < newCount && m_NewContacts[j].key < o.key) ++j;
        ++i;
        if ((o.flags & Ended) != 0) continue;
        if (j < newCount && m_NewContacts[j].key == o.key && m_NewContacts[j].genA == o.genA &&
            m_NewContacts[j].genB == o.genB) {
            m_NewContacts[j].flags = static_cast<std::uint8_t>(m_NewContacts[j].flags | (o.flags & Announced));
        } else if ((o.flags & Announced) != 0) {
            m_Exits.push_back(o); // keeps its claim on both proxies until delivered
            continue;
        }
        Release(o.a, o.genA);
        Release(o.b, o.genB);
    }
    m_Contacts.swap(m_NewContacts);
}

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
    for (std::size_t k = 0; k < m_Contacts.size(); ++k) {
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

bool PhysicsWorld2D::Live(std::uint32_t proxy, std::uint32_t generation) const
{
    const Cold& c = m_Cold[proxy];
    return c.alive && c.generation == generation;
}

void PhysicsWorld2D::Release(std::uint32_t proxy, std::uint32_t generation)
{
    Cold& c = m_Cold[proxy];
    if (c.generation == generation && c.contacts > 0) --c.contacts;
}

bool PhysicsWorld2D::Deliver(Collider2D& self, Collider2D& other, Kind kind)
{
    // Returns whether the pair can still take further notifications this step.
    GameObject& object = self.GetGameObject();
    const bool exit = kind == Kind::Exit;
    const auto pairLive = [&] {
        return exit || (self.m_World == this && other.m_World == this && !other.GetGameObject().IsDestroying() &&
                        !object.IsDestroying());
    };
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return pairLive();
    if (!pairLive()) return false;
    const auto& components = object.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->IsDestroying() || !c->Enabled()) continue;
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
        if (!object.ActiveInHierarchy() || object.IsDestroying()) break;
        if (!pairLive()) return false;
    }
    return pairLive();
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
        for (std::size_t k = 0; k < m_Exits.size(); ++k) {
            const Contact c = m_Exits[k];
            if ((c.flags & Announced) == 0 || (Live(c.a, c.genA) && Live(c.b, c.genB))) continue;
            m_Exits[k].flags = static_cast<std::uint8_t>(c.flags & ~Announced);
            Release(c.a, c.genA);
            Release(c.b, c.genB);
            DeliverExit(c);
        }
        for (std::size_t k = 0; k < m_Contacts.size(); ++k) {
            const Contact c = m_Contacts[k];
            if ((c.flags & Ended) != 0 || (Live(c.a, c.genA) && Live(c.b, c.genB))) continue;
            m_Contacts[k].flags = static_cast<std::uint8_t>(c.flags | Ended);
            Release(c.a, c.genA);
            Release(c.b, c.genB);
            if ((c.flags & Announced) != 0) DeliverExit(c);
        }
    }
    m_Settling = false;
}

std::size_t PhysicsWorld2D::ContactCount() const
{
    std::size_t n = 0;
    for (const Contact& c : m_Contacts)
        if ((c.flags & Ended) == 0 && Live(c.a, c.genA) && Live(c.b, c.genB)) ++n;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Queries

template <class Visit>
void PhysicsWorld2D::VisitCandidates(const Aabb2D& area, std::uint32_t layerMask, Visit&& visit)
{
    if (m_StaticDirty) RebuildStaticGrid();
    if (++m_Stamp == 0) {
        for (Cold& c : m_Cold) c.stamp = 0;
        m_Stamp = 1;
    }
    const auto consider = [&](std::uint32_t q) {
        Cold& c = m_Cold[q];
        if (!c.alive || c.stamp == m_Stamp) return;
        c.stamp = m_Stamp;
        const Hot& h = m_Hot[q];
        if ((h.layerBit & layerMask) == 0 || !h.box.Overlaps(area) || c.object->IsDestroying()) return;
        visit(q);
    };
    const auto walk = [&](const UniformGrid2D& grid) {
        if (grid.Empty()) return;
        const CellRange r = grid.Range(area);
        for (int cy = r.y0; cy <= r.y1; ++cy)
            for (int cx = r.x0; cx <= r.x1; ++cx)
                for (std::uint32_t q : grid.Cell(cx, cy)) consider(q);
    };
    if ((layerMask & m_StaticLayers) != 0) walk(m_StaticGrid);
    for (std::uint32_t layers = m_DynamicLayers & layerMask; layers != 0; layers &= layers - 1)
        walk(m_LayerGrids[static_cast<std::size_t>(std::countr_zero(layers))]);
    for (std::size_t k = 0; k < m_Unindexed.size(); ++k) consider(m_Unindexed[k]);
}

int PhysicsWorld2D::Cast(const Collider2D& caster, Vec2 direction, float distance, const ContactFilter2D& filter,
                         std::span<RaycastHit2D> results)
{
    if (results.empty() || !(distance >= 0.0f)) return 0;
    const Shape2D shape = caster.WorldShape();
    const Vec2 dir = direction.Normalized();
    const Aabb2D start = shape.Bounds();
    if (!start.IsFinite()) return 0;
    const Aabb2D area = start.Union(start.Translated(dir.x * distance, dir.y * distance));
    if (!area.IsFinite()) return 0;
    const GameObject* own = &caster.GetGameObject();
    int count = 0;
    const int capacity = static_cast<int>(std::min<std::size_t>(results.size(), 1u << 30));
    VisitCandidates(area, filter.layerMask, [&](std::uint32_t q) {
        const Cold& c = m_Cold[q];
        if (c.object == own || (!filter.useTriggers && c.isTrigger)) return;
        ShapeHit2D h;
        if (!shape.Cast(dir, distance, m_Hot[q].shape, h)) return;
        // Insert in order (nearest first, then lower instance id), dropping the farthest.
        int at = count;
        while (at > 0) {
            const RaycastHit2D& prev = results[static_cast<std::size_t>(at - 1)];
            const Collider2D* pc = prev.collider.Get();
            const bool before = h.distance < prev.distance ||
                                (h.distance == prev.distance && pc != nullptr && c.id < pc->GetInstanceID());
            if (!before) break;
            --at;
        }
        if (at >= capacity) return;
        const int last = std::min(count, capacity - 1);
        for (int k = last; k > at; --k) results[static_cast<std::size_t>(k)] = results[static_cast<std::size_t>(k - 1)];
        RaycastHit2D& r = results[static_cast<std::size_t>(at)];
        r.collider = Handle<Collider2D>(c.collider);
        r.point = h.point;
        r.normal = h.normal;
        r.distance = h.distance;
        r.fraction = distance > 0.0f ? h.distance / distance : 0.0f;
        r.centroid = shape.center + dir * h.distance;
        if (count < capacity) ++count;
    });
    return count;
}

Collider2D* PhysicsWorld2D::OverlapPoint(Vec2 point, std::uint32_t layerMask)
{
    Collider2D* best = nullptr;
    std::int32_t bestId = 0;
    VisitCandidates({point.x, point.y, point.x, point.y}, layerMask, [&](std::uint32_t q) {
        const Cold& c = m_Cold[q];
        if (!m_Hot[q].shape.Contains(point)) return;
        if (best == nullptr || c.id < bestId) {
            best = c.collider;
            bestId = c.id;
        }
    });
    return best;
}

int PhysicsWorld2D::OverlapPointAll(Vec2 point, std::uint32_t layerMask, std::span<Collider2D*> results)
{
    int count = 0;
    const int capacity = static_cast<int>(std::min<std::size_t>(results.size(), 1u << 30));
    VisitCandidates({point.x, point.y, point.x, point.y}, layerMask, [&](std::uint32_t q) {
        const Cold& c = m_Cold[q];
        if (!m_Hot[q].shape.Contains(point)) return;
        int at = count;
        while (at > 0 && c.id < results[static_cast<std::size_t>(at - 1)]->GetInstanceID()) --at;
        if (at >= capacity) return;
        const int last = std::min(count, capacity - 1);
        for (int k = last; k > at; --k) results[static_cast<std::size_t>(k)] = results[static_cast<std::size_t>(k - 1)];
        results[static_cast<std::size_t>(at)] = c.collider;
        if (count < capacity) ++count;
    });
    return count;
}

void PhysicsWorld2D::DrawColliders(PhysicsDebugDraw2D& draw) const
{
    for (std::size_t i = 0; i < m_Cold.size(); ++i) {
        const Cold& c = m_Cold[i];
        if (!c.alive) continue;
        const Rgba color = c.isTrigger ? PhysicsDebugDraw2D::TriggerColor
                                       : (c.isStatic ? PhysicsDebugDraw2D::StaticColor : PhysicsDebugDraw2D::DynamicColor);
        const Shape2D& s = m_Hot[i].shape;
        if (s.kind == Shape2D::Kind::Circle) {
            draw.DrawCircle(s.center, s.radius, color);
            continue;
        }
        Vec2 corners[4];
        s.Corners(corners);
        for (int k = 0; k < 4; ++k) draw.DrawSegment(corners[k], corners[(k + 1) % 4], color);
    }
}

} // namespace engine
