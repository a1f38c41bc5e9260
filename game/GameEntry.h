// The entry behaviour: the static registry through which every part of the game reaches the
// services, the start-up sequence and the frame step, and the scene flow between the main
// menu (with its demo level) and a chosen level.
//
// When its object is created it looks each service object up once in its scene (the scene
// holds one of each; GameScene builds such a scene) and keeps handles to them, so a service
// that is destroyed reads as none. Before its first frame it loads the settings and the
// building catalogue and enters the main menu. Every frame it first dispatches the queued
// game events and then, while a level runs, advances the game controller with the scaled
// frame time.
//
// The event pool, the settings store and the registry live for the whole process; Tilemap and
// PathFind always point at the current level's grid and path finder (owned by GameLogic, or
// by the map editor while it edits).
#pragma once

#include "EventArgs/EnemyDeadEventArgs.h"
#include "Manager/EventPool/BaseEventArgs.h"
#include "Manager/EventPool/EventPool.h"
#include "engine/core/Delegate.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class GameManager;
class ObjectPoolManager;
class SettingManager;
class PathFind;
class Map;
class CameraController;
class UIManager;
class SoundManager;
class BuildMenu;

namespace Core {
class Tilemap;
}

class GameEntry final : public engine::Behaviour {
    REFRACT_COMPONENT("GameEntry")

public:
    static constexpr const char* MenuMapPath = "Config/Map_Menu";

    // The registry. Null when the scene holds no such service.
    static ::GameManager* GameManager();
    static EventPool<BaseEventArgs>& Event();
    static ::ObjectPoolManager* ObjectPool();
    static ::SettingManager* Setting();
    static ::Map* Map();
    static ::CameraController* Camera();
    static ::UIManager* UI();
    static ::SoundManager* Sound();
    // The registry's sound manager or, for a scene run without the entry (a tool, a test),
    // the scene's own.
    static ::SoundManager* Sound(engine::Scene& scene);
    static ::BuildMenu* BuildMenu();

    static Core::Tilemap* Tilemap() { return s_Tilemap; }
    static void SetTilemap(Core::Tilemap* tilemap) { s_Tilemap = tilemap; }
    static ::PathFind* PathFind() { return s_PathFind; }
    static void SetPathFind(::PathFind* pathFind) { s_PathFind = pathFind; }

    // Scene flow. OnEnterGame starts the level whose text the caller put in GameLogic.MapJson;
    // when that text is not a loadable level it logs why, stays in the main menu and returns
    // false.
    static void OnEnterMainMenu();
    static bool OnEnterGame();
    // A chosen level's run (not the demo's): OnLevelEntering once the demo is torn down and
    // before the level loads, OnLevelEntered once it runs, OnLevelLeft when the player leaves
    // it for the main menu (closing the application leaves no level).
    static engine::Multicast<void()>& OnLevelEntering();
    static engine::Multicast<void()>& OnLevelEntered();
    static engine::Multicast<void()>& OnLevelLeft();
    static bool InLevel() { return s_InLevel; }
    static void OnExitGame();
    static void OnExitMainMenu();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void ApplyStoredVolumes(::SettingManager& setting);
    static void FillRegistry(engine::Scene& scene);
    // Map view and camera for the level just loaded.
    static void BuildMapView();
    static void FrameCamera();
    static void OnGameOverCallback();

    static Core::Tilemap* s_Tilemap;
    static ::PathFind* s_PathFind;
    static bool s_InLevel;
};
