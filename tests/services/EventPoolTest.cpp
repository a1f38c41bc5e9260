/*
 * Exercises a queued event pool: Fire puts an event in a queue, and Update hands each one to the
 * callbacks subscribed under its id. The fixture's two listeners write into one shared log, so
 * comparing a single vector checks both who was called and in what order. Event records and their
 * wrappers are recycled through a reference pool that outlives each test, so its counters are
 * compared as differences between two snapshots, never as absolute numbers. Other tests cover
 * subscribing, firing and throwing from inside a callback, and the refusal of missing arguments.
 */
#include <gtest/gtest.h>

#include "EventArgs/DamageEventArgs.h"
#include "EventArgs/EnemyDeadEventArgs.h"
#include "Manager/EventPool/EventPool.h"
#include "Manager/ReferencePool/ReferencePool.h"
#include "support/MessageOf.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Pool = EventPool<BaseEventArgs>;
using Handler = Pool::EventHandler;

// Records what it saw as "<name>:<damage>" (or "<name>:dead") in one shared log.
struct Listener {
    std::string Name;
    std::vector<std::string>* Seen = nullptr;
    // Kept beside the log because the text entries say nothing about the sender.
    std::vector<EventSender> Senders;

    void OnEvent(EventSender sender, const BaseEventArgs& e)
    {
        Senders.push_back(sender);
        // The id decides the cast: only a record carrying the damage id is read as
        // DamageEventArgs, and any other id is logged as dead.
        if (e.Id() == DamageEventArgs::EventId)
            Seen->push_back(Name + ":" + std::to_string(static_cast<const DamageEventArgs&>(e).Damage));
        else
            Seen->push_back(Name + ":dead");
    }
    // Every call builds a new callback for this same object. Unsubscribing with a second Bind()
    // relies on the two comparing equal.
    Handler Bind() { return Handler::Bind<&Listener::OnEvent>(this); }
};

// A snapshot of the reference pool's counters, read by the member initializers at the moment the
// variable is declared. Where a test declares it therefore matters: moving the declaration changes
// what is measured.
struct Counts {
    ReferencePoolInfo Damage = ReferencePool::GetInfo<DamageEventArgs>();
    ReferencePoolInfo Wrapper = ReferencePool::GetInfo<Pool::Event>();
};

// Declaration order matters here: the listeners take the address of the log, and the pool,
// declared last, is destroyed first, while the listeners its callbacks point to still exist.
class EventPoolTest : public ::testing::Test {
protected:
    std::vector<std::string> seen;
    Listener a{"a", &seen, {}};
    Listener b{"b", &seen, {}};
    Pool pool;
};

} // namespace

TEST_F(EventPoolTest, DeliversInFiringAndSubscriptionOrderOnUpdateOnly)
{
    pool.Subscrible(DamageEventArgs::EventId, a.Bind());
    pool.Subscrible(DamageEventArgs::EventId, b.Bind());
    pool.Subscrible(EnemyDeadEventArgs::EventId, a.Bind());
    // Only the address of this variable is used, as a sender identity to compare later; its value
    // plays no part.
    int sender = 0;
    pool.Fire(&sender, DamageEventArgs::Create(1, {}));
    pool.Fire(&sender, EnemyDeadEventArgs::Create({}, 3));
    pool.Fire(nullptr, DamageEventArgs::Create(2, {}));
    // Firing must only queue, so three events are waiting and no listener has run yet.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(pool.Count(), 3u);

    pool.Update();
    // Each event goes to all its listeners before the next one starts. b is missing after the kill
    // because it subscribed to damage only.
    EXPECT_EQ(seen, (std::vector<std::string>{"a:1", "b:1", "a:dead", "a:2", "b:2"}));
    EXPECT_EQ(a.Senders, (std::vector<EventSender>{&sender, &sender, nullptr}));
    EXPECT_EQ(pool.Count(), 0u);
}

