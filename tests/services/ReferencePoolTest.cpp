/*
 * Checks the pool that recycles plain records by type: Acquire takes the oldest idle record or
 * constructs one, and Release clears a record and queues it for reuse. Tests compare raw addresses
 * to prove that an object was really reused, and read the per-type counters to see whether
 * anything was constructed. The pool is shared by the whole process, so a setting changed in one
 * test has to be put back.
 */
#include <gtest/gtest.h>

#include "EventArgs/DamageEventArgs.h"
#include "Manager/ReferencePool/ReferencePool.h"
#include "support/MessageOf.h"

#include <stdexcept>
#include <string>

namespace {

// Each test uses its own record types, so the process-wide collections start empty for it.
template <int Tag>
struct Record : IReference {
    int Value = 0;
    // Clear deliberately leaves this counter alone, so a test can see how often the record was
    // cleared.
    int Clears = 0;
    void Clear() override
    {
        Value = 0;
        ++Clears;
    }
};

} // namespace

TEST(ReferencePool, AcquireFromEmptyConstructsAndReleaseQueuesCleared)
{
    using R = Record<1>;
    auto a = ReferencePool::Acquire<R>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Clears, 0); // constructor state, never cleared
    auto info = ReferencePool::GetInfo<R>();
    // The new record went straight to the caller: it counts as constructed and in use, never as
    // idle.
    EXPECT_EQ(info.UnusedCount, 0);
    EXPECT_EQ(info.UsingCount, 1);
    EXPECT_EQ(info.AddCount, 1);

    a->Value = 7;
    // Kept to recognise the object after its ownership has passed to the pool.
    R* raw = a.get();
    ReferencePool::Release(std::move(a));
    EXPECT_EQ(ReferencePool::GetInfo<R>().UnusedCount, 1);

    auto again = ReferencePool::Acquire<R>();
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(again->Value, 0);
    // One clear for the whole round trip, made on release and not repeated on acquire.
    EXPECT_EQ(again->Clears, 1);
    EXPECT_EQ(ReferencePool::GetInfo<R>().AddCount, 1);
    ReferencePool::Release(std::move(again));
}

TEST(ReferencePool, ReuseIsFirstInFirstOut)
{
    using R = Record<2>;
    auto a = ReferencePool::Acquire<R>();
    auto b = ReferencePool::Acquire<R>();
    auto c = ReferencePool::Acquire<R>();
    R* pa = a.get();
    R* pb = b.get();
    R* pc = c.get();
    // Released in an order different from the acquiring order, so the result can only follow the
    // release order b, a, c.
    ReferencePool::Release(std::move(b));
    ReferencePool::Release(std::move(a));
    ReferencePool::Release(std::move(c));
    auto first = ReferencePool::Acquire<R>();
    auto second = ReferencePool::Acquire<R>();
    auto third = ReferencePool::Acquire<R>();
    EXPECT_EQ(first.get(), pb);
    EXPECT_EQ(second.get(), pa);
    EXPECT_EQ(third.get(), pc);
    ReferencePool::Release(std::move(first));
    ReferencePool::Release(std::move(second));
    ReferencePool::Release(std::move(third));
}

TEST(ReferencePool, ManyInUseThenAllReleasedLeavesQueueFullAndNothingInUse)
{
    using R = Record<3>;
    std::vector<std::unique_ptr<R>> held;
    for (int i = 0; i < 20; ++i) held.push_back(ReferencePool::Acquire<R>());
    for (auto& r : held) ReferencePool::Release(std::move(r));
    auto info = ReferencePool::GetInfo<R>();
    EXPECT_EQ(info.UnusedCount, 20);
    EXPECT_EQ(info.UsingCount, 0);
    EXPECT_EQ(info.AcquireCount, 20);
    EXPECT_EQ(info.ReleaseCount, 20);

    // A second round of the same size constructs nothing.
    held.clear();
    for (int i = 0; i < 20; ++i) held.push_back(ReferencePool::Acquire<R>());
    // Still 20 after 40 acquisitions, because the second round was served entirely from the queue.
    EXPECT_EQ(ReferencePool::GetInfo<R>().AddCount, 20);
    for (auto& r : held) ReferencePool::Release(std::move(r));
}

