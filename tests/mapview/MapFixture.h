// The map view tests run against a copy of the game's sprites and templates with a few test
// building templates added, so the real tile and arrow templates are what gets exercised.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "Core/PathFind.h"
#include "Core/Tilemap.h"
#include "Map.h"
#include "engine/core/Files.h"
#include "engine/render/SpriteCache.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace test {

// The data root is shared by the whole suite through static members, while each test gets a scene
// of its own with a freshly instantiated map, so tests may change the map but should leave the
// files under the root alone.
class MapFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        namespace fs = std::filesystem;
        s_OldRoot = engine::ResourceStore::Shared().Root();
        // The process id keeps test processes running at the same time in separate folders.
        // Anything left under the same id is removed before the copy starts.
        s_Root = fs::temp_directory_path() / ("refract_mapview_" + std::to_string(::getpid()));
        fs::remove_all(s_Root);
        fs::create_directories(s_Root);
        const fs::path source = fs::path(REFRACT_SOURCE_DATA_DIR) / "Resources";
        for (const char* folder : {"Prefab", "Sprite"}) fs::copy(source / folder, s_Root / folder, fs::copy_options::recursive);
        fs::create_directories(s_Root / "Prefab/Test");
        // BuildingSprite names its two children. Body comes without a sprite and relies on the
        // catalogue entry, while Frame brings one that stays when the entry has no frame path.
        Write("Prefab/Test/Building.json", R"({
  "Name": "TestBuilding",
  "Components": [ { "Type": "BuildingSprite", "Sprite": "Body", "Frame": "Frame" } ],
  "Children": [
    { "Name": "Frame", "Components": [ { "Type": "engine.SpriteRenderer", "Sprite": "Sprite/Misc/select", "SortingOrder": 10 } ] },
    { "Name": "Body", "Components": [ { "Type": "engine.SpriteRenderer", "SortingOrder": 11 } ] }
  ]
})");
        // It has no BuildingSprite, which makes it the template for the error path.
        Write("Prefab/Test/Plain.json", R"({
  "Name": "Plain",
  "Components": [ { "Type": "engine.SpriteRenderer", "Sprite": "Sprite/Misc/enemy" } ]
})");
        engine::ResourceStore::Shared().SetRoot(s_Root);
    }
    static void TearDownTestSuite()
    {
        // The old root goes back first, so the store does not point at a deleted folder.
        engine::ResourceStore::Shared().SetRoot(s_OldRoot);
        std::filesystem::remove_all(s_Root);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything loads it.
    static void Write(const std::string& path, const std::string& text) { std::ofstream(s_Root / path) << text; }

    void SetUp() override
    {
        // A fatal assertion here makes the framework skip the test body, so tests can use map
        // without checking it.
        auto templ = engine::ResourceStore::Shared().LoadTemplate("Prefab/Map/Map");
        ASSERT_NE(templ, nullptr);
        engine::GameObject* root = scene.Instantiate(*templ);
        ASSERT_NE(root, nullptr);
        map = root->GetComponent<Map>();
        ASSERT_NE(map, nullptr);
    }

    // An empty handle counts as no children.
    static std::size_t Children(const engine::Handle<engine::GameObject>& content)
    {
        return content ? content->GetTransform().ChildCount() : 0;
    }

    engine::Scene scene;
    // Belongs to an object in scene and is valid only as long as that object.
    Map* map = nullptr;

    static inline std::filesystem::path s_Root;
    static inline std::filesystem::path s_OldRoot;
};

} // namespace test
