/*
 * Hands every Object a slot in one process-wide table and checks a handle's slot and generation
 * against it. The constructor reuses the last freed slot or appends a new one; the destructor
 * clears the slot, raises its generation and puts it back on the free list.
 */
#include "engine/scene/Object.h"

#include <vector>

namespace engine {

namespace {
struct SlotEntry {
    Object* object = nullptr;
    std::uint32_t generation = 1;
    std::uint32_t nextFree = 0;
};

struct SlotTable {
    std::vector<SlotEntry> slots{SlotEntry{}}; // slot 0 is never used: a zero handle is none
    std::uint32_t freeHead = 0;
    std::size_t live = 0;
};

SlotTable& Table()
{
    static SlotTable s_Table;
    return s_Table;
}

std::int32_t s_NextInstanceId = 1;
} // namespace

Object::Object() : m_InstanceId(s_NextInstanceId++)
{
    SlotTable& t = Table();
    if (t.freeHead != 0) {
        m_Slot = t.freeHead;
        t.freeHead = t.slots[m_Slot].nextFree;
    } else {
        m_Slot = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(SlotEntry{});
    }
    SlotEntry& e = t.slots[m_Slot];
    e.object = this;
    m_Generation = e.generation;
    ++t.live;
}

Object::~Object()
{
    SlotTable& t = Table();
    SlotEntry& e = t.slots[m_Slot];
    e.object = nullptr;
    // A slot freed at generation 1 is handed out again with 2, so a handle holding (slot, 1)
    // resolves to null.
    ++e.generation;
    e.nextFree = t.freeHead;
    t.freeHead = m_Slot;
    --t.live;
}

Object* Object::Resolve(std::uint32_t slot, std::uint32_t generation)
{
    SlotTable& t = Table();
    if (slot == 0 || slot >= t.slots.size()) return nullptr;
    const SlotEntry& e = t.slots[slot];
    return e.generation == generation ? e.object : nullptr;
}

std::size_t Object::LiveCount() { return Table().live; }

} // namespace engine
