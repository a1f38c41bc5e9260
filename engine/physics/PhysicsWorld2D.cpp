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
// intersection, so a pair spanning several cells is found once. Cells grow with coordinates,
// so that corner's cell is the later of the two boxes' first cells: the query's own first
// cell (r.x0, r.y0), unless the item starts further on, which it can only do in the cell it
// is met in.
// Makes room at `at` among the first `count` results (the last falls off when they are full)
// and returns the slot, or none when `at` lies beyond the room.
template <class T>
T* OpenSlot(std::span<T> results, int& count, int at)
{
    const int capacity = static_cast<int>(std::min<std::size_t>(results.size(), 1u << 30));
    if (at >= capacity) return nullptr;
    for (int k = std::min(count, capacity - 1); k > at; --k)
        results[static_cast<std::size_t>(k)] = results[static_cast<std::size_t>(k - 1)];
    if (count < capacity) ++count;
    return &results[static_cast<std::size_t>(at)];
}

inline bool IsReportCell(const UniformGrid2D& grid, const CellRange& r, const Aabb2D& item, int cx, int cy)
{
    return (cx == r.x0 || grid.CellX(item.minX) == cx) && (cy == r.y0 || grid.CellY(item.minY) == cy);
}

// A read hint. GCC 12 discards __builtin_prefetch of addresses it has loaded from memory as
// dead code, so on x86 the instruction is written out.
inline void Prefetch(const void* address)
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    if (address == nullptr) return;
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address);
#endif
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

const UniformGrid2D& PhysicsWorld2D::LayerGrid(std::uint32_t layer)
{
    const std::uint32_t bit = 1u << layer;
    if ((m_GridsBuilt & bit) == 0) {
        m_GridsBuilt |= bit;
        // Over the layer's own members only: a few bullets strayed far off must not stretch
        // (and clear) the enemies' grid over the whole extent every step. The grid reads these
        // boxes right after, so the pass mostly warms them.
        const std::vector<std::uint32_t>& members = m_LayerProxies[layer];
        m_LayerGrids[layer].Build(members.empty() ? Aabb2D{} : m_LayerArea[layer], members, m_Hot.data());
    }
    return m_LayerGrids[layer];
}

void PhysicsWorld2D::FindPairs()
{
    m_NewContacts.clear();
    const auto& matrix = PhysicsSettings::Matrix();
    std::array<PairTarget, Layers::Count + 1> targets{};
    const auto larger = [this](std::uint32_t la, std::uint32_t lb) {
        const std::size_t a = m_LayerProxies[la].size();
        const std::size_t b = m_LayerProxies[lb].size();
        return a > b || (a == b && la > lb);
    };
    // Each moving layer is filed by centres, and the colliders it pairs with walk it: the
    // static ones of its partner layers, the members of smaller moving partner layers, and
    // its own members when it pairs with itself. The largest layer (the bullets) is then
    // only ever filed, a few thousand walkers reading short runs of cells.
    for (std::uint32_t layers = m_DynamicLayers; layers != 0; layers &= layers - 1) {
        const auto lb = static_cast<std::uint32_t>(std::countr_zero(layers));
        const std::uint32_t partners = matrix[lb];
        const std::uint32_t self = partners & (1u << lb);
        std::uint32_t smaller = 0;
        for (std::uint32_t others = m_DynamicLayers & partners & ~self; others != 0; others &= others - 1) {
            const auto la = static_cast<std::uint32_t>(std::countr_zero(others));
            if (larger(lb, la)) smaller |= 1u << la;
        }
        const std::uint32_t statics = partners & m_StaticLayers;
        if ((smaller | self | statics) == 0) continue;

        // Only where the walkers are: members strayed far off would otherwise stretch the grid
        // (and the counts cleared every step) over the whole extent. Those land in its
        // border cells, still met exactly.
        Aabb2D walked{};
        bool any = false;
        const auto walk = [&](const Aabb2D& a) {
            walked = any ? walked.Union(a) : a;
            any = true;
        };
        if (self != 0) walk(m_LayerArea[lb]);
        if (statics != 0) walk(m_StaticArea);
        for (std::uint32_t la = smaller; la != 0; la &= la - 1) walk(m_LayerArea[static_cast<std::size_t>(std::countr_zero(la))]);
        const Aabb2D area = m_LayerArea[lb].Intersection(walked.Grown(1.0f));
        if (area.IsEmpty()) continue; // nothing of the layer comes near what it pairs with

        CenterGrid2D& grid = m_CenterGrids[lb];
        grid.Build(area, m_LayerCenters[lb], m_Hot.data(), m_Oversize);
        for (std::uint32_t ls = statics; ls != 0; ls &= ls - 1)
            WalkCenters(m_StaticByLayer[static_cast<std::size_t>(std::countr_zero(ls))], grid, false);
        for (std::uint32_t la = smaller; la != 0; la &= la - 1) {
            const auto layer = static_cast<std::size_t>(std::countr_zero(la));
            WalkCenters(SpatialOrder(m_LayerProxies[layer], m_LayerArea[layer]), grid, false);
        }
        if (self != 0) WalkCenters(SpatialOrder(m_LayerProxies[lb], m_LayerArea[lb]), grid, true);
        if (m_Oversize.empty()) continue;
        // The few too large to file walk the box grids of what they pair with instead, and
        // one another.
        int n = 0;
        for (std::uint32_t la = smaller; la != 0; la &= la - 1)
            targets[static_cast<std::size_t>(n++)] = {&LayerGrid(static_cast<std::uint32_t>(std::countr_zero(la))), Layers::AllMask, false};
        if (statics != 0) targets[static_cast<std::size_t>(n++)] = {&m_StaticGrid, statics, false};
        if (n > 0) QueryPairs(m_Oversize, targets.data(), n);
        if (self != 0) PairAmong(m_Oversize);
    }
    CompleteNewContacts();
    SortNewContacts();
}

