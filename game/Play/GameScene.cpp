#include "Play/GameScene.h"

#include "Play/RunJournal.h"

#include "GameEntry.h"
#include "Manager/GameManager.h"
#include "Manager/ObjectPool/ObjectPoolManager.h"
#include "Manager/ObjectPool/SpawnPool.h"
#include "Manager/Setting/SettingManager.h"
#include "Manager/Sound/SoundManager.h"
#include "UI/BuildMenu.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UISystem.h"

namespace {
void Instantiate(engine::Scene& scene, const char* path)
{
    // A missing template is logged by the store; the game runs without that view.
    if (auto templ = engine::ResourceStore::Shared().LoadTemplate(path)) scene.Instantiate(*templ);
}
} // namespace

void GameScene::ConfigurePhysicsLayers()
{
    const int bullet = engine::Layers::NameToLayer("Bullet");
    const int enemy = engine::Layers::NameToLayer("Enemy");
    const int wall = engine::Layers::NameToLayer("Wall");
    const std::uint32_t def = engine::Layers::Mask(engine::Layers::Default);
    engine::PhysicsSettings::ResetLayerCollisions();
    engine::PhysicsSettings::SetLayerCollisionMask(bullet, engine::Layers::Mask(enemy) | engine::Layers::Mask(wall) | def);
    engine::PhysicsSettings::SetLayerCollisionMask(enemy, engine::Layers::Mask(bullet) | def);
    engine::PhysicsSettings::SetLayerCollisionMask(wall, engine::Layers::Mask(bullet));
    engine::PhysicsSettings::SetLayerCollisionMask(engine::Layers::UI, 0);
}

void GameScene::Build(engine::Scene& scene, const Options& options)
{
    ConfigurePhysicsLayers();
    // First, so it stands at the step boundary before any input of a frame.
    scene.AddSystem<RunJournal>();
    scene.AddSystem<engine::PhysicsWorld2D>();
    scene.AddSystem<engine::InputSystem>();
    scene.AddSystem<engine::UISystem>();
    scene.AddSystem<engine::AudioSystem>(options.Audio);

    scene.CreateGameObject("GameManager")->AddComponent<GameManager>();

    // The pools are registered by the manager when it is created, so the containers come
    // first.
    engine::GameObject* pools = scene.CreateGameObject("ObjectPool");
    for (const char* name : {"Bullet", "Enemy", "UIItem"}) {
        SpawnPool* pool = scene.CreateGameObject(name, &pools->GetTransform())->AddComponent<SpawnPool>();
        pool->Name = name;
    }
    pools->AddComponent<ObjectPoolManager>();

    scene.CreateGameObject("SettingManager")->AddComponent<SettingManager>();
    Instantiate(scene, "Prefab/MainCamera");
    Instantiate(scene, "Prefab/Map/Map");
    Instantiate(scene, "Prefab/UIRoot");
    scene.CreateGameObject("SoundManager")->AddComponent<SoundManager>();
    // The build menu the registry holds; the one the player sees lives in the in-game form.
    scene.CreateGameObject("BuildMenu")->AddComponent<BuildMenu>();

    scene.CreateGameObject("GameEntry")->AddComponent<GameEntry>();
}
