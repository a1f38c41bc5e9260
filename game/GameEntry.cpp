#include "GameEntry.h"

#include "Constant/Game.h"
#include "Constant/Layer.h"
#include "Core/GameLogic.h"
#include "Core/LevelFile.h"
#include "Manager/GameManager.h"
#include "Manager/ObjectPool/ObjectPoolManager.h"
#include "Manager/Setting/SettingManager.h"
#include "engine/core/Log.h"
#include "engine/core/Vec.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

#if __has_include("Map.h")
#include "Map.h"
#define REFRACT_HAVE_MAP_VIEW 1
#endif
#if __has_include("Manager/CameraController.h")
#include "Manager/CameraController.h"
#define REFRACT_HAVE_CAMERA 1
#endif

REFRACT_REGISTER_COMPONENT(GameEntry)

Core::Tilemap* GameEntry::s_Tilemap = nullptr;
PathFind* GameEntry::s_PathFind = nullptr;

namespace {

struct Registry {
    engine::Handle<::GameManager> GameManager;
    engine::Handle<::ObjectPoolManager> ObjectPool;
    engine::Handle<::SettingManager> Setting;
#ifdef REFRACT_HAVE_MAP_VIEW
    engine::Handle<::Map> Map;
#endif
#ifdef REFRACT_HAVE_CAMERA
    engine::Handle<::CameraController> Camera;
#endif
    // UI, Sound and BuildMenu join here when their services exist.
};

Registry& Services()
{
    static Registry registry;
    return registry;
}

} // namespace

GameManager* GameEntry::GameManager() { return Services().GameManager.Get(); }

EventPool<BaseEventArgs>& GameEntry::Event()
{
    // One pool for the life of the process.
    static EventPool<BaseEventArgs> pool;
    return pool;
}

ObjectPoolManager* GameEntry::ObjectPool() { return Services().ObjectPool.Get(); }
SettingManager* GameEntry::Setting() { return Services().Setting.Get(); }

Map* GameEntry::Map()
{
#ifdef REFRACT_HAVE_MAP_VIEW
    return Services().Map.Get();
#else
    return nullptr;
#endif
}

CameraController* GameEntry::Camera()
{
#ifdef REFRACT_HAVE_CAMERA
    return Services().Camera.Get();
#else
    return nullptr;
#endif
}

void GameEntry::FillRegistry(engine::Scene& scene)
{
    Registry& r = Services();
    r.GameManager = scene.FindObjectOfType<::GameManager>();
    // UI: UIManager, once it exists.
    (void)Event();
#ifdef REFRACT_HAVE_CAMERA
    r.Camera = scene.FindObjectOfType<::CameraController>();
#endif
    r.ObjectPool = scene.FindObjectOfType<::ObjectPoolManager>();
    // Sound: SoundManager, once it exists.
    r.Setting = scene.FindObjectOfType<::SettingManager>();
#ifdef REFRACT_HAVE_MAP_VIEW
    r.Map = scene.FindObjectOfType<::Map>();
#endif
    // BuildMenu, once it exists.
}

void GameEntry::Awake() { FillRegistry(GetScene()); }

void GameEntry::Start()
{
    if (::SettingManager* setting = Setting()) {
        setting->LoadDefault();
        setting->Load();
    }
    // The catalogue is process-wide and a second load would report every id as a duplicate,
    // so only the first entry of the process loads it.
    if (Constant::Game::BuildingDataDic.Count() == 0) Constant::Game::LoadBuildingData();
    OnEnterMainMenu();
    GameLogic::OnGameOver().Subscribe(engine::Delegate<void()>::Bind<&GameEntry::OnGameOverCallback>());
    Constant::Layer::Init();
}

void GameEntry::Update()
{
    Event().Update();
    if (GameLogic::IsInGame()) GameLogic::Update(GetTime().DeltaTime());
}

void GameEntry::OnDestroy()
{
    GameLogic::OnGameOver().Unsubscribe(engine::Delegate<void()>::Bind<&GameEntry::OnGameOverCallback>());
}

void GameEntry::OnGameOverCallback()
{
    // The game-over form opens here: UI.OpenUIForm(GameOverForm, Normal), once the form
    // manager exists.
    engine::Log::Info("Game over");
}

void GameEntry::OnEnterMainMenu()
{
    if (GameLogic::IsInGame()) OnExitGame();
    // UI.OpenUIForm(MainMenuForm, Normal), once the form manager exists.
    std::optional<std::string> text = engine::ResourceStore::Shared().LoadText(MenuMapPath);
    if (!text) {
        // Without its demo the menu still works; the player can pick a level.
        engine::Log::Error(std::string(MenuMapPath) + ": the demo level is missing");
        return;
    }
    GameLogic::MapJson = std::move(*text);
    GameLogic::MapName = MenuMapPath;
    if (!GameLogic::Load().Ok()) return;
    BuildMapView();
    FrameCamera();
    GameLogic::EnterGame();
}

bool GameEntry::OnEnterGame()
{
    // Checked before the demo is torn down, so a broken level leaves the menu running.
    Core::LevelParseResult check = Core::LevelFile::Parse(GameLogic::MapJson, GameLogic::MapName);
    if (!check.IsLoadable()) {
        for (const Core::LevelProblem& problem : check.Problems)
            if (problem.Severity == Core::LevelProblemSeverity::Error) engine::Log::Error(problem.Message);
        engine::Log::Error(GameLogic::MapName + ": the level was not loaded");
        return false;
    }
    OnExitMainMenu();
    // UI.OpenUIForm(LoadingForm, Top) and OnDepthChanged(100) on it, then
    // UI.OpenUIForm(FloatingTextForm, Normal) and UI.OpenUIForm(InGameForm, Normal), once the
    // form manager exists.
    if (!GameLogic::Load().Ok()) return false;
    BuildMapView();
    FrameCamera();
    GameLogic::EnterGame();
    // SoundExtension.PlayGameMusic(Sound), once the sound system exists.
    return true;
}

void GameEntry::OnExitGame()
{
    OnExitMainMenu();
    // Sound.StopAllSounds(0), once the sound system exists.
}

void GameEntry::OnExitMainMenu()
{
    GameLogic::ExitGame();
    // UI.CloseAllUIForm(), once the form manager exists.
#ifdef REFRACT_HAVE_MAP_VIEW
    if (::Map* map = Map()) map->ClearAll();
#endif
    if (::ObjectPoolManager* pools = ObjectPool()) pools->UnspawnAll();
}

void GameEntry::BuildMapView()
{
#ifdef REFRACT_HAVE_MAP_VIEW
    if (::Map* map = Map()) {
        if (Tilemap() == nullptr) return;
        map->SetTilemap(*Tilemap());
        map->CreateGroundTile();
        map->CreatePath();
        map->UpdatePath();
    }
#endif
}

void GameEntry::FrameCamera()
{
#if defined(REFRACT_HAVE_MAP_VIEW) && defined(REFRACT_HAVE_CAMERA)
    ::Map* map = Map();
    ::CameraController* camera = Camera();
    if (map == nullptr || camera == nullptr) return;
    engine::Rect area = map->MapArea();
    engine::Vec2 size{1.5f * area.width, 1.5f * area.height};
    engine::Vec2 centre{area.x + area.width / 2.0f, area.y + area.height / 2.0f};
    engine::Vec2 lowerLeft = centre - size / 2.0f;
    engine::Vec2 upperRight = lowerLeft + size;
    camera->SetViewArea(upperRight, lowerLeft);
    camera->MoveToCenter();
#endif
}
