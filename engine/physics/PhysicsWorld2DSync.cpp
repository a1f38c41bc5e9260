// Proxies following their colliders. Membership (Register, Unregister, ColliderChanged, and
// the scan for colliders enabled before the world joined) claims and frees proxy slots, copies
// each collider's shape fields into its Cold record and watches its object. The watch calls
// store the object's world matrix into its proxies' m_Placed records whenever it moves
// (ObjectMoved), and its layer and destruction mark besides when one of those changes
// (ObjectChanged). Sync, the first phase of a step, takes the placements
// that changed into Hot (box, shape, layer), files the moving proxies by layer
// (m_LayerProxies, m_LayerCenters, m_LayerArea, m_DynamicLayers), and rebuilds the static grid
// and its per-layer lists when a static collider changed. It reads no object: at tens of
// thousands of bullets those lie far beyond the caches, and they were just in them when moved.
#include "engine/physics/PhysicsWorld2D.h"

#include <bit>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2DInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

void PhysicsWorld2D::Register(Collider2D& collider)
{
    if (collider.m_World == this) return;
    std::uint32_t proxy;
    if (collider.m_LastWorld == this && m_Cold[collider.m_Proxy].home == &collider) {
        // Back in the slot it had: a pooled crowd keeps its proxies in the order it was made
        // in, which is the order its behaviours move it in, so the watch calls write the
        // placements in turn and the step reads them in turn.
        proxy = collider.m_Proxy;
    } else {
        if (collider.m_LastWorld != nullptr) collider.m_LastWorld->ColliderFreed(collider);
        if (!m_Free.empty()) {
            proxy = m_Free.back();
            m_Free.pop_back();
        } else {
            proxy = static_cast<std::uint32_t>(m_Cold.size());
            m_Hot.emplace_back();
            m_Cold.emplace_back();
            m_Placed.emplace_back();
            m_Takes.emplace_back();
        }
    }
    Cold& c = m_Cold[proxy];
    c.home = &collider;
    c.collider = &collider;
    c.object = &collider.GetGameObject();
    c.id = collider.GetInstanceID();
    c.contacts = 0;
    c.alive = true;
    c.isStatic = collider.IsStatic();
    c.isTrigger = collider.IsTrigger();
    c.dormant = false;
    Placed& placed = m_Placed[proxy];
    placed.local = collider.LocalShape();
    placed.alive = true;
    placed.isStatic = c.isStatic;
    collider.m_World = this;
    collider.m_LastWorld = this;
    collider.m_Proxy = proxy;
    ++m_ProxyCount;
    Watch(proxy);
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
    Unwatch(proxy);
    c.alive = false;
    m_Placed[proxy].alive = false;
    ++c.generation; // every record naming the old generation now reads as stale
    c.contacts = 0;
    c.collider = nullptr;
    c.object = nullptr;
    m_Hot[proxy].layerBit = 0;
    --m_ProxyCount; // the slot stays the collider's own until it is freed (ColliderFreed)
    collider.m_World = nullptr;
}

void PhysicsWorld2D::ColliderFreed(Collider2D& collider)
{
    if (collider.m_LastWorld != this) return;
    collider.m_LastWorld = nullptr;
    Cold& c = m_Cold[collider.m_Proxy];
    if (c.home != &collider || c.alive) return;
    c.home = nullptr;
    m_Free.push_back(collider.m_Proxy);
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
    m_Placed[proxy].isStatic = c.isStatic;
    m_Placed[proxy].local = collider.LocalShape();
    PlaceProxy(proxy);
}

void PhysicsWorld2D::Watch(std::uint32_t proxy)
{
    Cold& c = m_Cold[proxy];
    Transform& t = c.object->GetTransform();
    c.nextOnObject = Cold::NoProxy;
    bool& polled = m_Placed[proxy].polled;
    polled = false;
    if (t.Watcher() == nullptr) {
        t.SetWatcher(this, proxy);
    } else if (t.Watcher() == this) {
        // A second collider on the object: the new head of a chain, which the tag marks so that
        // objects of one collider, nearly all, never read it.
        c.nextOnObject = t.WatchTag() & ~Cold::Chained;
        t.SetWatcher(this, proxy | Cold::Chained);
    } else {
        polled = true;
    }
}

void PhysicsWorld2D::Unwatch(std::uint32_t proxy)
{
    Cold& c = m_Cold[proxy];
    if (m_Placed[proxy].polled) return;
    Transform& t = c.object->GetTransform();
    if (t.Watcher() != this) return;
    std::uint32_t head = t.WatchTag() & ~Cold::Chained;
    if (head == proxy) {
        head = c.nextOnObject;
    } else {
        for (std::uint32_t p = head; p != Cold::NoProxy; p = m_Cold[p].nextOnObject)
            if (m_Cold[p].nextOnObject == proxy) {
                m_Cold[p].nextOnObject = c.nextOnObject;
                break;
            }
    }
    c.nextOnObject = Cold::NoProxy;
    if (head == Cold::NoProxy)
        t.SetWatcher(nullptr, 0);
    else
        t.SetWatcher(this, m_Cold[head].nextOnObject == Cold::NoProxy ? head : head | Cold::Chained);
}

