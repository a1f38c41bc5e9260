// The scene's trigger physics: added with `scene.AddSystem<PhysicsWorld2D>()`, it runs on every
// fixed step after the behaviours' FixedUpdate.
//
// A step syncs every moving collider to its transform, finds the overlapping pairs through
// grids of one-unit cells (each moving layer filed by centres every step; the static colliders
// only walk them, and keep a grid of their own for queries, rebuilt only when one of them
// changes) and delivers to every enabled component of both objects, the lower collider
// instance id first, pairs ordered by their two instance ids:
//
//   OnTriggerExit2D   for pairs that no longer overlap (all exits come first)
//   OnTriggerEnter2D  on the first step of an overlap
//   OnTriggerStay2D   on every step of an overlap, the first one included
//
// Pairs are filtered by the layer matrix (PhysicsSettings); two static colliders never notify
// each other, nor do two colliders on the same object. Touching counts as overlapping.
//
// Leaving: a collider that is disabled, or whose object is deactivated, takes part in nothing
// more from that moment. The exits of its pairs are delivered at the end of the step in
// progress, else at the start of the next step, else (for a collider being destroyed) in its
// OnDestroy, whichever comes first; only objects still active and not being destroyed hear
// them. An object marked for destruction stops overlapping at the next step, so its partners
// hear their exits then, and hears nothing more itself, from the callback in progress on.
//
// Queries (casts, point tests) see other colliders where the last step, or their enabling,
// placed them; the querying collider is taken where its transform is now.
//
// The world watches its colliders' objects (ObjectWatcher): a move stores the object's world
// matrix into the proxy's placement record at once, while the object is in cache (a layer change
// or a destruction mark its layer and mark too), and the next step places the shape from it. So
// a step reads no object of the scene until it delivers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/Aabb2D.h"
#include "engine/physics/CenterGrid2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/UniformGrid2D.h"
#include "engine/scene/Layers.h"
#include "engine/scene/ObjectWatcher.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Collider2D;
class GameObject;
class PhysicsDebugDraw2D;
struct Affine2;

class PhysicsWorld2D : public SceneSystem, private ObjectWatcher {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D() override;

    void FixedStep(Scene& scene) override;

    // Sweeps `caster` from where it is now along `direction` over `distance` and writes the
    // colliders it meets into `results`, nearest first (ties by instance id); returns how many.
    // Colliders on the caster's own object are skipped, and so are trigger colliders unless
    // the filter uses them. When more are met than `results` holds, the nearest are kept.
    int Cast(
        const Collider2D& caster, Vec2 direction, float distance, const ContactFilter2D& filter, std::span<RaycastHit2D> results);
    // The same from `shape`, the caster's placement as its caller has it in hand.
    int Cast(const Collider2D& caster, const Shape2D& shape, Vec2 direction, float distance, const ContactFilter2D& filter,
        std::span<RaycastHit2D> results);
    // The collider with the lowest instance id holding the point (outline included), or null.
    Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = Layers::AllMask);
    // Every collider holding the point, by instance id; returns how many were written.
    int OverlapPointAll(Vec2 point, std::uint32_t layerMask, std::span<Collider2D*> results);

    // A registered collider's object's world position and layer, the numbers its transform and
    // the object answer, as the watch calls keep them for the next step: one record of the world
    // instead of two or three lines of the object, for a trigger that asks after every collider
    // inside it on every step. False, and nothing written, when the collider is not here or its
    // object is watched by another system (then the world hears of it only at its steps).
    bool PlacedObject(const Collider2D& collider, Vec3& position, int& layer) const;

    // Outlines every registered collider.
    void DrawColliders(PhysicsDebugDraw2D& draw) const;

    std::size_t ColliderCount() const { return m_ProxyCount; }
    // Pairs overlapping as of the last step.
    std::size_t ContactCount() const;

    // Called by colliders.
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void ColliderChanged(Collider2D& collider);
    void ColliderDestroyed(Collider2D& collider);
    // The collider is going for good: the slot kept for it while it was away is free again.
    void ColliderFreed(Collider2D& collider);

