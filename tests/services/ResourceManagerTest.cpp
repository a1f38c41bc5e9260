/*
 * Checks a typed resource cache against real files in a temporary folder, and that service
 * components can be created from their class names. The cache test points a store at the folder,
 * hands that store to the component, and rewrites files between loads so that a cached answer can
 * be told from a fresh read.
 */
#include <gtest/gtest.h>

#include "Manager/ResourceManager.h"

#include "engine/resources/ResourceStore.h"
#include "engine/resources/Template.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <typeinfo>

namespace {
void Write(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}
} // namespace

TEST(ResourceManager, CachesHitsRetriesMissesAndRefusesAnotherType)
{
    const auto root = std::filesystem::temp_directory_path() / ("refract-services-res-" + std::to_string(::getpid()));
    // The folder name holds the process id, and ids are reused, so leftovers from an earlier run
    // are cleared first.
    std::filesystem::remove_all(root);
    engine::ResourceStore store(root);
    engine::Scene scene;
    auto* cache = scene.CreateGameObject("Resources")->AddComponent<ResourceManager>();
    cache->SetStore(&store);

    Write(root / "Config/Note.txt", "first");
    auto note = cache->Load<std::string>("Config/Note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(*note, "first");
    Write(root / "Config/Note.txt", "second");
    EXPECT_EQ(cache->Load<std::string>("Config/Note"), note); // the cached entry

    // A miss must not be remembered: the same path loads once its file exists.
    EXPECT_EQ(cache->Load<std::string>("Config/Later"), nullptr);
    Write(root / "Config/Later.txt", "here now");
    auto later = cache->Load<std::string>("Config/Later");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(*later, "here now");

    // This path is already cached as a string, so asking for another type throws instead of
    // returning null.
    EXPECT_THROW(cache->Load<engine::Template>("Config/Note"), std::bad_cast);
    Write(root / "Prefab/Thing.json", R"({"Name": "Thing"})");
    auto templ = cache->Load<engine::Template>("Prefab/Thing");
    ASSERT_NE(templ, nullptr);
    EXPECT_EQ(templ->Root().name, "Thing");
    std::filesystem::remove_all(root);
}

TEST(ServiceBehaviours, AreAttachedByClassName)
{
    engine::Scene scene;
    engine::GameObject* object = scene.CreateGameObject("Services");
    for (const char* name : {"ObjectPoolManager", "SpawnPool", "SettingManager", "ResourceManager"}) {
        engine::Component* c = object->AddComponent(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->ClassName(), name);
    }
}