void PhysicsWorld2D::ObjectChanged(GameObject& object, std::uint32_t tag)
{
    if ((tag & Cold::Chained) == 0) {
        Refresh(object, tag);
        return;
    }
    for (std::uint32_t p = tag & ~Cold::Chained; p != Cold::NoProxy; p = m_Cold[p].nextOnObject) Refresh(object, p);
}

void PhysicsWorld2D::ObjectMoved(GameObject& object, std::uint32_t tag)
{
    // The layer and the destruction mark come through ObjectChanged: a move reads neither, as
    // they sit on a line of the object that moving it does not bring in.
    const Affine2& world = object.GetTransform().WorldMatrix();
    if ((tag & Cold::Chained) == 0) {
        StoreMove(world, tag);
        return;
    }
    for (std::uint32_t p = tag & ~Cold::Chained; p != Cold::NoProxy; p = m_Cold[p].nextOnObject) StoreMove(world, p);
}

bool PhysicsWorld2D::PlacedObject(const Collider2D& collider, Vec3& position, int& layer) const
{
    if (collider.m_World != this) return false;
    const Placed& placed = m_Placed[collider.m_Proxy];
    if (placed.polled || placed.layerBit == 0) return false;
    position = {placed.world.tx, placed.world.ty, placed.world.tz};
    layer = std::countr_zero(placed.layerBit);
    return true;
}

void PhysicsWorld2D::ObjectCallbacksChanged(GameObject& object, std::uint32_t tag)
{
    if ((tag & Cold::Chained) == 0) {
        NoteTakes(object, tag);
        return;
    }
    for (std::uint32_t p = tag & ~Cold::Chained; p != Cold::NoProxy; p = m_Cold[p].nextOnObject) NoteTakes(object, p);
}

void PhysicsWorld2D::NoteTakes(const GameObject& object, std::uint32_t proxy)
{
    using namespace physics_detail;
    if (m_Placed[proxy].polled) {
        // Not told of its changes: every side of it is delivered, and its mark read from it.
        m_Takes[proxy] = TakesTriggers | TakesPolled;
        return;
    }
    std::uint8_t takes = object.IsDestroying() ? TakesDestroying : 0;
    for (const Component::Phase phase : {Component::PhaseTriggerEnter, Component::PhaseTriggerStay, Component::PhaseTriggerExit})
        if (object.MayTake(phase)) takes = static_cast<std::uint8_t>(takes | phase);
    m_Takes[proxy] = takes;
}

void PhysicsWorld2D::StoreMove(const Affine2& world, std::uint32_t proxy)
{
    // Stores only, into the proxy's placement record: a watch call waits for no memory of the
    // world, whose records for a crowd lie beyond the caches.
    Placed& placed = m_Placed[proxy];
    // Field by field: a copy in wider pieces reads across the stores that just wrote the
    // matrix, and waits for every one of them.
    placed.world.a = world.a;
    placed.world.b = world.b;
    placed.world.c = world.c;
    placed.world.d = world.d;
    placed.world.tx = world.tx;
    placed.world.ty = world.ty;
    placed.world.tz = world.tz;
    placed.moved = true;
}

void PhysicsWorld2D::Refresh(const GameObject& object, std::uint32_t proxy)
{
    StoreMove(object.GetTransform().WorldMatrix(), proxy);
    Placed& placed = m_Placed[proxy];
    placed.layerBit = Layers::Mask(object.Layer());
    placed.destroying = object.IsDestroying();
    NoteTakes(object, proxy);
}

inline Aabb2D PhysicsWorld2D::TakePlacement(std::uint32_t proxy)
{
    Placed& placed = m_Placed[proxy];
    Hot& h = m_Hot[proxy];
    const Aabb2D box = placed.local.PlaceInto(placed.world, h.shape);
    h.box = box;
    h.layerBit = placed.layerBit;
    placed.moved = false;
    if (placed.isStatic) m_Cold[proxy].dormant = placed.destroying;
    return box;
}

void PhysicsWorld2D::PlaceProxy(std::uint32_t proxy)
{
    Refresh(*m_Cold[proxy].object, proxy);
    TakePlacement(proxy);
    m_UnindexedLayers |= m_Hot[proxy].layerBit;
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
    for (std::size_t i = 0; i < n; ++i) {
        const Placed& placed = m_Placed[i];
        if (!placed.alive) continue;
        const auto proxy = static_cast<std::uint32_t>(i);
        if (placed.polled) Refresh(*m_Cold[i].object, proxy);
        const Hot& h = m_Hot[i];
        // The bounds in hand when just placed: read back from the record, they would wait for
        // the stores that wrote them.
        Aabb2D box;
        if (placed.moved) {
            box = TakePlacement(proxy);
            if (placed.isStatic) m_StaticDirty = true;
        } else {
            box = h.box;
        }
        // Marked for destruction: it overlaps nothing any more, so its partners hear their exits.
        if (placed.isStatic || placed.destroying) continue;
        if (placed.layerBit == 0 || !box.IsFinite()) continue;
        const auto layer = static_cast<std::size_t>(std::countr_zero(placed.layerBit));
        std::vector<std::uint32_t>& members = m_LayerProxies[layer];
        m_LayerArea[layer] = members.empty() ? box : m_LayerArea[layer].Union(box);
        members.push_back(proxy);
        m_LayerCenters[layer].push_back(CenterGrid2D::EntryOf(h.shape, proxy));
        m_DynamicLayers |= placed.layerBit;
    }
    m_Unindexed.clear();
    m_UnindexedLayers = 0;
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