private:
    // The records and helpers behind these members live in PhysicsWorld2DInternal.h; the
    // member functions are spread over one file per phase (PhysicsWorld2D*.cpp).
    struct Hot; // a proxy's box, placed shape and layer: what every pair test reads
    struct Cold; // the rest of a proxy: collider, object, ids, counters, flags
    struct Placed; // where its object's last change put a proxy, for the next step to take
    struct Contact; // one overlapping pair, naming its proxies and their generations
    struct PairTarget; // a box grid that oversize colliders query for their pairs
    enum ContactFlags : std::uint8_t;
    enum class Kind;

    void ScanScene(Scene& scene);
    void Sync();
    void RebuildStaticGrid();
    void FindPairs();
    void QueryPairs(const std::vector<std::uint32_t>& queries, const PairTarget* targets, int targetCount);
    // Pairs of `walkers` with the items of `grid`; `sameLayer` when the walkers' own layer is
    // the one filed, where each pair is taken from its lower proxy.
    void WalkCenters(std::span<const std::uint32_t> walkers, const CenterGrid2D& grid, bool sameLayer);
    // Pairs within the oversize members of a layer that pairs with itself.
    void PairAmong(const std::vector<std::uint32_t>& members);
    const UniformGrid2D& LayerGrid(std::uint32_t layer);
    // The members of a layer in row order of the cells their boxes start in (tiles of one cell,
    // coarser beyond 256 a side), so consecutive queries walk the same cells and the grids in order.
    const std::vector<std::uint32_t>& SpatialOrder(const std::vector<std::uint32_t>& members, const Aabb2D& area);
    void AddContact(std::uint32_t p, std::uint32_t q);
    void CompleteNewContacts();
    void SortNewContacts();
    void Merge();
    void Dispatch();
    void SettleRemovals();
    void BuildContactIndex();
    void Release(std::uint32_t proxy, std::uint32_t generation);
    bool Live(std::uint32_t proxy, std::uint32_t generation) const;
    // Delivers to one side of a pair (its A side when `toA`); returns whether the pair can still
    // take further notifications this step.
    bool Deliver(const Contact& c, bool toA, Kind kind);
    void DeliverExit(const Contact& c);
    // Whether a live proxy's object takes none of `phase`, so that delivering to it would call nothing.
    bool Skips(std::uint32_t proxy, std::uint8_t phase) const;
    // Whether the collider in a proxy's slot is still registered here and its object not marked
    // for destruction: what a pair needs of its other side to go on.
    bool Stays(std::uint32_t proxy, const Collider2D* collider) const;
    void ForgetCollider(const Collider2D& collider);
    void PlaceProxy(std::uint32_t proxy);
    // Places a proxy from its object into m_Placed (the step copies it into m_Hot).
    void Refresh(const GameObject& object, std::uint32_t proxy);
    // Places the proxy's shape from its placement record into m_Hot; returns its bounds.
    Aabb2D TakePlacement(std::uint32_t proxy);
    void ObjectChanged(GameObject& object, std::uint32_t tag) override;
    void ObjectMoved(GameObject& object, std::uint32_t tag) override;
    void ObjectCallbacksChanged(GameObject& object, std::uint32_t tag) override;
    // Copies what the proxy's object takes and its destruction mark into m_Takes.
    void NoteTakes(const GameObject& object, std::uint32_t proxy);
    // Stores a proxy's new world matrix into m_Placed and marks it moved.
    void StoreMove(const Affine2& world, std::uint32_t proxy);
    void Watch(std::uint32_t proxy);
    void Unwatch(std::uint32_t proxy);

    template <class Visit>
    void VisitCandidates(const Aabb2D& area, std::uint32_t layerMask, Visit&& visit);

    std::vector<Hot> m_Hot;
    std::vector<Cold> m_Cold;
    std::vector<Placed> m_Placed;
    // Per proxy: the trigger phases its object takes (GameObject::MayTake) and its destruction
    // mark, kept by the watch calls, so that delivery passes over a side that takes nothing, and
    // tells whether a pair goes on, without reading the objects. A byte a proxy, it stays in cache.
    std::vector<std::uint8_t> m_Takes;
    std::vector<std::uint32_t> m_Free;
    std::size_t m_ProxyCount = 0;

    std::array<std::vector<std::uint32_t>, Layers::Count> m_LayerProxies;
    std::array<UniformGrid2D, Layers::Count> m_LayerGrids; // for casts, and oversize members
    std::array<CenterGrid2D, Layers::Count> m_CenterGrids; // for the pairs of each step
    std::array<Aabb2D, Layers::Count> m_LayerArea{};
    std::array<std::vector<CenterEntry>, Layers::Count> m_LayerCenters; // m_LayerProxies as filed
    std::vector<std::uint32_t> m_Oversize; // members of the layer being paired that no centre grid takes
    std::uint32_t m_DynamicLayers = 0;
    std::uint32_t m_GridsBuilt = 0; // layers whose grid matches the last sync (built on first use)
    std::vector<std::uint32_t> m_Ordered; // scratch of SpatialOrder
    std::vector<std::uint32_t> m_TileStart; // scratch of SpatialOrder
    std::vector<std::uint32_t> m_TileOf; // scratch of SpatialOrder
    std::vector<std::uint32_t> m_Unindexed; // dynamic proxies joined since the grids were built
    // Every layer bit placed since the grids were built, so a query of other layers passes over
    // the crowd of bullets fired this step without reading each one's records.
    std::uint32_t m_UnindexedLayers = 0;

    std::vector<std::uint32_t> m_StaticIndexed;
    std::array<std::vector<std::uint32_t>, Layers::Count> m_StaticByLayer;
    UniformGrid2D m_StaticGrid;
    Aabb2D m_StaticArea{};
    std::uint32_t m_StaticLayers = 0;
    bool m_StaticDirty = false;

    std::vector<Contact> m_Contacts; // overlaps as of the last step, sorted by key
    std::vector<Contact> m_NewContacts; // scratch of the step in progress
    std::vector<Contact> m_SortedContacts; // scratch of SortNewContacts
    std::vector<std::uint64_t> m_SortWords; // scratch of SortNewContacts
    std::vector<std::uint64_t> m_SortSpare; // scratch of SortNewContacts
    std::vector<Contact> m_Exits; // exits awaiting delivery in the step in progress
    // Proxies that left while named by contacts: (slot, generation it had).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_Removed;
    // Contacts of each proxy slot (indices into m_Contacts), built on demand after a step.
    std::vector<std::uint32_t> m_ContactStart;
    std::vector<std::uint32_t> m_ContactIndex;
    bool m_IndexStale = true;

    std::uint32_t m_Stamp = 0;
    bool m_Scanned = false;
    bool m_InStep = false;
    bool m_RemovalsPending = false;
    bool m_Settling = false;
};

} // namespace engine