TEST_F(EventPoolTest, EveryDispatchedRecordAndWrapperGoesBackCleared)
{
    pool.Subscrible(DamageEventArgs::EventId, a.Bind());
    pool.Subscrible(EnemyDeadEventArgs::EventId, a.Bind());
    pool.Unsubscrible(EnemyDeadEventArgs::EventId, a.Bind()); // an emptied list
    // Taken before the records are created, so a complete round trip must bring UsingCount back to
    // the same value.
    Counts before;
    pool.Fire(nullptr, DamageEventArgs::Create(4, {1, 2, 3}));
    pool.Fire(nullptr, DamageEventArgs::Create(5, {1, 2, 3}));
    pool.Fire(nullptr, EnemyDeadEventArgs::Create({4, 5, 6}, 9)); // nobody listens any more
    pool.Fire(nullptr, EnemyDeadEventArgs::Create(true));
    pool.Update();
    Counts after;
    EXPECT_EQ(after.Damage.UsingCount, before.Damage.UsingCount);
    // Two damage records were fired but four events in total, so records rise by 2 and wrappers by
    // 4. The two kills count although their listener list is empty.
    EXPECT_EQ(after.Damage.ReleaseCount, before.Damage.ReleaseCount + 2);
    EXPECT_EQ(after.Wrapper.ReleaseCount, before.Wrapper.ReleaseCount + 4);
    EXPECT_EQ(after.Wrapper.UsingCount, before.Wrapper.UsingCount);

    // Every idle record, the two just dispatched among them, is cleared.
    std::vector<std::unique_ptr<DamageEventArgs>> idle;
    while (ReferencePool::GetInfo<DamageEventArgs>().UnusedCount > 0) idle.push_back(ReferencePool::Acquire<DamageEventArgs>());
    // The loop above drained the idle queue, which must hold at least the two records just
    // dispatched; without this check the loop below could pass on an empty vector.
    ASSERT_GE(idle.size(), 2u);
    for (const auto& r : idle) {
        EXPECT_EQ(r->Damage, 0);
        EXPECT_EQ(r->WorldPos, (engine::Vec3{}));
    }
    // Hand the drained records back so later tests find them in the pool again.
    for (auto& r : idle) ReferencePool::Release(std::move(r));
}

TEST_F(EventPoolTest, AnArrivalAfterAReleasedKillCarriesNothingOfTheKill)
{
    // Hold every idle record so the kill's record is the only one left to reuse.
    std::vector<std::unique_ptr<EnemyDeadEventArgs>> held;
    while (ReferencePool::GetInfo<EnemyDeadEventArgs>().UnusedCount > 0)
        held.push_back(ReferencePool::Acquire<EnemyDeadEventArgs>());
    // With no idle record left, this one has to be newly constructed, and after the update it is
    // the only idle one.
    auto kill = EnemyDeadEventArgs::Create({7, 8, 0}, 12);
    // Ownership moves into the pool on the next line, so the address is kept for comparison only.
    const EnemyDeadEventArgs* killRecord = kill.get();
    pool.Fire(nullptr, std::move(kill));
    pool.Update();

    auto arrival = EnemyDeadEventArgs::Create(true);
    // Proves that the kill's record really was reused; otherwise the checks for empty fields below
    // would show nothing.
    EXPECT_EQ(arrival.get(), killRecord);
    EXPECT_TRUE(arrival->DeadByHeart);
    EXPECT_EQ(arrival->Mana, 0);
    EXPECT_EQ(arrival->DeadPos, (engine::Vec3{}));
    ReferencePool::Release(std::move(arrival));
    for (auto& r : held) ReferencePool::Release(std::move(r));
}