void PhysicsWorld2D::WalkCenters(std::span<const std::uint32_t> walkers, const CenterGrid2D& grid, bool sameLayer)
{
    if (grid.Empty()) return;
    constexpr std::size_t Ahead = 8;
    const std::size_t count = walkers.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + Ahead < count) {
            const char* hot = reinterpret_cast<const char*>(&m_Hot[walkers[i + Ahead]]);
            Prefetch(hot);
            Prefetch(hot + sizeof(Hot) - 1); // records straddle cache lines
        }
        const std::uint32_t p = walkers[i];
        const Aabb2D box = m_Hot[p].box;
        const Shape2D shape = m_Hot[p].shape;
        // A walker filed in this grid itself takes each pair with a filed item from the lower
        // proxy; one too large to be filed meets every item only from its own side.
        const std::uint32_t firstItem = sameLayer && CenterGrid2D::Fits(shape, box) ? p + 1 : 0;
        const CellRange r = grid.Reach(box);
        // Items that are not circles are rare: their shapes are read from their records.
        const auto other = [&](const CenterEntry& e) {
            if (box.Overlaps(m_Hot[e.item].box) && shape.Overlaps(m_Hot[e.item].shape)) AddContact(p, e.item);
        };
        if (shape.kind == Shape2D::Kind::Circle) {
            const Vec2 center = shape.center;
            const float radius = shape.radius;
            for (int cy = r.y0; cy <= r.y1; ++cy)
                for (const CenterEntry& e : grid.Row(cy, r.x0, r.x1)) {
                    if (e.item < firstItem) continue;
                    if (e.radius < 0.0f)
                        other(e);
                    else if (Shape2D::CirclesOverlap(center, radius, e.center, e.radius))
                        AddContact(p, e.item);
                }
            continue;
        }
        for (int cy = r.y0; cy <= r.y1; ++cy)
            for (const CenterEntry& e : grid.Row(cy, r.x0, r.x1)) {
                if (e.item < firstItem) continue;
                if (e.radius < 0.0f) {
                    other(e);
                    continue;
                }
                // The circle's box first: the exact test against a box costs several of these.
                const bool near = (e.center.x - e.radius <= box.maxX) & (box.minX <= e.center.x + e.radius) &
                                  (e.center.y - e.radius <= box.maxY) & (box.minY <= e.center.y + e.radius);
                if (near && shape.Overlaps(Shape2D::Circle(e.center, e.radius))) AddContact(p, e.item);
            }
    }
}

void PhysicsWorld2D::PairAmong(const std::vector<std::uint32_t>& members)
{
    for (std::size_t i = 0; i < members.size(); ++i)
        for (std::size_t j = i + 1; j < members.size(); ++j) {
            const Hot& a = m_Hot[members[i]];
            const Hot& b = m_Hot[members[j]];
            if (a.box.Overlaps(b.box) && a.shape.Overlaps(b.shape)) AddContact(members[i], members[j]);
        }
}

