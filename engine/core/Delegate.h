// Callbacks with identity, and multicast lists of them.
//
// A `Delegate` is a function bound to an object, stored as two pointers (no allocation).
// Two delegates are equal when they call the same function on the same object, so a delegate
// made anew from the same method and object unsubscribes the one subscribed earlier.
//
//   auto d = Delegate<void(int)>::Bind<&Counter::Add>(&counter);     // member function
//   auto f = Delegate<void(int)>::Bind<&FreeFunction>();              // free function
//   auto g = Delegate<void(int)>::Bind<&Helper>(&counter);            // void Helper(Counter*, int)
//
// `Multicast` keeps them in subscription order: subscribing appends (duplicates allowed),
// unsubscribing removes the last equal entry, invoking calls a snapshot so a callback may
// subscribe or unsubscribe during the call.
#pragma once

#include <algorithm>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    template <auto Function, class T>
    static Delegate Bind(T* object)
    {
        Delegate d;
        d.m_Object = const_cast<void*>(static_cast<const void*>(object));
        d.m_Thunk = [](void* o, Args... args) -> R {
            if constexpr (std::is_member_function_pointer_v<decltype(Function)>)
                return (static_cast<T*>(o)->*Function)(std::forward<Args>(args)...);
            else
                return Function(static_cast<T*>(o), std::forward<Args>(args)...);
        };
        return d;
    }

    template <auto Function>
    static Delegate Bind()
    {
        Delegate d;
        d.m_Thunk = [](void*, Args... args) -> R { return Function(std::forward<Args>(args)...); };
        return d;
    }

    R operator()(Args... args) const { return m_Thunk(m_Object, std::forward<Args>(args)...); }
    explicit operator bool() const { return m_Thunk != nullptr; }
    bool operator==(const Delegate& other) const { return m_Thunk == other.m_Thunk && m_Object == other.m_Object; }
    const void* Target() const { return m_Object; }

private:
    using Thunk = R (*)(void*, Args...);
    Thunk m_Thunk = nullptr;
    void* m_Object = nullptr;
};

template <class Signature>
class Multicast;

template <class... Args>
class Multicast<void(Args...)> {
public:
    using DelegateType = Delegate<void(Args...)>;

    void Subscribe(DelegateType d) { m_List.push_back(d); }
    // Removes the last entry equal to d; returns whether one was found.
    bool Unsubscribe(DelegateType d)
    {
        for (auto it = m_List.rbegin(); it != m_List.rend(); ++it) {
            if (*it == d) {
                m_List.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    void Clear() { m_List.clear(); }
    bool Empty() const { return m_List.empty(); }
    std::size_t Count() const { return m_List.size(); }

    void operator()(Args... args) const { Invoke(args...); }
    void Invoke(Args... args) const
    {
        if (m_List.empty()) return;
        if (m_List.size() == 1) {
            DelegateType only = m_List.front();
            only(args...);
            return;
        }
        std::vector<DelegateType> snapshot(m_List);
        for (const auto& d : snapshot) d(args...);
    }

private:
    std::vector<DelegateType> m_List;
};

} // namespace engine
