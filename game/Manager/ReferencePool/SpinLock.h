// A lock for very short critical sections (a queue push or pop, a map lookup).
//
// Taking and dropping it uncontended costs one atomic exchange and one store, a fraction of a
// mutex; the services that use it run on the main thread, so it almost never waits, and when
// it does it yields instead of burning the core. Meets BasicLockable (`std::lock_guard`).
#pragma once

#include <atomic>
#include <thread>

class SpinLock {
public:
    void lock()
    {
        while (m_Locked.exchange(true, std::memory_order_acquire))
            while (m_Locked.load(std::memory_order_relaxed)) std::this_thread::yield();
    }
    void unlock() { m_Locked.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_Locked{false};
};
