// A crowded scene checked against a brute-force pair list: large enough that the world takes
// its bulk paths (layers walked in spatial order, contact lists sorted in bulk), with
// instance ids unrelated to where the colliders stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Random.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

struct Event {
    char kind; // 'E'nter, 'S'tay, e'X'it
    int self;
    int other;
    bool operator==(const Event&) const = default;
};

class Tally : public Behaviour {
public:
    std::vector<Event>* out = nullptr;
    int self = 0;
    void OnTriggerEnter2D(Collider2D& other) override { out->push_back({'E', self, other.GetInstanceID()}); }
    void OnTriggerStay2D(Collider2D& other) override { out->push_back({'S', self, other.GetInstanceID()}); }
    void OnTriggerExit2D(Collider2D& other) override { out->push_back({'X', self, other.GetInstanceID()}); }
};

using Pair = std::pair<int, int>; // lower collider id, higher

// Every pair that should notify, by testing all of them.
std::vector<Pair> BruteForcePairs(const std::vector<Collider2D*>& colliders)
{
    std::vector<Shape2D> shapes;
    for (const Collider2D* c : colliders) shapes.push_back(c->WorldShape());
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < colliders.size(); ++i)
        for (std::size_t j = i + 1; j < colliders.size(); ++j) {
            const Collider2D& a = *colliders[i];
            const Collider2D& b = *colliders[j];
            if (a.IsStatic() && b.IsStatic()) continue;
            if (PhysicsSettings::GetIgnoreLayerCollision(a.GetGameObject().Layer(), b.GetGameObject().Layer())) continue;
            if (!shapes[i].Overlaps(shapes[j])) continue;
            pairs.emplace_back(std::min(a.GetInstanceID(), b.GetInstanceID()), std::max(a.GetInstanceID(), b.GetInstanceID()));
        }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// The colliders of a test and all that they hear.
struct Crowd {
    std::vector<Event> heard;
    std::vector<Collider2D*> colliders;
    std::vector<Collider2D*> movers;

    // Tallies what the collider hears and activates its object, now that it is in place.
    void Join(Collider2D& collider)
    {
        GameObject& go = collider.GetGameObject();
        auto* tally = go.AddComponent<Tally>();
        tally->out = &heard;
        tally->self = collider.GetInstanceID();
        colliders.push_back(&collider);
        if (!collider.IsStatic()) movers.push_back(&collider);
        go.SetActive(true);
    }
    // The pairs that began to touch, each once: lower id first, in the order heard.
    std::vector<Pair> Entered() const
    {
        std::vector<Pair> entered;
        for (const Event& e : heard)
            if (e.kind == 'E' && e.self < e.other) entered.emplace_back(e.self, e.other);
        return entered;
    }
};

// An inactive object on that layer, to be given its collider and joined.
GameObject* Inactive(Scene& scene, Vec3 at, int layer)
{
    GameObject* go = scene.CreateGameObject("o");
    go->SetActive(false);
    go->SetLayer(layer);
    go->GetTransform().SetPosition(at);
    return go;
}

// Steps the world a few times, moving the movers a little in between, and expects exactly
// the brute-force pairs each step: exits first, then enters and stays, by instance ids.
void ExpectStepsMatchBruteForce(PhysicsWorld2D& world, Scene& scene, Crowd& crowd, Random& random, std::size_t densePairs)
{
    std::vector<Event>& heard = crowd.heard;
    std::vector<Pair> before;
    for (int step = 0; step < 5; ++step) {
        const std::vector<Pair> now = BruteForcePairs(crowd.colliders);
        ASSERT_GT(now.size(), densePairs) << "the crowd should be dense enough for the bulk paths";
        std::vector<Event> expected;
        for (const Pair& p : before)
            if (!std::binary_search(now.begin(), now.end(), p)) {
                expected.push_back({'X', p.first, p.second});
                expected.push_back({'X', p.second, p.first});
            }
        for (const Pair& p : now) {
            if (!std::binary_search(before.begin(), before.end(), p)) {
                expected.push_back({'E', p.first, p.second});
                expected.push_back({'E', p.second, p.first});
            }
            expected.push_back({'S', p.first, p.second});
            expected.push_back({'S', p.second, p.first});
        }

        heard.clear();
        world.FixedStep(scene);
        const auto mismatch = std::mismatch(heard.begin(), heard.end(), expected.begin(), expected.end());
        ASSERT_TRUE(heard == expected) << "step " << step << ": " << heard.size() << " heard, " << expected.size()
                                       << " expected, first difference at " << (mismatch.first - heard.begin());
        EXPECT_EQ(world.ContactCount(), now.size());

        before = now;
        for (Collider2D* c : crowd.movers) {
            const Vec3 at = c->GetTransform().Position();
            c->GetTransform().SetPosition({at.x + random.Range(-0.4f, 0.4f), at.y + random.Range(-0.4f, 0.4f), 0});
        }
    }
}

} // namespace

