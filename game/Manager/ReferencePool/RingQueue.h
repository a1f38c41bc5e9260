// A first-in first-out queue on one growing ring buffer (it can also give up its newest
// element, for owners that reuse the oldest and discard the newest).
//
// Unlike std::deque it never gives memory back and never asks for more once it has held its
// largest length, so pushing and popping in steady state allocate nothing. Not thread-safe:
// owners guard it with their own lock.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

template <class T>
class RingQueue {
public:
    bool Empty() const { return m_Count == 0; }
    std::size_t Count() const { return m_Count; }

    void Push(T value)
    {
        if (m_Count == m_Slots.size()) Grow();
        m_Slots[(m_Head + m_Count) % m_Slots.size()] = std::move(value);
        ++m_Count;
    }

    // Precondition: not empty.
    T Pop()
    {
        T value = std::move(m_Slots[m_Head]);
        m_Slots[m_Head] = T();
        m_Head = (m_Head + 1) % m_Slots.size();
        --m_Count;
        return value;
    }

    // Precondition: not empty.
    T PopBack()
    {
        const std::size_t last = (m_Head + m_Count - 1) % m_Slots.size();
        T value = std::move(m_Slots[last]);
        m_Slots[last] = T();
        --m_Count;
        return value;
    }

    // The i-th element from the front.
    const T& operator[](std::size_t i) const { return m_Slots[(m_Head + i) % m_Slots.size()]; }

    template <class Predicate>
    bool Any(Predicate predicate) const
    {
        for (std::size_t i = 0; i < m_Count; ++i)
            if (predicate(m_Slots[(m_Head + i) % m_Slots.size()])) return true;
        return false;
    }

    void Clear()
    {
        while (!Empty()) Pop();
    }

private:
    void Grow()
    {
        std::vector<T> bigger(m_Slots.empty() ? 8 : m_Slots.size() * 2);
        for (std::size_t i = 0; i < m_Count; ++i) bigger[i] = std::move(m_Slots[(m_Head + i) % m_Slots.size()]);
        m_Slots = std::move(bigger);
        m_Head = 0;
    }

    std::vector<T> m_Slots;
    std::size_t m_Head = 0;
    std::size_t m_Count = 0;
};
