// The clones of a prefab pool that are in use, oldest spawn first.
//
// A linked list kept in one array and indexed by each object's liveness slot, so appending,
// removing a given clone and counting are constant time and allocate nothing once the arrays
// have grown to the pool's size. (A plain list searched on every return costs a scan of every
// bullet in flight each time one bullet ends.)
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class SpawnedList {
public:
    using Handle = engine::Handle<engine::GameObject>;

    void push_back(Handle handle);
    void emplace_back(engine::GameObject* object) { push_back(Handle(object)); }
    // Removes the clone if it is in the list; false when it is not.
    bool Remove(const engine::GameObject& object);
    bool Contains(const engine::GameObject& object) const { return Find(object) >= 0; }
    std::size_t size() const { return m_Count; }
    bool empty() const { return m_Count == 0; }
    void clear();

    class Iterator {
    public:
        Iterator(const SpawnedList* list, std::int32_t node) : m_List(list), m_Node(node) {}
        const Handle& operator*() const { return m_List->m_Nodes[static_cast<std::size_t>(m_Node)].handle; }
        Iterator& operator++()
        {
            m_Node = m_List->m_Nodes[static_cast<std::size_t>(m_Node)].next;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_Node != other.m_Node; }
        bool operator==(const Iterator& other) const { return m_Node == other.m_Node; }

    private:
        const SpawnedList* m_List;
        std::int32_t m_Node;
    };
    Iterator begin() const { return {this, m_Head}; }
    Iterator end() const { return {this, -1}; }

private:
    struct Node {
        Handle handle;
        std::int32_t prev = -1;
        std::int32_t next = -1;
    };
    std::int32_t Find(const engine::GameObject& object) const;

    std::vector<Node> m_Nodes;
    std::vector<std::int32_t> m_NodeBySlot; // liveness slot -> node, -1 for none
    std::int32_t m_Head = -1;
    std::int32_t m_Tail = -1;
    std::int32_t m_Free = -1;
    std::size_t m_Count = 0;
};
