/*
 * Gives the rest of the game static access to the scene's managers and switches between the main
 * menu, with its demo level, and a played level. Awake looks the managers up, Start loads settings
 * and building data and opens the menu, and Update drives the event pool and the running game.
 * Both ways into a map load it into GameLogic, build the view, frame the camera and only then
 * enter the game. Both ways out end in OnExitMainMenu, which tears everything down. The registry,
 * event pool and callback lists are static and outlive a scene.
 */
#include "GameEntry.h"

#include "Constant/Game.h"
#include "Constant/Layer.h"
#include "Constant/Setting.h"
#include "Core/GameLogic.h"
#include "Core/LevelFile.h"
#include "Core/TileExtension.h"
#include "Core/Tilemap.h"
#include "Manager/CameraController.h"
#include "Manager/GameManager.h"
#include "Manager/Localization/Localization.h"
#include "Manager/ObjectPool/ObjectPoolManager.h"
#include "Manager/Setting/SettingManager.h"
#include "Manager/Sound/SoundExtension.h"
#include "Manager/Sound/SoundManager.h"
#include "Map.h"
#include "UI/BuildMenu.h"
#include "UI/UIForm.h"
#include "UI/UIFormId.h"
#include "UI/UIGroupId.h"
#include "UI/UIManager.h"
#include "engine/core/Log.h"
#include "engine/core/Vec.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

REFRACT_REGISTER_COMPONENT(GameEntry)

Core::Tilemap* GameEntry::s_Tilemap = nullptr;
PathFind* GameEntry::s_PathFind = nullptr;
// True only from the end of a successful OnEnterGame until the level is left; the menu's demo
// keeps it false even though GameLogic is in a game.
bool GameEntry::s_InLevel = false;

namespace {

// Holds handles to scene objects, not ownership. A getter can return null, so callers test the
// result before using it.
struct Registry {
    engine::Handle<::GameManager> GameManager;
    engine::Handle<::ObjectPoolManager> ObjectPool;
    engine::Handle<::SettingManager> Setting;
    engine::Handle<::Map> Map;
    engine::Handle<::CameraController> Camera;
    engine::Handle<::UIManager> UI;
    engine::Handle<::SoundManager> Sound;
    engine::Handle<::BuildMenu> BuildMenu;
};

Registry& Services()
{
    static Registry registry;
    return registry;
}

} // namespace

// Raised once the demo is torn down and before the level's forms open. The list is static, so a
// subscriber that dies before the process must unsubscribe.
engine::Multicast<void()>& GameEntry::OnLevelEntering()
{
    static engine::Multicast<void()> s_Callbacks;
    return s_Callbacks;
}

// Raised as the last step of a successful OnEnterGame, with map, camera and music already set up.
engine::Multicast<void()>& GameEntry::OnLevelEntered()
{
    static engine::Multicast<void()> s_Callbacks;
    return s_Callbacks;
}

// Raised when the main menu is entered from a level, before that level is torn down, so
// subscribers still find its map and forms.
engine::Multicast<void()>& GameEntry::OnLevelLeft()
{
    static engine::Multicast<void()> s_Callbacks;
    return s_Callbacks;
}

GameManager* GameEntry::GameManager() { return Services().GameManager.Get(); }

EventPool<BaseEventArgs>& GameEntry::Event()
{
    // One pool for the life of the process.
    static EventPool<BaseEventArgs> pool;
    return pool;
}

ObjectPoolManager* GameEntry::ObjectPool() { return Services().ObjectPool.Get(); }
SettingManager* GameEntry::Setting() { return Services().Setting.Get(); }

Map* GameEntry::Map() { return Services().Map.Get(); }
CameraController* GameEntry::Camera() { return Services().Camera.Get(); }
UIManager* GameEntry::UI() { return Services().UI.Get(); }
SoundManager* GameEntry::Sound() { return Services().Sound.Get(); }
SoundManager* GameEntry::Sound(engine::Scene& scene)
{
    // The registry comes first; the scene is searched only when it holds no sound manager, for
    // example before Awake has filled it.
    if (::SoundManager* sound = Sound()) return sound;
    return scene.FindObjectOfType<::SoundManager>();
}
BuildMenu* GameEntry::BuildMenu() { return Services().BuildMenu.Get(); }

