// A queued publish/subscribe dispatcher keyed by event id.
//
// `Fire` queues a record (taking ownership of it); `Update`, called once per frame, delivers
// every queued record in firing order to the callbacks subscribed to its id, then gives the
// record and its queue wrapper back to the reference pool. Records fired by a callback during
// `Update` join the end of the queue and are delivered in the same call, so one `Update`
// empties the queue.
//
// Callbacks are `engine::Delegate`s: two are equal when they call the same function on the
// same object, so an equal callback made anew unsubscribes the one subscribed earlier. A
// callback may be subscribed more than once and then runs once per subscription;
// `Unsubscrible` removes the last equal entry. Each event is delivered to the list as it was
// when the event's delivery began: subscribing or unsubscribing during a callback changes the
// list for later events only. The lists are copied on change and shared by the deliveries in
// flight, so delivering allocates nothing.
//
// A callback that throws ends the dispatch there: the later callbacks of that event do not
// run, that record and its wrapper are dropped (freed, not pooled), the events still queued
// wait for the next `Update`, and the exception propagates to the caller of `Update`.
//
// Both containers are guarded by locks, and no lock is held while a callback runs; only one
// thread may call `Update`.
#pragma once

#include "Manager/EventPool/BaseEventArgs.h"
#include "Manager/ReferencePool/ReferencePool.h"
#include "Manager/ReferencePool/RingQueue.h"
#include "Manager/ReferencePool/SpinLock.h"

#include "engine/core/Delegate.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

template <class TEventArgs>
class EventPool {
    static_assert(std::is_base_of_v<BaseEventArgs, TEventArgs>);

public:
    using EventHandler = engine::Delegate<void(EventSender, const TEventArgs&)>;

    // The queue's wrapper of a fired record, itself pooled.
    class Event final : public IReference {
    public:
        EventSender Sender = nullptr;
        std::unique_ptr<TEventArgs> EventArgs;

        void Clear() override
        {
            Sender = nullptr;
            EventArgs.reset();
        }

        static std::unique_ptr<Event> Create(EventSender sender, std::unique_ptr<TEventArgs> e)
        {
            auto wrapper = ReferencePool::Acquire<Event>();
            wrapper->Sender = sender;
            wrapper->EventArgs = std::move(e);
            return wrapper;
        }
    };

    void Subscrible(int id, EventHandler handler)
    {
        if (!handler) throw std::invalid_argument("EventHandler is invalid.");
        std::lock_guard<SpinLock> lock(m_HandlersLock);
        std::shared_ptr<const HandlerList>& slot = m_Handlers[id];
        auto list = slot ? std::make_shared<HandlerList>(*slot) : std::make_shared<HandlerList>();
        list->push_back(handler);
        slot = std::move(list);
    }

    void Unsubscrible(int id, EventHandler handler)
    {
        if (!handler) throw std::invalid_argument("EventHandler is invalid.");
        std::lock_guard<SpinLock> lock(m_HandlersLock);
        auto found = m_Handlers.find(id);
        if (found == m_Handlers.end() || !found->second) return;
        const HandlerList& current = *found->second;
        for (std::size_t i = current.size(); i-- > 0;) {
            if (current[i] == handler) {
                auto list = std::make_shared<HandlerList>(current);
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
                found->second = std::move(list);
                return;
            }
        }
    }

    // Queues `e` for the next `Update`; the pool owns it from here on.
    void Fire(EventSender sender, std::unique_ptr<TEventArgs> e)
    {
        if (!e) throw std::invalid_argument("EventArgs is invalid.");
        auto wrapper = Event::Create(sender, std::move(e));
        std::lock_guard<SpinLock> lock(m_EventsLock);
        m_Events.Push(std::move(wrapper));
    }

    // Delivers `e` at once, then gives it back to the reference pool.
    void FireNow(EventSender sender, std::unique_ptr<TEventArgs> e)
    {
        if (!e) throw std::invalid_argument("EventArgs is invalid.");
        HandleEvent(sender, std::move(e));
    }

    void Update()
    {
        for (;;) {
            std::unique_ptr<Event> wrapper;
            {
                std::lock_guard<SpinLock> lock(m_EventsLock);
                if (m_Events.Empty()) return;
                wrapper = m_Events.Pop();
            }
            HandleEvent(wrapper->Sender, std::move(wrapper->EventArgs));
            ReferencePool::Release(std::move(wrapper));
        }
    }

    // Events fired and not yet delivered.
    std::size_t Count() const
    {
        std::lock_guard<SpinLock> lock(m_EventsLock);
        return m_Events.Count();
    }

private:
    using HandlerList = std::vector<EventHandler>;

    // Takes the record by value so that a throwing callback drops it instead of pooling it.
    void HandleEvent(EventSender sender, std::unique_ptr<TEventArgs> e)
    {
        std::shared_ptr<const HandlerList> list;
        {
            std::lock_guard<SpinLock> lock(m_HandlersLock);
            auto found = m_Handlers.find(e->Id());
            if (found != m_Handlers.end()) list = found->second;
        }
        if (list)
            for (const EventHandler& handler : *list) handler(sender, *e);
        ReferencePool::Release(std::move(e));
    }

    mutable SpinLock m_HandlersLock;
    std::unordered_map<int, std::shared_ptr<const HandlerList>> m_Handlers;
    mutable SpinLock m_EventsLock;
    RingQueue<std::unique_ptr<Event>> m_Events;
};