TEST_F(EventPoolTest, EventsFiredDuringDispatchAreDeliveredInTheSameUpdateAfterTheQueuedOnes)
{
    // Answers each damage event below 10 with another one 10 higher. The limit ends the chain: 1
    // fires 11 and 2 fires 12, but 11 and 12 fire nothing.
    struct Refirer {
        Pool* P = nullptr;
        std::vector<std::string>* Seen = nullptr;
        void OnEvent(EventSender, const BaseEventArgs& e)
        {
            int damage = static_cast<const DamageEventArgs&>(e).Damage;
            Seen->push_back("r:" + std::to_string(damage));
            if (damage < 10) P->Fire(nullptr, DamageEventArgs::Create(damage + 10, {}));
        }
    } refirer{&pool, &seen};
    pool.Subscrible(DamageEventArgs::EventId, Handler::Bind<&Refirer::OnEvent>(&refirer));
    pool.Fire(nullptr, DamageEventArgs::Create(1, {}));
    pool.Fire(nullptr, DamageEventArgs::Create(2, {}));
    pool.Update();
    // 11 is fired while 2 is still queued, so it lands behind 2, and the same Update carries on
    // until the queue is empty.
    EXPECT_EQ(seen, (std::vector<std::string>{"r:1", "r:2", "r:11", "r:12"}));
    EXPECT_EQ(pool.Count(), 0u);
}

TEST_F(EventPoolTest, DoubleSubscriptionRunsTwiceAndAnEqualNewCallbackUnsubscribesOne)
{
    pool.Subscrible(DamageEventArgs::EventId, a.Bind());
    pool.Subscrible(DamageEventArgs::EventId, b.Bind());
    pool.Subscrible(DamageEventArgs::EventId, a.Bind());
    pool.Fire(nullptr, DamageEventArgs::Create(1, {}));
    pool.Update();
    // The same callback subscribed twice is held as two entries, each run at its own place in the
    // list.
    EXPECT_EQ(seen, (std::vector<std::string>{"a:1", "b:1", "a:1"}));

    seen.clear();
    pool.Unsubscrible(DamageEventArgs::EventId, Handler::Bind<&Listener::OnEvent>(&a)); // made anew: the last a goes
    pool.Fire(nullptr, DamageEventArgs::Create(2, {}));
    pool.Update();
    // Had the first entry been removed instead, the order would be b:2, a:2.
    EXPECT_EQ(seen, (std::vector<std::string>{"a:2", "b:2"}));

    seen.clear();
    Listener other{"a", &seen, {}}; // same function, other object: not equal
    pool.Unsubscrible(DamageEventArgs::EventId, other.Bind());
    pool.Unsubscrible(12345, a.Bind()); // never subscribed
    pool.Fire(nullptr, DamageEventArgs::Create(3, {}));
    pool.Update();
    // Neither of the two calls above matches an entry, so both leave the list as it was and raise
    // nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"a:3", "b:3"}));
}

TEST_F(EventPoolTest, SubscribingDuringACallbackChangesTheListForLaterEventsOnly)
{
    // On its first call it swaps one listener for another in the list being dispatched, then
    // clears Late so that later calls do nothing.
    struct Joiner {
        Pool* P = nullptr;
        Listener* Late = nullptr;
        Listener* Leaving = nullptr;
        void OnEvent(EventSender, const BaseEventArgs&)
        {
            if (Late == nullptr) return;
            P->Subscrible(DamageEventArgs::EventId, Late->Bind());
            P->Unsubscrible(DamageEventArgs::EventId, Leaving->Bind());
            Late = nullptr;
        }
    } joiner{&pool, &b, &a};
    pool.Subscrible(DamageEventArgs::EventId, Handler::Bind<&Joiner::OnEvent>(&joiner));
    pool.Subscrible(DamageEventArgs::EventId, a.Bind());
    pool.Fire(nullptr, DamageEventArgs::Create(1, {}));
    pool.Fire(nullptr, DamageEventArgs::Create(2, {}));
    pool.Update();
    // Event 1 still runs the list as it stood when its dispatch began, so a hears it and b does
    // not. Event 2 sees the changed list. The joiner itself logs nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"a:1", "b:2"}));
}

