// The static controller of the running level, and the statistics record of a run.
//
// A run goes Load, EnterGame, then Update every frame and OnEnemyDead for every death event,
// until ExitGame. Load builds a new grid, its pre-placed buildings, the path finder and the
// wave spawner from MapJson; a text that is not a loadable level is refused as a whole: its
// problems are logged, the result says so, and the controller keeps the level it had.
//
// A level without a spawn point gets no wave spawner: EnterGame starts no wave, State.Wave
// stays 0 and the wave-end check never fires, while time, building and the pre-placed
// launchers run as usual.
//
// Game over is a flag: the first time the hit points drop to 0 or below, State.GameOver is
// set and OnGameOver raised once; the run goes on until ExitGame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/ActionRefusal.h"
#include "Core/Direction.h"
#include "Core/LevelParseResult.h"
#include "Core/PathFind.h"
#include "Core/Tilemap.h"
#include "Core/WaveSpawner.h"
#include "engine/core/Delegate.h"
#include "engine/scene/Handle.h"

class BaseEventArgs;
class SpawnPool;

namespace Core {
class Building;
class BuildingData;
} // namespace Core

class GameState {
public:
    bool GameOver = false;
    std::int32_t Wave = 0;
    std::int32_t KilledEnemy = 0;
    float UsedTime = 0.0f;

    void Clear();
};

class GameLogic {
public:
    static constexpr std::int32_t InitialHp = 10;

    struct LoadResult {
        // Every problem of the level text, errors and warnings, one line each.
        std::vector<std::string> Problems;
        bool Loaded = false;
        bool Ok() const { return Loaded; }
    };

    GameLogic() = delete;

    static bool IsInGame() { return s_IsInGame; }
    static std::int32_t Mana() { return s_Mana; }
    static std::int32_t Hp() { return s_Hp; }
    static Core::Tilemap* Tilemap() { return s_Tilemap.get(); }
    static ::PathFind* PathFind() { return s_PathFind.get(); }
    // None for a level without spawn point, or before the first load.
    static Core::WaveSpawner* WaveSpawner() { return s_WaveSpawner.get(); }
    static GameState& State() { return s_State; }

    // Text of the level that the next Load reads.
    static std::string MapJson;
    // Name used in the messages about MapJson ("Config/Map_Menu", a file name...).
    static std::string MapName;

    static engine::Multicast<void()>& OnGameOver() { return s_OnGameOver; }

    // Parses MapJson and loads it.
    static LoadResult Load();
    // Loads a level already parsed from MapJson, so a caller that had to check it first does not
    // read the text twice.
    static LoadResult Load(const Core::LevelParseResult& parsed);
    static void EnterGame();
    static void Update(float dt);
    static void ExitGame();

    // Both return whether anything happened.
    static bool Build(Core::Tile* tile, std::int32_t buildingId, Core::Direction direction);
    static bool DestroyBuilding(Core::Tile* tile);
    // What Build or DestroyBuilding would refuse on that tile now (None: it would go ahead),
    // without changing anything; an unknown id is not logged here.
    static Core::ActionRefusal BuildRefusal(const Core::Tile* tile, std::int32_t buildingId);
    static Core::ActionRefusal DestroyRefusal(const Core::Tile* tile);

    static void AddHp(std::int32_t value);
    static void AddMana(std::int32_t value);

    static void OnEnemyDead(const void* sender, const BaseEventArgs& e);

    // The building standing on a tile, or none (also when its object has been destroyed by
    // something other than DestroyBuilding, such as the map view clearing the level).
    static Core::Building* BuildingAt(const Core::Tile& tile);

private:
    static Core::Building* PlaceBuilding(
        Core::Tile& tile, const Core::BuildingData& entry, Core::Direction direction, bool destroyable);
    static std::int32_t ActiveEnemyCount();

    static bool s_IsInGame;
    static std::int32_t s_Mana;
    static std::int32_t s_Hp;
    static std::unique_ptr<Core::Tilemap> s_Tilemap;
    static std::unique_ptr<::PathFind> s_PathFind;
    static std::unique_ptr<Core::WaveSpawner> s_WaveSpawner;
    static GameState s_State;
    static engine::Multicast<void()> s_OnGameOver;
    static bool s_Subscribed;
    // The buildings by tile index, as handles: a tile's raw building pointer is trusted only
    // while its handle still reads the object.
    static std::vector<engine::Handle<Core::Building>> s_Buildings;
};