TEST(ReferencePool, RecordsAreKeyedByTheirExactRunTimeType)
{
    // Held through the base type on purpose: the release must find the queue from the object's
    // run-time type, not from the pointer's static type.
    std::unique_ptr<BaseEventArgs> asBase = DamageEventArgs::Create(5, {1, 2, 3});
    const int before = ReferencePool::GetInfo<DamageEventArgs>().UnusedCount;
    ReferencePool::Release(std::move(asBase));
    EXPECT_EQ(ReferencePool::GetInfo<DamageEventArgs>().UnusedCount, before + 1);
    // The base type never gets a queue of its own records.
    EXPECT_EQ(ReferencePool::GetInfo(typeid(BaseEventArgs)).UnusedCount, 0);
}

TEST(ReferencePool, ReleasingANeverAcquiredTypeQueuesIt)
{
    using R = Record<4>;
    auto r = std::make_unique<R>();
    R* raw = r.get();
    ReferencePool::Release(std::move(r));
    auto info = ReferencePool::GetInfo<R>();
    // A record made outside the pool is taken in like any other, but AddCount stays 0 because the
    // pool did not construct it.
    EXPECT_EQ(info.UnusedCount, 1);
    EXPECT_EQ(info.AddCount, 0);
    auto back = ReferencePool::Acquire<R>();
    EXPECT_EQ(back.get(), raw);
    EXPECT_EQ(back->Clears, 1);
    ReferencePool::Release(std::move(back));
}

TEST(ReferencePool, ReleaseOfNothingThrowsAndChangesNothing)
{
    using R = Record<5>;
    // Leaves one idle record and one release behind, so the comparison below is not just between
    // zeros.
    ReferencePool::Release(ReferencePool::Acquire<R>());
    auto before = ReferencePool::GetInfo<R>();
    EXPECT_EQ(MessageOf([] { ReferencePool::Release(nullptr); }), "Reference is invalid.");
    auto after = ReferencePool::GetInfo<R>();
    EXPECT_EQ(after.UnusedCount, before.UnusedCount);
    EXPECT_EQ(after.ReleaseCount, before.ReleaseCount);
}

TEST(ReferencePool, AddAndRemoveAllAdjustTheIdleRecords)
{
    using R = Record<6>;
    // Adding zero records is allowed and changes nothing.
    ReferencePool::Add<R>(0);
    EXPECT_EQ(ReferencePool::GetInfo<R>().UnusedCount, 0);
    ReferencePool::Add<R>(3);
    EXPECT_EQ(ReferencePool::GetInfo<R>().UnusedCount, 3);
    EXPECT_EQ(ReferencePool::GetInfo<R>().AddCount, 3);
    ReferencePool::RemoveAll<R>();
    auto info = ReferencePool::GetInfo<R>();
    EXPECT_EQ(info.UnusedCount, 0);
    // Removed records are counted separately, while idle ones drop to 0.
    EXPECT_EQ(info.RemoveCount, 3);
}

TEST(ReferencePool, StrictCheckRefusesARecordThatIsAlreadyIdle)
{
    using R = Record<7>;
    auto r = ReferencePool::Acquire<R>();
    R* raw = r.get();
    raw->Value = 9;
    ReferencePool::Release(std::move(r));

    // The check is a global switch and is turned off again below, before the expectations, so
    // other tests run without it.
    ReferencePool::SetEnableStrictCheck(true);
    // A second owner of the idle record: the pool keeps its own and refuses this one.
    std::string message = MessageOf([raw] { ReferencePool::Release(std::unique_ptr<IReference>(raw)); });
    ReferencePool::SetEnableStrictCheck(false);
    EXPECT_EQ(message, "The reference has been released.");
    // Once for the proper release and once for the refused one.
    EXPECT_EQ(raw->Clears, 2); // cleared before the refusal
    // The refused pointer must neither be queued twice nor delete the record, since the pool still
    // owns it and hands it out next.
    EXPECT_EQ(ReferencePool::GetInfo<R>().UnusedCount, 1);
    auto back = ReferencePool::Acquire<R>();
    EXPECT_EQ(back.get(), raw);
    ReferencePool::Release(std::move(back));
}
