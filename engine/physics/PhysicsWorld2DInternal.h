// The inside of PhysicsWorld2D, shared by the files of its phases and by nothing else: the
// proxy records, the contact records, and the small helpers several phases use.
//
// Each registered collider owns one proxy slot, split in two records: `Hot` (box, placed shape,
// layer), read by every pair test, packed tight; `Cold` (collider, object, ids, counters,
// flags), read once a pair is found. A `Contact` names its two proxies with the generations
// they had, so a slot reused by another collider never answers for the old one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "engine/physics/LocalShape2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Shape2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefetch.h"

namespace engine {

struct PhysicsWorld2D::Hot {
    Aabb2D box;
    Shape2D shape;
    std::uint32_t layerBit = 0;
};

struct PhysicsWorld2D::Cold {
    static constexpr std::uint32_t NoProxy = ~0u;
    static constexpr std::uint32_t Chained = 1u << 31; // in a watch tag: more proxies follow the head

    Collider2D* collider = nullptr;
    GameObject* object = nullptr;
    Collider2D* home = nullptr; // the collider whose slot this is, joined or not, until it is freed
    std::int32_t id = 0;
    std::uint32_t generation = 1;
    std::uint32_t contacts = 0; // live contact records naming this proxy
    std::uint32_t stamp = 0; // query de-duplication
    std::uint32_t nextOnObject = NoProxy; // the next proxy of a chain on one object
    bool alive = false;
    bool isStatic = false;
    bool isTrigger = false;
    bool dormant = false; // static, on an object marked for destruction: out of the grid
};

// Where its object's last change put a proxy (what a watch call writes, and all it writes),
// and what the sync pass needs besides, so that it reads one line a proxy.
struct alignas(64) PhysicsWorld2D::Placed {
    Affine2 world; // the object's world matrix
    LocalShape2D local; // the collider's shape fields, refreshed when they change
    std::uint32_t layerBit = 0;
    bool moved = false; // changed since the last step took it
    bool destroying = false; // its object is marked for destruction
    bool alive = false; // as Cold::alive
    bool isStatic = false; // as Cold::isStatic
    bool polled = false; // its object has another watcher: re-placed on every step instead
};

enum PhysicsWorld2D::ContactFlags : std::uint8_t { Announced = 1, Ended = 2 };

namespace physics_detail {
// The bits of PhysicsWorld2D::m_Takes besides the trigger phases (Component::Phase).
constexpr std::uint8_t TakesTriggers = Component::PhaseTriggerEnter | Component::PhaseTriggerStay | Component::PhaseTriggerExit;
constexpr std::uint8_t TakesPolled = 0x40; // another system watches the object: the byte is not kept, read the object
constexpr std::uint8_t TakesDestroying = 0x80;
} // namespace physics_detail

struct PhysicsWorld2D::Contact {
    std::uint64_t key = 0; // lower instance id << 32 | higher
    std::uint32_t a = 0; // proxy of the lower id
    std::uint32_t b = 0;
    std::uint32_t genA = 0;
    std::uint32_t genB = 0;
    Collider2D* colliderA = nullptr;
    Collider2D* colliderB = nullptr;
    std::uint8_t flags = 0;
};

enum class PhysicsWorld2D::Kind { Enter, Stay, Exit };

struct PhysicsWorld2D::PairTarget {
    const UniformGrid2D* grid = nullptr;
    std::uint32_t layers = 0; // layers of the grid's items that pair with the query side
    bool sameLayer = false; // the query side's own grid: each pair from its lower proxy
};

inline bool PhysicsWorld2D::Live(std::uint32_t proxy, std::uint32_t generation) const
{
    const Cold& c = m_Cold[proxy];
    return c.alive && c.generation == generation;
}

inline bool PhysicsWorld2D::Skips(std::uint32_t proxy, std::uint8_t phase) const { return (m_Takes[proxy] & phase) == 0; }

inline bool PhysicsWorld2D::Stays(std::uint32_t proxy, const Collider2D* collider) const
{
    const Cold& c = m_Cold[proxy];
    // Registered here exactly while its slot names it alive (a collider back from the pool in
    // the same step is back in its own slot).
    if (!c.alive || c.collider != collider) return false;
    const std::uint8_t takes = m_Takes[proxy];
    if ((takes & physics_detail::TakesPolled) != 0) return !c.object->IsDestroying();
    return (takes & physics_detail::TakesDestroying) == 0;
}

inline void PhysicsWorld2D::Release(std::uint32_t proxy, std::uint32_t generation)
{
    Cold& c = m_Cold[proxy];
    if (c.generation == generation && c.contacts > 0) --c.contacts;
}

namespace physics_detail {

// Asks for both cache lines a record may straddle: records of 48 bytes, and objects on the heap
// aligned to 16, start anywhere in a line.
template <class T>
inline void PrefetchRecord(const T* record)
{
    if (record == nullptr) return;
    const char* bytes = reinterpret_cast<const char*>(record);
    Prefetch(bytes);
    Prefetch(bytes + sizeof(T) - 1);
}

inline const char* KindName(int kind)
{
    switch (kind) {
    case 0: return "OnTriggerEnter2D";
    case 1: return "OnTriggerStay2D";
    default: return "OnTriggerExit2D";
    }
}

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

// Reports a pair only from the one cell that holds the lower-left corner of the two boxes'
// intersection, so a pair spanning several cells is found once. Cells grow with coordinates,
// so that corner's cell is the later of the two boxes' first cells: the query's own first
// cell (r.x0, r.y0), unless the item starts further on, which it can only do in the cell it
// is met in.
inline bool IsReportCell(const UniformGrid2D& grid, const CellRange& r, const Aabb2D& item, int cx, int cy)
{
    return (cx == r.x0 || grid.CellX(item.minX) == cx) && (cy == r.y0 || grid.CellY(item.minY) == cy);
}

} // namespace physics_detail

} // namespace engine