void PhysicsWorld2D::SortNewContacts()
{
    // A radix sort of packed (key, index) words over only the bits the keys use, then one
    // gather: a few linear passes where a comparison sort moves the records n log n times.
    const std::size_t n = m_NewContacts.size();
    const auto byKey = [](const Contact& x, const Contact& y) { return x.key < y.key; };
    if (n < 256) {
        std::sort(m_NewContacts.begin(), m_NewContacts.end(), byKey);
        return;
    }
    std::uint32_t minA = ~0u, maxA = 0, minB = ~0u, maxB = 0;
    for (const Contact& c : m_NewContacts) {
        const auto a = static_cast<std::uint32_t>(c.key >> 32);
        const auto b = static_cast<std::uint32_t>(c.key);
        minA = std::min(minA, a);
        maxA = std::max(maxA, a);
        minB = std::min(minB, b);
        maxB = std::max(maxB, b);
    }
    const int bitsA = std::bit_width(maxA - minA);
    const int bitsB = std::bit_width(maxB - minB);
    const int indexBits = std::bit_width(n - 1);
    if (bitsA + bitsB + indexBits > 64) {
        std::sort(m_NewContacts.begin(), m_NewContacts.end(), byKey);
        return;
    }
    const auto grow = [n](auto& v) {
        if (v.capacity() < n) v.reserve(n + n / 2);
        v.resize(n);
    };
    grow(m_SortWords);
    grow(m_SortSpare);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t key = m_NewContacts[i].key;
        const std::uint64_t a = static_cast<std::uint32_t>(key >> 32) - minA;
        const std::uint64_t b = static_cast<std::uint32_t>(key) - minB;
        m_SortWords[i] = ((a << bitsB | b) << indexBits) | i;
    }
    constexpr int DigitBits = 11;
    constexpr std::uint64_t DigitMask = (1u << DigitBits) - 1;
    std::array<std::uint32_t, 1u << DigitBits> count;
    for (int shift = indexBits; shift < indexBits + bitsA + bitsB; shift += DigitBits) {
        count.fill(0u);
        for (const std::uint64_t w : m_SortWords) ++count[(w >> shift) & DigitMask];
        if (count[(m_SortWords[0] >> shift) & DigitMask] == n) continue; // one digit for all
        std::uint32_t sum = 0;
        for (std::uint32_t& c : count) {
            const std::uint32_t here = c;
            c = sum;
            sum += here;
        }
        for (const std::uint64_t w : m_SortWords) m_SortSpare[count[(w >> shift) & DigitMask]++] = w;
        m_SortWords.swap(m_SortSpare);
    }
    // The gathered list takes the place of the scratch one; all three buffers keep one size.
    if (m_SortedContacts.capacity() < m_NewContacts.capacity()) m_SortedContacts.reserve(m_NewContacts.capacity());
    m_SortedContacts.resize(n);
    const std::uint64_t indexMask = (std::uint64_t{1} << indexBits) - 1;
    for (std::size_t i = 0; i < n; ++i) m_SortedContacts[i] = m_NewContacts[m_SortWords[i] & indexMask];
    m_NewContacts.swap(m_SortedContacts);
}