// Assigns every handle again, so a new scene's objects replace those of the scene before.
void GameEntry::FillRegistry(engine::Scene& scene)
{
    Registry& r = Services();
    r.GameManager = scene.FindObjectOfType<::GameManager>();
    r.UI = scene.FindObjectOfType<::UIManager>();
    (void)Event();
    r.Camera = scene.FindObjectOfType<::CameraController>();
    r.ObjectPool = scene.FindObjectOfType<::ObjectPoolManager>();
    r.Sound = scene.FindObjectOfType<::SoundManager>();
    r.Setting = scene.FindObjectOfType<::SettingManager>();
    r.Map = scene.FindObjectOfType<::Map>();
    r.BuildMenu = scene.FindObjectOfType<::BuildMenu>();
}

// Done in Awake because Start already needs the settings, sound and UI managers.
void GameEntry::Awake() { FillRegistry(GetScene()); }

void GameEntry::Start()
{
    if (::SettingManager* setting = Setting()) {
        // Defaults go in before the stored settings are loaded, and the volumes are applied only
        // after both.
        setting->LoadDefault();
        setting->Load();
        ApplyStoredVolumes(*setting);
    }
    Localization::Choose(Setting());
    // The catalogue is process-wide and a second load would report every id as a duplicate,
    // so only the first entry of the process loads it.
    if (Constant::Game::BuildingDataDic.Count() == 0) Constant::Game::LoadBuildingData();
    OnEnterMainMenu();
    GameLogic::OnGameOver().Subscribe(engine::Delegate<void()>::Bind<&GameEntry::OnGameOverCallback>());
    Constant::Layer::Init();
}

void GameEntry::Update()
{
    // Runs every frame, in or out of a game, and ahead of the game logic.
    Event().Update();
    if (GameLogic::IsInGame()) GameLogic::Update(GetTime().DeltaTime());
}

void GameEntry::OnDestroy()
{
    // Must bind the same function as Start did, or the static game-over list would keep the
    // callback after this object is gone.
    GameLogic::OnGameOver().Unsubscribe(engine::Delegate<void()>::Bind<&GameEntry::OnGameOverCallback>());
}

void GameEntry::OnGameOverCallback()
{
    engine::Log::Info("Game over");
    if (::UIManager* ui = UI()) ui->OpenUIForm(UIFormId::GameOverForm, UIGroupId::Normal);
}

void GameEntry::OnEnterMainMenu()
{
    // Has to come before OnExitGame, which clears the flag without raising OnLevelLeft.
    if (s_InLevel) {
        s_InLevel = false;
        OnLevelLeft().Invoke();
    }
    if (GameLogic::IsInGame()) OnExitGame();
    if (::UIManager* ui = UI()) ui->OpenUIForm(UIFormId::MainMenuForm, UIGroupId::Normal);
    std::optional<std::string> text = engine::ResourceStore::Shared().LoadText(MenuMapPath);
    if (!text) {
        // Without its demo the menu still works; the player can pick a level.
        engine::Log::Error(std::string(MenuMapPath) + ": the demo level is missing");
        return;
    }
    GameLogic::MapJson = std::move(*text);
    GameLogic::MapName = MenuMapPath;
    // If the demo does not load, the menu stays open with no map behind it.
    if (!GameLogic::Load().Ok()) return;
    BuildMapView();
    // The menu's demo has no HUD over it.
    if (::CameraController* camera = Camera()) camera->SetScreenInsets({});
    FrameCamera();
    GameLogic::EnterGame();
}

