#include <gtest/gtest.h>

#include <vector>

#include "Manager/ObjectPool/SpawnedList.h"
#include "engine/scene/Scene.h"

namespace {
std::vector<engine::GameObject*> Contents(const SpawnedList& list)
{
    std::vector<engine::GameObject*> out;
    for (const auto& h : list) out.push_back(h.Get());
    return out;
}
} // namespace

TEST(SpawnedList, KeepsSpawnOrderAcrossRemovalsAndReuse)
{
    engine::Scene scene;
    engine::GameObject* a = scene.CreateGameObject("a");
    engine::GameObject* b = scene.CreateGameObject("b");
    engine::GameObject* c = scene.CreateGameObject("c");
    SpawnedList list;
    list.emplace_back(a);
    list.emplace_back(b);
    list.emplace_back(c);
    list.emplace_back(b); // already in use: not listed twice
    EXPECT_EQ(Contents(list), (std::vector<engine::GameObject*>{a, b, c}));
    EXPECT_TRUE(list.Remove(*b));
    EXPECT_FALSE(list.Remove(*b));
    EXPECT_EQ(Contents(list), (std::vector<engine::GameObject*>{a, c}));
    list.emplace_back(b); // back in use: now the newest
    EXPECT_TRUE(list.Remove(*a));
    EXPECT_EQ(Contents(list), (std::vector<engine::GameObject*>{c, b}));
    EXPECT_EQ(list.size(), 2u);

    // A destroyed clone's slot passes to a new object, which is not taken for the old one.
    scene.Destroy(c);
    scene.FlushDestroyed();
    engine::GameObject* d = scene.CreateGameObject("d");
    EXPECT_FALSE(list.Contains(*d));
    EXPECT_FALSE(list.Remove(*d));
    EXPECT_EQ(list.size(), 2u);
}
