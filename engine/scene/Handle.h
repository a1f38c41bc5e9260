// A weak reference to a scene object or component: slot + generation in the liveness table.
// It reads as none once its target has been destroyed (at the end of the frame in which
// `Destroy` was called), so "does that clone still exist" is a null test.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target)
    {
        if (target != nullptr) {
            m_Slot = target->Slot();
            m_Generation = target->Generation();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : Handle(other.Get())
    {}

    T* Get() const
    {
        // The slot only ever holds objects of the type the handle was made from (or a
        // derived one), so the downcast is exact.
        return static_cast<T*>(Object::Resolve(m_Slot, m_Generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return m_Slot == other.m_Slot && m_Generation == other.m_Generation; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset()
    {
        m_Slot = 0;
        m_Generation = 0;
    }

private:
    std::uint32_t m_Slot = 0;
    std::uint32_t m_Generation = 0;
};

} // namespace engine