TEST_F(EventPoolTest, AThrowingCallbackEndsTheDispatchAndTheRestWaitsForTheNextUpdate)
{
    struct Thrower {
        void OnEvent(EventSender, const BaseEventArgs& e)
        {
            if (static_cast<const DamageEventArgs&>(e).Damage == 2) throw std::runtime_error("boom");
        }
    } thrower;
    pool.Subscrible(DamageEventArgs::EventId, a.Bind());
    // Placed between a and b to show that listeners before the throw have run and those after it
    // have not.
    pool.Subscrible(DamageEventArgs::EventId, Handler::Bind<&Thrower::OnEvent>(&thrower));
    pool.Subscrible(DamageEventArgs::EventId, b.Bind());
    pool.Fire(nullptr, DamageEventArgs::Create(1, {}));
    pool.Fire(nullptr, DamageEventArgs::Create(2, {}));
    pool.Fire(nullptr, DamageEventArgs::Create(3, {}));
    // Taken after firing, so only releases made by the updates count as a difference.
    Counts before;

    EXPECT_THROW(pool.Update(), std::runtime_error);
    EXPECT_EQ(seen, (std::vector<std::string>{"a:1", "b:1", "a:2"}));
    // Event 2 had already left the queue when it threw, so only event 3 is waiting.
    EXPECT_EQ(pool.Count(), 1u);
    Counts mid;
    // The failed event's record and wrapper were dropped, not pooled.
    EXPECT_EQ(mid.Damage.ReleaseCount, before.Damage.ReleaseCount + 1);
    // One release each, both belonging to event 1, which was fully delivered before the throw.
    EXPECT_EQ(mid.Wrapper.ReleaseCount, before.Wrapper.ReleaseCount + 1);

    seen.clear();
    pool.Update();
    // Event 2 is not retried: b never hears of it.
    EXPECT_EQ(seen, (std::vector<std::string>{"a:3", "b:3"}));
    EXPECT_EQ(pool.Count(), 0u);
}

TEST_F(EventPoolTest, FireNowDeliversAtOnceAndReleasesTheRecord)
{
    pool.Subscrible(DamageEventArgs::EventId, a.Bind());
    Counts before;
    pool.FireNow(nullptr, DamageEventArgs::Create(6, {}));
    EXPECT_EQ(seen, (std::vector<std::string>{"a:6"}));
    EXPECT_EQ(pool.Count(), 0u);
    Counts after;
    EXPECT_EQ(after.Damage.ReleaseCount, before.Damage.ReleaseCount + 1);
    // Immediate delivery bypasses the queue, so no wrapper is acquired, while the record is still
    // released to the pool.
    EXPECT_EQ(after.Wrapper.AcquireCount, before.Wrapper.AcquireCount);
}

TEST_F(EventPoolTest, MissingCallbackOrRecordThrowsAndChangesNothing)
{
    Counts before;
    // A default-constructed handler has no function bound and must be refused.
    EXPECT_EQ(MessageOf([&] { pool.Subscrible(1, Handler()); }), "EventHandler is invalid.");
    EXPECT_EQ(MessageOf([&] { pool.Unsubscrible(1, Handler()); }), "EventHandler is invalid.");
    EXPECT_EQ(MessageOf([&] { pool.Fire(nullptr, nullptr); }), "EventArgs is invalid.");
    EXPECT_EQ(MessageOf([&] { pool.FireNow(nullptr, nullptr); }), "EventArgs is invalid.");
    EXPECT_EQ(pool.Count(), 0u);
    // An unchanged acquire count shows the missing record is detected before a wrapper is taken
    // from the pool.
    EXPECT_EQ(ReferencePool::GetInfo<Pool::Event>().AcquireCount, before.Wrapper.AcquireCount);
}

TEST(EventArgs, TheTwoRecordTypesHaveDistinctIds)
{
    auto damage = DamageEventArgs::Create(1, {});
    auto dead = EnemyDeadEventArgs::Create(true);
    EXPECT_EQ(damage->Id(), DamageEventArgs::EventId);
    EXPECT_EQ(dead->Id(), EnemyDeadEventArgs::EventId);
    // Listeners choose their cast by id, so two types sharing one would be read as the wrong
    // record.
    EXPECT_NE(damage->Id(), dead->Id());
    ReferencePool::Release(std::move(damage));
    ReferencePool::Release(std::move(dead));
}
