// The game's scene with every service the forms use: UI root (UIManager over a scaled root
// canvas, groups Normal at 0 and Top at 100), input, physics, a silent audio device and the
// sound manager, pools, settings in a folder of their own, camera, map view and the entry,
// which starts the demo level on the first frame. Helpers press UI controls the way a player
// does (through the UI system's pointer) and tap the map through the gesture library.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Core/GameLogic.h"
#include "Core/TileExtension.h"
#include "GameEntry.h"
#include "Manager/CameraController.h"
#include "Manager/GameManager.h"
#include "Manager/ObjectPool/ObjectPoolManager.h"
#include "Manager/ObjectPool/SpawnPool.h"
#include "Manager/Setting/SettingManager.h"
#include "Manager/Sound/SoundManager.h"
#include "Play/GameScene.h"
#include "Play/HeadlessRunner.h"
#include "UI/UIForm.h"
#include "UI/UIGroup.h"
#include "UI/UIManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "engine/input/FakeFingerSource.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "support/ScratchDataDir.h"
#include "support/ScreenPoint.h"

namespace forms {

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class FormsWorld : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    void SetUp() override { Build({1280, 720}); }

    // With a renderer the scene draws into it (world, then UI) every frame.
    void Build(engine::Vec2 screen, engine::Renderer* renderer = nullptr)
    {
        engine::Random::Shared().Seed(11);
        GameEntry::Event().Update();

        GameScene::ConfigurePhysicsLayers();
        scene.AddSystem<engine::PhysicsWorld2D>();
        if (renderer != nullptr) scene.AddSystem<engine::RenderSystem>(*renderer);
        input = &scene.AddSystem<engine::InputSystem>();
        input->SetScreenSize(screen);
        ui = &scene.AddSystem<engine::UISystem>();
        ui->SetScreenSize(screen);
        scene.AddSystem<engine::AudioSystem>(engine::AudioDeviceMode::Silent);
        fingers = std::make_unique<engine::FakeFingerSource>(*input);

        scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
        std::string rootText = ReadFile(std::filesystem::path(REFRACT_TEST_DATA_DIR) / "forms/UIRoot.json");
        m_UIRoot = engine::Template::Parse("UIRoot", rootText);
        manager = scene.Instantiate(*m_UIRoot)->GetComponent<UIManager>();
        engine::GameObject* pools = scene.CreateGameObject("ObjectPool");
        for (const char* name : {"Bullet", "Enemy", "UIItem"})
            scene.CreateGameObject(name, &pools->GetTransform())->AddComponent<SpawnPool>()->Name = name;
        pools->AddComponent<ObjectPoolManager>();
        scene.CreateGameObject("SoundManager")->AddComponent<SoundManager>();
        setting = scene.CreateGameObject("SettingManager")->AddComponent<SettingManager>();
        for (const char* path : {"Prefab/MainCamera", "Prefab/Map/Map"})
            if (auto templ = engine::ResourceStore::Shared().LoadTemplate(path)) scene.Instantiate(*templ);
        scene.CreateGameObject("GameEntry")->AddComponent<GameEntry>();
        scene.Frame(0.0f); // the entry's start-up: settings, catalogue, the demo level
    }

    void TearDown() override
    {
        GameEntry::OnExitGame();
        GameEntry::Event().Update();
        scene.GetTime().SetTimeScale(1.0f);
    }

    void Frames(int count, float seconds = Frame)
    {
        for (int i = 0; i < count; ++i) scene.Frame(seconds);
    }

    // Opens a form the way the entry and the other forms do, unless it is open already.
    template <class T>
    T* Open(UIFormId id, UIGroupId group = UIGroupId::Normal)
    {
        UIForm* form = nullptr;
        if (!manager->TryGetUIForm(id, form)) form = manager->OpenUIForm(id, group);
        return dynamic_cast<T*>(form);
    }
    template <class T>
    T* Find(UIFormId id) const
    {
        UIForm* form = nullptr;
        return manager->TryGetUIForm(id, form) ? dynamic_cast<T*>(form) : nullptr;
    }

    // A level from the store entered through the entry, with the in-game forms open.
    void EnterLevel(const std::string& path = "Config/Map/Map_1")
    {
        GameLogic::MapJson = engine::ResourceStore::Shared().LoadText(path).value();
        GameLogic::MapName = path;
        // The entry closes every form on the way; closing again finds nothing open.
        manager->CloseAllUIForm();
        ASSERT_TRUE(GameEntry::OnEnterGame());
        ASSERT_NE(Find<UIForm>(UIFormId::FloatingTextForm), nullptr);
        ASSERT_NE(Find<UIForm>(UIFormId::InGameForm), nullptr);
        Frames(1); // layout, the build menu's palette
        // The loading screen covers the map until it has faded out.
        for (int i = 0; i < 120 && Find<UIForm>(UIFormId::LoadingForm) != nullptr; ++i) Frames(1);
    }

    // The screen centre of an object's layout rectangle (pixels, y down).
    engine::Vec2 ScreenCenter(const engine::GameObject& object) const
    {
        const auto* rect = object.GetComponent<engine::RectTransform>();
        engine::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        const engine::Vec2 world{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        return ui->WorldToScreen(world);
    }

    // A press and release at the control's centre, as a mouse click.
    void Press(const engine::GameObject& object)
    {
        const engine::Vec2 at = ScreenCenter(object);
        ui->PointerMove(engine::UISystem::MousePointerId, at);
        ui->PointerDown(engine::UISystem::MousePointerId, at);
        ui->PointerUp(engine::UISystem::MousePointerId, at);
        ui->PointerMove(engine::UISystem::MousePointerId, {-100, -100});
    }
    void Press(const engine::Component& control) { Press(control.GetGameObject()); }

    // A quick touch and release at a screen point, seen by the gesture library.
    void Tap(engine::Vec2 screen)
    {
        fingers->TouchDown(1, screen);
        fingers->TouchUp(1, screen);
        Frames(1);
    }
    engine::Vec2 TileScreen(int x, int y) const { return ScreenOfTile(x, y); }

private:
    ScratchDataDir m_Data{"refract_forms"}; // outlives the scene

protected:
    engine::Scene scene;
    engine::UISystem* ui = nullptr;
    engine::InputSystem* input = nullptr;
    std::unique_ptr<engine::FakeFingerSource> fingers;
    UIManager* manager = nullptr;
    SettingManager* setting = nullptr;

private:
    std::shared_ptr<engine::Template> m_UIRoot;
};

// A headless run of the level with the script text, written into the folder first.
inline HeadlessRunner::Result RunScript(const std::filesystem::path& folder, const std::string& level, const std::string& script)
{
    const std::filesystem::path file = folder / "script.txt";
    std::ofstream(file) << script;
    HeadlessRunner::Options options;
    options.LevelPath = level;
    options.Seconds = 0;
    options.ScriptPath = file.string();
    return HeadlessRunner::Run(options);
}

} // namespace forms