// Starts the level whose text and name the caller has already put into GameLogic::MapJson and
// MapName. Returns false if it cannot be loaded.
bool GameEntry::OnEnterGame()
{
    // Checked before the demo is torn down, so a broken level leaves the menu running.
    const Core::LevelParseResult parsed = Core::LevelFile::Parse(GameLogic::MapJson, GameLogic::MapName);
    if (!parsed.IsLoadable()) {
        for (const Core::LevelProblem& problem : parsed.Problems)
            if (problem.Severity == Core::LevelProblemSeverity::Error) engine::Log::Error(problem.Message);
        engine::Log::Error(GameLogic::MapName + ": the level was not loaded");
        return false;
    }
    // Closes all forms, so it must run before the loading, floating text and in-game forms are
    // opened below.
    OnExitMainMenu();
    s_InLevel = false;
    OnLevelEntering().Invoke();
    if (::UIManager* ui = UI()) {
        if (UIForm* loading = ui->OpenUIForm(UIFormId::LoadingForm, UIGroupId::Top)) loading->OnDepthChanged(100);
        ui->OpenUIForm(UIFormId::FloatingTextForm, UIGroupId::Normal);
        ui->OpenUIForm(UIFormId::InGameForm, UIGroupId::Normal);
    }
    // Reuses the result parsed above, so the text is not parsed a second time.
    if (!GameLogic::Load(parsed).Ok()) return false;
    BuildMapView();
    FrameCamera();
    GameLogic::EnterGame();
    if (::SoundManager* sound = Sound()) SoundExtension::PlayGameMusic(*sound);
    // Set before the callbacks run, so that subscribers already see the level as entered.
    s_InLevel = true;
    OnLevelEntered().Invoke();
    return true;
}

void GameEntry::OnExitGame()
{
    s_InLevel = false;
    OnExitMainMenu();
    if (::SoundManager* sound = Sound()) sound->StopAllSounds(0.0f);
}

// The teardown shared by menu and level: OnEnterGame calls it to drop the demo, OnExitGame to drop
// a level. The game logic stops first, before the forms, map and pooled objects it may use go
// away.
void GameEntry::OnExitMainMenu()
{
    GameLogic::ExitGame();
    if (::UIManager* ui = UI()) ui->CloseAllUIForm();
    if (::Map* map = Map()) map->ClearAll();
    if (::ObjectPoolManager* pools = ObjectPool()) pools->UnspawnAll();
}

void GameEntry::ApplyStoredVolumes(::SettingManager& setting)
{
    // The stored volumes reach the sound groups at start, not only once the pause menu opens.
    ::SoundManager* sound = Sound();
    if (sound == nullptr) return;
    const std::pair<std::string_view, SoundGroupType> volumes[] = {
        {Constant::Setting::SoundVolume, SoundGroupType::Sound},
        {Constant::Setting::MusicVolume, SoundGroupType::Music},
    };
    for (const auto& [key, group] : volumes) {
        // Caught for each key, so an unreadable sound volume does not keep the music volume from
        // being applied.
        try {
            SoundExtension::SetSoundGroupVolume(*sound, group, setting.GetFloat(key));
        } catch (const std::exception&) {
            engine::Log::Warning("Setting " + std::string(key) + " is not a number.");
        }
    }
}

void GameEntry::BuildMapView()
{
    if (::Map* map = Map()) {
        if (Tilemap() == nullptr) return;
        // The map needs its tilemap before ground and path can be created from it.
        map->SetTilemap(*Tilemap());
        map->CreateGroundTile();
        map->CreatePath();
        map->UpdatePath();
    }
}

void GameEntry::FrameCamera()
{
    ::Map* map = Map();
    ::CameraController* camera = Camera();
    if (map == nullptr || camera == nullptr) return;
    // The heart stays in sight at the start, also where the map is larger than the screen.
    std::vector<engine::Vec2> hearts;
    // Without a tilemap the list stays empty and the camera is framed by the map area alone.
    if (const Core::Tilemap* tilemap = Tilemap())
        for (const Core::Tile* tile : tilemap->DestinationTiles()) {
            const engine::Vec3 at = TileExtension::WorldPos(*tile);
            hearts.push_back({at.x, at.y});
        }
    camera->FrameMap(map->MapArea(), std::move(hearts));
}
