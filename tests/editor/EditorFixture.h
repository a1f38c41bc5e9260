// Fixtures of the map editor: folders of the test's own, so saves never touch data/, and a
// scene with the editor over the game's own resources.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "CreateMapGUI.h"
#include "Map.h"
#include "engine/core/Files.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/render/Camera.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace editor {

// The application data folder moved to a temporary folder of the running test, holding an
// empty level folder, and the resource store on the game's own resources.
class EditorFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        m_OldApp = engine::Files::ApplicationDataPath();
        m_OldRoot = engine::ResourceStore::Shared().Root();
        engine::ResourceStore::Shared().SetRoot(fs::path(REFRACT_SOURCE_DATA_DIR) / "Resources");
        base = fs::temp_directory_path() /
            ("refract_editor_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        appDir = base / "app";
        fs::create_directories(LevelDir());
        engine::Files::SetApplicationDataPath(appDir);
    }
    void TearDown() override
    {
        engine::Files::SetApplicationDataPath(m_OldApp);
        engine::ResourceStore::Shared().SetRoot(m_OldRoot);
        std::filesystem::remove_all(base);
    }

    std::filesystem::path LevelDir() const { return appDir / "Resources/Config/Map"; }

    std::filesystem::path base;
    std::filesystem::path appDir;

private:
    std::filesystem::path m_OldApp;
    std::filesystem::path m_OldRoot;
};

// A scene with the map view, a main camera and the map editor.
class EditorFixture : public EditorFolders {
protected:
    void SetUp() override
    {
        EditorFolders::SetUp();
        BuildScene();
    }

    // Systems join before this in tests that need them.
    virtual void AddSystems() {}

    void BuildScene()
    {
        AddSystems();
        auto templ = engine::ResourceStore::Shared().LoadTemplate("Prefab/Map/Map");
        ASSERT_NE(templ, nullptr);
        map = scene.Instantiate(*templ)->GetComponent<Map>();
        ASSERT_NE(map, nullptr);
        engine::GameObject* cam = scene.CreateGameObject("MainCamera");
        cam->GetTransform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        editor = scene.CreateGameObject("Editor")->AddComponent<CreateMapGUI>();
        ASSERT_NE(editor, nullptr);
    }

    // Children of a view parent once destroyed objects are gone.
    std::size_t Children(const engine::Handle<engine::GameObject>& content)
    {
        scene.FlushDestroyed();
        return content ? content->GetTransform().ChildCount() : 0;
    }
    std::size_t Buildings() { return Children(map->BuildingContent); }

    // Declared before the scene, which refers to it until it is gone.
    std::unique_ptr<engine::DebugGui> gui;
    engine::Scene scene;
    Map* map = nullptr;
    engine::Camera* camera = nullptr;
    CreateMapGUI* editor = nullptr;
};

} // namespace editor
