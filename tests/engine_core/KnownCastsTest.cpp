// A remembered cast must answer as dynamic_cast does, for every object and target, the first
// time (when it learns) and every time after (when it answers from what it learnt).
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/core/KnownCasts.h"

namespace {

// The virtual destructor makes the family polymorphic, which dynamic_cast and a typeid of the real
// class need, and lets unique_ptr<Base> delete the derived objects.
struct Base {
    virtual ~Base() = default;
};
struct Middle : Base {};
struct Leaf : Middle {};
struct Other : Base {};
// Unrelated to Base, so a Base pointer reaches it only through an object that derives from both.
struct Handler {
    virtual ~Handler() = default;
};
// With two polymorphic bases, the Handler part has a different address from the Base part, so
// remembering a bare yes or no would not give the right pointer.
struct OtherHandler : Other, Handler {};
// With a virtual base, the distance from Base to Shared depends on the complete object, so it may
// differ between a Shared and a SharedLeaf.
struct Shared : virtual Base {};
struct SharedLeaf : Shared {};

template <class T>
void ExpectSameAsDynamicCast(const std::vector<std::unique_ptr<Base>>& zoo)
{
    // Each pass visits all the classes for one target, so an answer remembered for one class is
    // asked for again after the others have been looked up.
    for (int pass = 0; pass < 3; ++pass)
        for (const auto& object : zoo) {
            // typeid of a reference to a polymorphic object names its real class, which the
            // failure message needs.
            const Base& referred = *object;
            SCOPED_TRACE(testing::Message() << "pass " << pass << ", " << typeid(referred).name() << " as " << typeid(T).name());
            EXPECT_EQ(engine::KnownCasts::To<T>(object.get()), dynamic_cast<T*>(object.get()));
            const Base* constant = object.get();
            EXPECT_EQ(engine::KnownCasts::To<T>(constant), dynamic_cast<const T*>(constant));
        }
}

TEST(KnownCasts, AnswersAsDynamicCastForEveryObjectAndTargetAgainAndAgain)
{
    std::vector<std::unique_ptr<Base>> zoo;
    zoo.push_back(std::make_unique<Base>());
    zoo.push_back(std::make_unique<Middle>());
    zoo.push_back(std::make_unique<Leaf>());
    zoo.push_back(std::make_unique<Other>());
    zoo.push_back(std::make_unique<OtherHandler>());
    zoo.push_back(std::make_unique<Shared>());
    zoo.push_back(std::make_unique<SharedLeaf>());
    ExpectSameAsDynamicCast<Base>(zoo);
    ExpectSameAsDynamicCast<Middle>(zoo);
    ExpectSameAsDynamicCast<Leaf>(zoo);
    ExpectSameAsDynamicCast<Other>(zoo);
    ExpectSameAsDynamicCast<Handler>(zoo); // a cross-cast, and one the object's own class has no part in
    ExpectSameAsDynamicCast<OtherHandler>(zoo);
    ExpectSameAsDynamicCast<Shared>(zoo);
    ExpectSameAsDynamicCast<SharedLeaf>(zoo);
    // Null has no class to look up and must come back as null, as it does from dynamic_cast.
    EXPECT_EQ(engine::KnownCasts::To<Leaf>(static_cast<Base*>(nullptr)), nullptr);
}

TEST(KnownCasts, EachThreadLearnsForItself)
{
    Leaf leaf;
    Other other;
    EXPECT_EQ(engine::KnownCasts::To<Middle>(static_cast<Base*>(&other)), nullptr);
    // Joined at once, so the threads take turns and the captured locals outlive the new one.
    std::thread([&] {
        EXPECT_EQ(engine::KnownCasts::To<Middle>(static_cast<Base*>(&other)), nullptr);
        EXPECT_EQ(engine::KnownCasts::To<Middle>(static_cast<Base*>(&leaf)), &leaf);
    }).join();
    // This thread has asked about Other but not yet about Leaf, which only the second thread has
    // seen so far.
    EXPECT_EQ(engine::KnownCasts::To<Middle>(static_cast<Base*>(&leaf)), &leaf);
}

} // namespace
