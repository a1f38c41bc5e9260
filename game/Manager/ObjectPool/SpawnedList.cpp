/*
 * Links nodes by index rather than by pointer, so growth of the array does not break the chain.
 * Adding and removing both go through Find, which maps an object's slot to its node. Freed nodes
 * form a second chain through next, and push_back takes from it before growing the array.
 */
#include "Manager/ObjectPool/SpawnedList.h"

#include <algorithm>

std::int32_t SpawnedList::Find(const engine::GameObject& object) const
{
    const std::uint32_t slot = object.Slot();
    if (slot >= m_NodeBySlot.size()) return -1;
    const std::int32_t node = m_NodeBySlot[slot];
    if (node < 0) return -1;
    // The slot may have passed to another object since: the handle tells.
    return m_Nodes[static_cast<std::size_t>(node)].handle.Get() == &object ? node : -1;
}

void SpawnedList::push_back(Handle handle)
{
    engine::GameObject* object = handle.Get();
    if (object == nullptr || Find(*object) >= 0) return;
    std::int32_t node = m_Free;
    if (node >= 0) {
        m_Free = m_Nodes[static_cast<std::size_t>(node)].next;
    } else {
        node = static_cast<std::int32_t>(m_Nodes.size());
        m_Nodes.emplace_back();
    }
    Node& n = m_Nodes[static_cast<std::size_t>(node)];
    n.handle = handle;
    n.prev = m_Tail;
    n.next = -1;
    if (m_Tail >= 0)
        m_Nodes[static_cast<std::size_t>(m_Tail)].next = node;
    else
        m_Head = node;
    m_Tail = node;
    const std::uint32_t slot = object->Slot();
    // Slot 20 on an empty index grows it to 56 entries, the new ones set to -1, so rising slots
    // seldom cause a resize.
    if (slot >= m_NodeBySlot.size()) m_NodeBySlot.resize(static_cast<std::size_t>(slot) * 2 + 16, -1);
    m_NodeBySlot[slot] = node;
    ++m_Count;
}

bool SpawnedList::Remove(const engine::GameObject& object)
{
    const std::int32_t node = Find(object);
    if (node < 0) return false;
    Node& n = m_Nodes[static_cast<std::size_t>(node)];
    if (n.prev >= 0)
        m_Nodes[static_cast<std::size_t>(n.prev)].next = n.next;
    else
        m_Head = n.next;
    if (n.next >= 0)
        m_Nodes[static_cast<std::size_t>(n.next)].prev = n.prev;
    else
        m_Tail = n.prev;
    m_NodeBySlot[object.Slot()] = -1;
    n.handle.Reset();
    n.prev = -1;
    // From here next leads into the free chain, so a loop over the list must step past a clone
    // before removing it.
    n.next = m_Free;
    m_Free = node;
    --m_Count;
    return true;
}

void SpawnedList::clear()
{
    m_Nodes.clear();
    std::fill(m_NodeBySlot.begin(), m_NodeBySlot.end(), -1);
    m_Head = m_Tail = m_Free = -1;
    m_Count = 0;
}
