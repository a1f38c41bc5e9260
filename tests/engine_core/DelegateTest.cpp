/*
 * Checks what makes two bound delegates equal and how a Multicast list relies on that equality to
 * drop a subscriber. Counter records the calls in its total, so the sums show how often each
 * subscription ran. The last test draws from two generators with one seed and expects equal values
 * within the stated bounds.
 */
#include <gtest/gtest.h>

#include "engine/core/Delegate.h"
#include "engine/core/Random.h"

using engine::Delegate;
using engine::Multicast;

namespace {
// Both methods have the same signature, so equality has to tell them apart by function and not by
// type.
struct Counter {
    int total = 0;
    void Add(int v) { total += v; }
    void Twice(int v) { total += 2 * v; }
};
} // namespace

TEST(Multicast, EqualityIsSameFunctionOnSameObject)
{
    Counter a, b;
    using D = Delegate<void(int)>;
    EXPECT_EQ((D::Bind<&Counter::Add>(&a)), (D::Bind<&Counter::Add>(&a)));
    EXPECT_FALSE((D::Bind<&Counter::Add>(&a)) == (D::Bind<&Counter::Add>(&b)));
    EXPECT_FALSE((D::Bind<&Counter::Add>(&a)) == (D::Bind<&Counter::Twice>(&a)));
}

TEST(Multicast, SubscribeAppendsAndUnsubscribeRemovesLastEqual)
{
    Counter a, b;
    using D = Delegate<void(int)>;
    Multicast<void(int)> list;
    list.Subscribe(D::Bind<&Counter::Add>(&a));
    list.Subscribe(D::Bind<&Counter::Add>(&b));
    list.Subscribe(D::Bind<&Counter::Add>(&a));
    // a is subscribed twice and b once, so a single call adds 2 to a and 1 to b.
    list(1);
    EXPECT_EQ(a.total, 2);
    EXPECT_EQ(b.total, 1);
    // A delegate made anew from the same method and object removes one of the two.
    EXPECT_TRUE(list.Unsubscribe(D::Bind<&Counter::Add>(&a)));
    list(1);
    EXPECT_EQ(a.total, 3);
    EXPECT_EQ(b.total, 2);
    // Twice on a was not subscribed, so nothing is removed and the two remaining entries stay.
    EXPECT_FALSE(list.Unsubscribe(D::Bind<&Counter::Twice>(&a)));
    EXPECT_EQ(list.Count(), 2u);
}

TEST(Random, SameSeedSameSequenceAndClosedRange)
{
    engine::Random r1(42), r2(42);
    for (int i = 0; i < 1000; ++i) {
        float v = r1.Range(0.4f, 0.8f);
        EXPECT_EQ(v, r2.Range(0.4f, 0.8f));
        EXPECT_GE(v, 0.4f);
        EXPECT_LE(v, 0.8f);
        float u = r1.Value01();
        // The result is dropped, but the draw keeps r2 in step with r1; without it the next Range
        // comparison would be between different places in the sequence.
        r2.Value01();
        EXPECT_GE(u, 0.0f);
        EXPECT_LT(u, 1.0f);
    }
}
