// Proxies following their colliders. Membership (Register, Unregister, ColliderChanged, and
// the scan for colliders enabled before the world joined) claims and frees proxy slots and
// copies each collider's shape fields into its Cold record. Sync, the first phase of a step,
// re-places every moving proxy whose transform changed (writing Hot box and shape), files the
// moving ones by layer (m_LayerProxies, m_LayerCenters, m_LayerArea, m_DynamicLayers), and
// rebuilds the static grid and its per-layer lists when a static collider changed.
#include "engine/physics/PhysicsWorld2D.h"

#include <bit>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2DInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

using physics_detail::Prefetch;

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
    c.local = collider.LocalShape();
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
    if (c.contacts > 0) {
        m_Removed.emplace_back(proxy, c.generation);
        m_RemovalsPending = true;
    }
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
    const bool wasStatic = c.isStatic;
    c.isStatic = collider.IsStatic();
    if (wasStatic && !c.isStatic) m_Unindexed.push_back(proxy);
    if (wasStatic || c.isStatic) m_StaticDirty = true;
    c.local = collider.LocalShape();
    PlaceProxy(proxy);
}

void PhysicsWorld2D::PlaceProxy(std::uint32_t proxy)
{
    Cold& c = m_Cold[proxy];
    Hot& h = m_Hot[proxy];
    const Transform& t = c.object->GetTransform();
    // Field by field: copied whole, the shape goes through the stack in pieces of a size the
    // loads back cannot be forwarded from, which stalls every placement.
    const Shape2D shape = c.local.Place(t.WorldMatrix());
    h.box = shape.Bounds();
    h.shape.kind = shape.kind;
    h.shape.center = shape.center;
    h.shape.radius = shape.radius;
    h.shape.axisX = shape.axisX;
    h.shape.half = shape.half;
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

void PhysicsWorld2D::Sync()
{
    for (std::uint32_t layers = m_DynamicLayers; layers != 0; layers &= layers - 1) {
        m_LayerProxies[static_cast<std::size_t>(std::countr_zero(layers))].clear();
        m_LayerCenters[static_cast<std::size_t>(std::countr_zero(layers))].clear();
    }
    m_DynamicLayers = 0;

    const std::size_t n = m_Cold.size();
    constexpr std::size_t Ahead = 8;
    for (std::size_t i = 0; i < n; ++i) {
        // The objects lie scattered over the heap: ask for their flags and transforms early.
        if (i + Ahead < n) {
            if (const GameObject* ahead = m_Cold[i + Ahead].object) {
                const char* transform = reinterpret_cast<const char*>(&ahead->GetTransform());
                Prefetch(ahead);
                Prefetch(transform);
                Prefetch(transform + 64);
            }
        }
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
        const auto layer = static_cast<std::size_t>(std::countr_zero(h.layerBit));
        std::vector<std::uint32_t>& members = m_LayerProxies[layer];
        m_LayerArea[layer] = members.empty() ? h.box : m_LayerArea[layer].Union(h.box);
        members.push_back(proxy);
        m_LayerCenters[layer].push_back(CenterGrid2D::EntryOf(h.shape, proxy));
        m_DynamicLayers |= h.layerBit;
        c.inGrid = true;
    }
    m_Unindexed.clear();
    m_GridsBuilt = 0;
    if (m_StaticDirty) RebuildStaticGrid();
}

void PhysicsWorld2D::RebuildStaticGrid()
{
    m_StaticDirty = false;
    m_StaticIndexed.clear();
    for (std::uint32_t layers = m_StaticLayers; layers != 0; layers &= layers - 1)
        m_StaticByLayer[static_cast<std::size_t>(std::countr_zero(layers))].clear();
    m_StaticLayers = 0;
    Aabb2D area{};
    for (std::size_t i = 0; i < m_Cold.size(); ++i) {
        const Cold& c = m_Cold[i];
        if (!c.alive || !c.isStatic || c.dormant) continue;
        const Hot& h = m_Hot[i];
        if (h.layerBit == 0 || !h.box.IsFinite()) continue;
        area = m_StaticIndexed.empty() ? h.box : area.Union(h.box);
        m_StaticIndexed.push_back(static_cast<std::uint32_t>(i));
        m_StaticByLayer[static_cast<std::size_t>(std::countr_zero(h.layerBit))].push_back(static_cast<std::uint32_t>(i));
        m_StaticLayers |= h.layerBit;
    }
    m_StaticArea = area;
    m_StaticGrid.Build(area, m_StaticIndexed, m_Hot.data());
}

} // namespace engine
