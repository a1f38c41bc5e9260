// A process-wide store of reusable records, one first-in first-out queue of idle records per
// exact record type.
//
// `Acquire<T>()` hands out the idle record of `T` released longest ago (cleared by its `Clear`
// on release) or, when none is idle, a newly constructed one. `Release` clears a record and
// queues it under its run-time type, never a base type: a `DamageEventArgs` released through a
// `BaseEventArgs` pointer comes back from `Acquire<DamageEventArgs>()`. Once a type's queue
// holds as many records as are ever in use at once, acquiring and releasing allocate nothing;
// the pool never shrinks.
//
// Ownership is explicit: the caller owns an acquired record (`std::unique_ptr`) until it hands
// it back with `Release` (or to a new owner, as the event pool's `Fire` takes event records).
// A record that is dropped instead of released is simply freed.
//
// Failures raise `std::invalid_argument` with the messages "Reference is invalid." (no record),
// "Type is invalid.", and, only with the strict checks on, "Reference type is invalid." and
// "The reference has been released.". The record requirements (a concrete class deriving from
// `IReference` with a public constructor without arguments) are checked at compile time.
//
// The map of collections and each queue are guarded by locks; the game calls from the main
// thread only.
#pragma once

#include "Manager/ReferencePool/IReference.h"
#include "Manager/ReferencePool/RingQueue.h"
#include "Manager/ReferencePool/SpinLock.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

// Statistics of one record type, for diagnosis only.
struct ReferencePoolInfo {
    int UnusedCount = 0; // idle records in the queue
    int UsingCount = 0; // handed out and not yet released
    int AcquireCount = 0;
    int ReleaseCount = 0;
    int AddCount = 0; // records constructed by the pool
    int RemoveCount = 0; // idle records dropped by RemoveAll
};

class ReferencePool {
public:
    ReferencePool() = delete;

    template <class T>
    static std::unique_ptr<T> Acquire()
    {
        CheckRecordType<T>();
        CheckType(&typeid(T));
        // Collections are never removed, so each record type looks its collection up once.
        static ReferenceCollection& collection = GetReferenceCollection(&typeid(T));
        return collection.Acquire<T>();
    }

    static void Release(std::unique_ptr<IReference> reference);

    // Constructs `count` idle records of `T` ahead of use (0 or less adds none).
    template <class T>
    static void Add(int count)
    {
        CheckRecordType<T>();
        CheckType(&typeid(T));
        GetReferenceCollection(&typeid(T)).Add(count, [] { return std::unique_ptr<IReference>(new T()); });
    }

    // Drops every idle record of `T`.
    template <class T>
    static void RemoveAll()
    {
        CheckRecordType<T>();
        GetReferenceCollection(&typeid(T)).RemoveAll();
    }

    template <class T>
    static ReferencePoolInfo GetInfo()
    {
        return GetInfo(typeid(T));
    }
    static ReferencePoolInfo GetInfo(const std::type_info& type);

    static bool EnableStrictCheck() { return s_EnableStrictCheck.load(std::memory_order_relaxed); }
    static void SetEnableStrictCheck(bool value) { s_EnableStrictCheck.store(value, std::memory_order_relaxed); }

private:
    class ReferenceCollection {
    public:
        explicit ReferenceCollection(const std::type_info& referenceType) : m_ReferenceType(referenceType) {}

        template <class T>
        std::unique_ptr<T> Acquire()
        {
            if (typeid(T) != m_ReferenceType) throw std::invalid_argument("Type is invalid.");
            std::lock_guard<SpinLock> lock(m_Lock);
            ++m_UsingCount;
            ++m_AcquireCount;
            if (!m_References.Empty()) return std::unique_ptr<T>(static_cast<T*>(m_References.Pop().release()));
            ++m_AddCount;
            return std::make_unique<T>();
        }

        void Release(std::unique_ptr<IReference> reference);
        void Add(int count, std::unique_ptr<IReference> (*factory)());
        void RemoveAll();
        ReferencePoolInfo Info();

    private:
        RingQueue<std::unique_ptr<IReference>> m_References;
        const std::type_info& m_ReferenceType;
        SpinLock m_Lock;
        // Counted under the queue's lock: no behaviour reads them, but they must not race.
        int m_AddCount = 0;
        int m_RemoveCount = 0;
        int m_AcquireCount = 0;
        int m_ReleaseCount = 0;
        int m_UsingCount = 0;
    };

    template <class T>
    static constexpr void CheckRecordType()
    {
        static_assert(std::is_class_v<T> && !std::is_abstract_v<T>, "Reference type is not a non-abstract class type.");
        static_assert(std::is_base_of_v<IReference, T>, "Reference type is invalid.");
        static_assert(std::is_default_constructible_v<T>, "Reference type needs a public constructor without arguments.");
    }

    // With the strict checks on, refuses a missing type; the other requirements on a record
    // type are compile-time checks in C++.
    static void CheckType(const std::type_info* type);
    static ReferenceCollection& GetReferenceCollection(const std::type_info* type);
    // GetReferenceCollection behind a small per-thread cache, for releases, which know the
    // record's type only at run time.
    static ReferenceCollection& FindReferenceCollection(const std::type_info& type);

    static std::atomic<bool> s_EnableStrictCheck;
};