const std::vector<std::uint32_t>& PhysicsWorld2D::SpatialOrder(const std::vector<std::uint32_t>& members,
                                                               const Aabb2D& area)
{
    // Small layers fit in cache whatever their order.
    if (members.size() < 1024) return members;
    // Tiles of one cell: queries in a row share their cells, and walk the grids' arrays (laid
    // out by rows too) forwards. A world more than 256 cells across gets coarser tiles.
    // Capped so that a world whose extent overflows still divides to numbers, never to NaN.
    const float tileSide =
        std::min(std::max({1.0f, (area.maxX - area.minX) / 256.0f, (area.maxY - area.minY) / 256.0f}), 1e30f);
    const auto tiles = [tileSide](float extent) {
        return static_cast<std::uint32_t>(std::clamp(extent / tileSide, 0.0f, 255.0f)) + 1u;
    };
    const std::uint32_t tilesX = tiles(area.maxX - area.minX);
    const std::uint32_t tilesY = tiles(area.maxY - area.minY);
    const auto tileOf = [&](const Aabb2D& box) {
        const auto tx = static_cast<std::uint32_t>(std::clamp((box.minX - area.minX) / tileSide, 0.0f, static_cast<float>(tilesX - 1)));
        const auto ty = static_cast<std::uint32_t>(std::clamp((box.minY - area.minY) / tileSide, 0.0f, static_cast<float>(tilesY - 1)));
        return ty * tilesX + tx;
    };
    // Room for the most tiles at once: a crowd spreading out would otherwise grow it in steps.
    if (m_TileStart.capacity() == 0) m_TileStart.reserve(256u * 256u + 1u);
    m_TileStart.assign(static_cast<std::size_t>(tilesX) * tilesY + 1, 0u);
    m_TileOf.resize(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        m_TileOf[i] = tileOf(m_Hot[members[i]].box);
        ++m_TileStart[m_TileOf[i] + 1];
    }
    for (std::size_t t = 1; t < m_TileStart.size(); ++t) m_TileStart[t] += m_TileStart[t - 1];
    m_Ordered.resize(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) m_Ordered[m_TileStart[m_TileOf[i]]++] = members[i];
    return m_Ordered;
}

void PhysicsWorld2D::QueryPairs(const std::vector<std::uint32_t>& queries, const PairTarget* targets, int targetCount)
{
    constexpr std::size_t Ahead = 8;
    const std::size_t count = queries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + Ahead < count) {
            const std::uint32_t ahead = queries[i + Ahead];
            const char* hot = reinterpret_cast<const char*>(&m_Hot[ahead]);
            Prefetch(hot);
            Prefetch(hot + sizeof(Hot) - 1); // records straddle cache lines
            Prefetch(&m_Cold[ahead]);        // read when a pair is found
        }
        const std::uint32_t p = queries[i];
        const Aabb2D box = m_Hot[p].box;
        const Shape2D shape = m_Hot[p].shape;
        const CellRange floors = UniformGrid2D::Floors(box);
        for (int t = 0; t < targetCount; ++t) {
            const PairTarget& target = targets[t];
            const UniformGrid2D& grid = *target.grid;
            const std::uint32_t layers = target.layers;
            const std::uint32_t firstItem = target.sameLayer ? p + 1 : 0; // each pair from its lower proxy
            const CellRange r = grid.RangeOfFloors(floors);
            for (int cy = r.y0; cy <= r.y1; ++cy)
                for (int cx = r.x0; cx <= r.x1; ++cx)
                    for (const GridEntry& e : grid.Cell(cx, cy)) {
                        // One branch for all the cheap tests: their outcomes are random, and
                        // each of them mispredicted costs more than all of them computed.
                        const bool candidate = ((e.layerBit & layers) != 0) & (e.item >= firstItem) &
                                               (box.minX <= e.box.maxX) & (e.box.minX <= box.maxX) &
                                               (box.minY <= e.box.maxY) & (e.box.minY <= box.maxY);
                        if (!candidate) continue;
                        if (!IsReportCell(grid, r, e.box, cx, cy)) continue;
                        if (!shape.Overlaps(m_Hot[e.item].shape)) continue;
                        AddContact(p, e.item);
                    }
        }
    }
}

void PhysicsWorld2D::AddContact(std::uint32_t p, std::uint32_t q)
{
    // Only the two proxies: the rest is read in one pass afterwards (CompleteNewContacts),
    // where the scattered records of many pairs are fetched at once instead of one by one.
    Contact& c = m_NewContacts.emplace_back();
    c.a = p;
    c.b = q;
}