TEST_F(PhysicsTest, CrowdsHearEveryPairInOrderOfInstanceIds)
{
    const int bulletLayer = Layers::NameToLayer("Bullet");
    const int enemyLayer = Layers::NameToLayer("Enemy");
    const int wallLayer = Layers::NameToLayer("Wall");
    PhysicsSettings::IgnoreLayerCollision(enemyLayer, wallLayer);

    Random random(7);
    Crowd crowd;
    const auto object = [&](int layer) {
        const float x = random.Range(0, 24);
        return Inactive(scene, {x, random.Range(0, 24), 0}, layer);
    };
    // Created interleaved, so ids do not follow layers or places.
    for (int i = 0; i < 1200; ++i) {
        auto* bullet = object(bulletLayer)->AddComponent<CircleCollider2D>();
        bullet->SetRadius(0.25f);
        crowd.Join(*bullet);
        if (i % 15 == 0) {
            auto* enemy = object(enemyLayer)->AddComponent<CircleCollider2D>();
            enemy->SetRadius(0.6f);
            crowd.Join(*enemy);
        }
        if (i % 20 == 0) {
            GameObject* go = object(wallLayer);
            go->GetTransform().SetRotation(random.Range(0, 90));
            auto* wall = go->AddComponent<BoxCollider2D>();
            wall->SetSize({1.0f, 0.5f});
            wall->SetStatic(true);
            crowd.Join(*wall);
        }
    }

    ExpectStepsMatchBruteForce(world, scene, crowd, random, 1000);
}

TEST_F(PhysicsTest, CrowdsOfMixedSizesAndShapesPairExactly)
{
    // Moving circles and turned boxes of every size on layers that all meet one another and
    // themselves: small ones are filed by their centres, large ones (beyond half a cell) take
    // the other way, and the two must agree with the brute force between them too.
    const int layers[] = {Layers::NameToLayer("Bullet"), Layers::NameToLayer("Enemy"), Layers::Default};
    Random random(23);
    Crowd crowd;
    for (int i = 0; i < 1500; ++i) {
        const float x = random.Range(0, 20);
        GameObject* go = Inactive(scene, {x, random.Range(0, 20), 0}, layers[i % 3]);
        go->GetTransform().SetRotation(random.Range(0, 360));
        // Mostly small, a few large; one in ten never moves.
        const float size = i % 17 == 0 ? random.Range(0.6f, 2.5f) : random.Range(0.05f, 0.45f);
        Collider2D* collider;
        if (i % 4 == 0) {
            auto* box = go->AddComponent<BoxCollider2D>();
            box->SetSize({size * 2.0f, size * random.Range(0.3f, 1.6f)});
            collider = box;
        } else {
            auto* circle = go->AddComponent<CircleCollider2D>();
            circle->SetRadius(size);
            collider = circle;
        }
        collider->SetStatic(i % 10 == 0);
        crowd.Join(*collider);
    }
    PhysicsSettings::IgnoreLayerCollision(layers[0], layers[2]);
    ExpectStepsMatchBruteForce(world, scene, crowd, random, 1000);
}

TEST_F(PhysicsTest, CrowdsSpreadOverHugeDistancesStillPairUp)
{
    // Chains of touching circles far apart, and a few stacked where the crowd's extent
    // overflows a float: the bulk paths still find exactly the overlapping pairs.
    Crowd crowd;
    const auto add = [&](float x) {
        auto* c = Inactive(scene, {x, 0, 0}, Layers::NameToLayer("Bullet"))->AddComponent<CircleCollider2D>();
        c->SetRadius(0.25f);
        crowd.Join(*c);
    };
    for (int i = 0; i < 340; ++i)
        for (const float spot : {0.0f, 1e4f, -3e5f}) add(spot + 0.3f * static_cast<float>(i));
    for (int i = 0; i < 4; ++i)
        for (const float spot : {2e7f, -3e38f, 3e38f}) add(spot);

    const std::vector<Pair> expected = BruteForcePairs(crowd.colliders);
    ASSERT_GT(expected.size(), 1000u);
    world.FixedStep(scene);
    EXPECT_EQ(crowd.Entered(), expected);
}

TEST_F(PhysicsTest, BulletsAroundAndFarFromATightGroupOfEnemiesPairExactly)
{
    // The enemies' grid spans only the enemies: bullets overlapping its edges from outside,
    // crossing it, and strayed far away are all met through its clamped border cells.
    const int bulletLayer = Layers::NameToLayer("Bullet");
    const int enemyLayer = Layers::NameToLayer("Enemy");
    Random random(11);
    Crowd crowd;
    const auto add = [&](Vec3 at, float radius, int layer) {
        auto* c = Inactive(scene, at, layer)->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        crowd.Join(*c);
    };
    for (int i = 0; i < 60; ++i) add({random.Range(10.0f, 14.0f), random.Range(20.0f, 23.0f), 0}, 0.5f, enemyLayer);
    for (int i = 0; i < 1500; ++i) add({random.Range(7.0f, 17.0f), random.Range(17.0f, 26.0f), 0}, 0.2f, bulletLayer);
    for (int i = 0; i < 40; ++i) add({random.Range(-400.0f, 400.0f), random.Range(-300.0f, 300.0f), 0}, 0.2f, bulletLayer);

    const std::vector<Pair> expected = BruteForcePairs(crowd.colliders);
    ASSERT_GT(expected.size(), 500u);
    world.FixedStep(scene);
    EXPECT_EQ(crowd.Entered(), expected);
}