void PhysicsWorld2D::CompleteNewContacts()
{
    constexpr std::size_t Ahead = 8;
    const std::size_t n = m_NewContacts.size();
    std::size_t kept = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (k + Ahead < n) {
            Prefetch(&m_Cold[m_NewContacts[k + Ahead].a]);
            Prefetch(&m_Cold[m_NewContacts[k + Ahead].b]);
        }
        const std::uint32_t p = m_NewContacts[k].a;
        const std::uint32_t q = m_NewContacts[k].b;
        Cold& cp = m_Cold[p];
        Cold& cq = m_Cold[q];
        if (cp.object == cq.object) continue;
        const bool pFirst = static_cast<std::uint32_t>(cp.id) < static_cast<std::uint32_t>(cq.id);
        Cold& ca = pFirst ? cp : cq;
        Cold& cb = pFirst ? cq : cp;
        ++ca.contacts;
        ++cb.contacts;
        Contact& c = m_NewContacts[kept++];
        c.key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(ca.id)) << 32 | static_cast<std::uint32_t>(cb.id);
        c.a = pFirst ? p : q;
        c.b = pFirst ? q : p;
        c.genA = ca.generation;
        c.genB = cb.generation;
        c.colliderA = ca.collider;
        c.colliderB = cb.collider;
        c.flags = 0;
    }
    m_NewContacts.resize(kept);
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
    // The two lists trade places every step: keep them equally roomy so neither grows alone.
    if (m_NewContacts.capacity() < m_Contacts.capacity()) m_NewContacts.reserve(m_Contacts.capacity());
    if (m_Exits.capacity() < m_Contacts.capacity() / 4) m_Exits.reserve(m_Contacts.capacity() / 4);
    m_IndexStale = true;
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
    // Delivery walks objects scattered over the heap: fetch a few pairs ahead, the colliders
    // and objects first, then (once those have arrived) the component lists and components.
    constexpr std::size_t FarAhead = 8;
    constexpr std::size_t NearAhead = 4;
    const auto fetchObject = [](const GameObject* object) {
        // Its flags and its component list sit a few cache lines into the object.
        const char* bytes = reinterpret_cast<const char*>(object);
        Prefetch(bytes);
        Prefetch(bytes + 64);
        Prefetch(&object->Components());
    };
    const auto fetchFar = [this, &fetchObject](std::size_t k) {
        const Contact& c = m_Contacts[k];
        Prefetch(c.colliderA);
        Prefetch(c.colliderB);
        if (const GameObject* a = m_Cold[c.a].object) fetchObject(a);
        if (const GameObject* b = m_Cold[c.b].object) fetchObject(b);
    };
    const auto fetchNear = [this](std::size_t k) {
        const Contact& c = m_Contacts[k];
        if ((c.flags & Ended) != 0) return; // its collider may be gone
        for (const Collider2D* collider : {c.colliderA, c.colliderB}) {
            const auto& components = collider->GetGameObject().Components();
            Prefetch(components.data());
            const std::size_t n = std::min<std::size_t>(components.size(), 3);
            for (std::size_t i = 0; i < n; ++i) Prefetch(components[i].get());
        }
    };
    const std::size_t total = m_Contacts.size();
    for (std::size_t k = 0; k < std::min(total, FarAhead); ++k) fetchFar(k);
    for (std::size_t k = 0; k < std::min(total, NearAhead); ++k) fetchNear(k);
    for (std::size_t k = 0; k < m_Contacts.size(); ++k) {
        if (k + FarAhead < total) fetchFar(k + FarAhead);
        if (k + NearAhead < total) fetchNear(k + NearAhead);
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
    const Component::Phase phase = kind == Kind::Enter  ? Component::PhaseTriggerEnter
                                   : kind == Kind::Stay ? Component::PhaseTriggerStay
                                                        : Component::PhaseTriggerExit;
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
                for (const GridEntry& e : grid.Cell(cx, cy)) consider(e.item);
    };
    if ((layerMask & m_StaticLayers) != 0) walk(m_StaticGrid);
    for (std::uint32_t layers = m_DynamicLayers & layerMask; layers != 0; layers &= layers - 1)
        walk(LayerGrid(static_cast<std::uint32_t>(std::countr_zero(layers))));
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
        RaycastHit2D* r = OpenSlot(results, count, at);
        if (r == nullptr) return;
        r->collider = Handle<Collider2D>(c.collider);
        r->point = h.point;
        r->normal = h.normal;
        r->distance = h.distance;
        r->fraction = distance > 0.0f ? h.distance / distance : 0.0f;
        r->centroid = shape.center + dir * h.distance;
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
    VisitCandidates({point.x, point.y, point.x, point.y}, layerMask, [&](std::uint32_t q) {
        const Cold& c = m_Cold[q];
        if (!m_Hot[q].shape.Contains(point)) return;
        int at = count;
        while (at > 0 && c.id < results[static_cast<std::size_t>(at - 1)]->GetInstanceID()) --at;
        if (Collider2D** slot = OpenSlot(results, count, at)) *slot = c.collider;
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
