/*
 * Holds one running level as static state: a parsed map becomes a grid, its placed buildings, a
 * path finder and perhaps a wave spawner, and from then on build requests, demolitions and enemy
 * deaths change mana, hit points and paths. Level loading and Build both end in PlaceBuilding,
 * which records a building on its tile and in the handle list; BuildingAt reads the two back
 * together. Build and DestroyBuilding first ask the matching refusal method, so a query and the
 * action follow the same rules. Load has to precede EnterGame, because EnterGame only starts a
 * spawner that Load has created.
 */
#include "Core/GameLogic.h"

#include "Constant/Game.h"
#include "Core/Building/Building.h"
#include "Core/Extension.h"
#include "Core/LevelFile.h"
#include "Core/TileExtension.h"
#include "EventArgs/EnemyDeadEventArgs.h"
#include "GameEntry.h"
#include "Manager/ObjectPool/ObjectPoolManager.h"
#include "Manager/ObjectPool/SpawnPool.h"
#include "Map.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <limits>

namespace {
// Amounts come from scripts, the debug panel and the catalogue: they stop at the 32-bit limits
// instead of wrapping.
std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b)
{
    // The sum is formed in 64 bits, so two 32-bit amounts cannot overflow before the clamp:
    // 2147483647 + 1 becomes 2147483648 here and is returned as 2147483647.
    const std::int64_t sum = a + b;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
} // namespace

// Called by ExitGame and not by Load, so the statistics and the GameOver latch last until the run
// is left.
void GameState::Clear()
{
    GameOver = false;
    Wave = 0;
    KilledEnemy = 0;
    UsedTime = 0.0f;
}

std::string GameLogic::MapJson;
std::string GameLogic::MapName = "MapJson";
bool GameLogic::s_IsInGame = false;
std::int32_t GameLogic::s_Mana = 0;
std::int32_t GameLogic::s_Hp = 0;
std::unique_ptr<Core::Tilemap> GameLogic::s_Tilemap;
std::unique_ptr<PathFind> GameLogic::s_PathFind;
std::unique_ptr<Core::WaveSpawner> GameLogic::s_WaveSpawner;
GameState GameLogic::s_State;
engine::Multicast<void()> GameLogic::s_OnGameOver;
bool GameLogic::s_Subscribed = false;
std::vector<engine::Handle<Core::Building>> GameLogic::s_Buildings;

namespace {
void UpdatePathView()
{
    if (::Map* map = GameEntry::Map()) map->UpdatePath();
}

using DeadHandler = EventPool<BaseEventArgs>::EventHandler;
// Subscribing and unsubscribing each build this delegate afresh, so removal relies on two
// delegates bound to the same function matching.
DeadHandler EnemyDeadHandler() { return DeadHandler::Bind<&GameLogic::OnEnemyDead>(); }
} // namespace

GameLogic::LoadResult GameLogic::Load() { return Load(Core::LevelFile::Parse(MapJson, MapName)); }

GameLogic::LoadResult GameLogic::Load(const Core::LevelParseResult& parsed)
{
    LoadResult result;
    for (const Core::LevelProblem& problem : parsed.Problems) {
        result.Problems.push_back(problem.Message);
        if (problem.Severity == Core::LevelProblemSeverity::Error)
            engine::Log::Error(problem.Message);
        else
            engine::Log::Warning(problem.Message);
    }
    // No static member has been touched up to here, which is what lets a refused level leave the
    // current one in place.
    if (!parsed.IsLoadable()) {
        engine::Log::Error(MapName + ": the level was not loaded");
        return result;
    }
    const Core::MapData& map = parsed.Map;

    s_Tilemap = std::make_unique<Core::Tilemap>(map.Height, map.Width);
    // s_Tilemap owns the grid and GameEntry gets only the raw pointer, so the new address has to
    // be handed over on each load.
    GameEntry::SetTilemap(s_Tilemap.get());
    // One empty handle per cell; this drops the previous level's handles and must come before
    // PlaceBuilding indexes the list.
    s_Buildings.assign(static_cast<std::size_t>(s_Tilemap->Count()), {});
    for (const Core::TileData& record : map.Tiles) {
        Core::Tile* tile = s_Tilemap->Tile(record.X, record.Y);
        s_Tilemap->SetTileContent(record.X, record.Y, record.ContentType);
        if (record.BuildingId == Core::TileData::NoBuilding || tile == nullptr) continue;
        const Core::BuildingData* entry = Constant::Game::BuildingDataDic.Find(record.BuildingId);
        if (entry == nullptr) continue; // the parser has already refused such a level
        // Level buildings skip BuildRefusal: they cost no mana, may stand on a tile whose content
        // is not Empty, and take their destroyable flag from the record.
        PlaceBuilding(*tile, *entry, record.BuildingDirection, record.BuildingDestroyable);
    }

    s_Mana = map.InitialMana;
    s_Hp = InitialHp;

    // Without the reset, a level that has no spawn point would keep the spawner of the level
    // before it.
    s_WaveSpawner.reset();
    const std::vector<Core::Tile*>& spawns = s_Tilemap->SpawnPointTiles();
    if (!spawns.empty()) {
        s_WaveSpawner = std::make_unique<Core::WaveSpawner>();
        // Only the first spawn point tile feeds the spawner, however many the level has.
        s_WaveSpawner->TileX = spawns.front()->X();
        s_WaveSpawner->TileY = spawns.front()->Y();
        s_WaveSpawner->m_Direction = Core::Direction::Right;
        s_WaveSpawner->Init(*s_Tilemap);
    }

    s_PathFind = std::make_unique<::PathFind>();
    GameEntry::SetPathFind(s_PathFind.get());
    // The path finder receives the grid after contents and buildings are in place, and Find needs
    // that grid.
    s_PathFind->SetTilemap(*s_Tilemap);
    s_PathFind->Find();

    result.Loaded = true;
    return result;
}

void GameLogic::EnterGame()
{
    // A second EnterGame without ExitGame must not count every death twice.
    if (!s_Subscribed) {
        GameEntry::Event().Subscrible(EnemyDeadEventArgs::EventId, EnemyDeadHandler());
        s_Subscribed = true;
    }
    s_IsInGame = true;
    if (s_WaveSpawner != nullptr) {
        // The count rises before the wave starts, so the first wave already runs as number 1.
        s_State.Wave += 1;
        s_WaveSpawner->StartWave();
    }
}

void GameLogic::Update(float dt)
{
    s_State.UsedTime += dt;
    if (s_WaveSpawner != nullptr) s_WaveSpawner->Update(dt);
}

// Ends the run but not the level: grid, buildings, mana and hit points stay as they are until the
// next Load.
void GameLogic::ExitGame()
{
    if (s_Subscribed) {
        GameEntry::Event().Unsubscrible(EnemyDeadEventArgs::EventId, EnemyDeadHandler());
        s_Subscribed = false;
    }
    s_IsInGame = false;
    s_State.Clear();
}

Core::Building* GameLogic::BuildingAt(const Core::Tile& tile)
{
    if (tile.Building == nullptr || s_Tilemap == nullptr) return nullptr;
    // Row by row index, the same formula PlaceBuilding writes with: tile (2, 3) of a grid 10 wide
    // is slot 32.
    std::size_t index = static_cast<std::size_t>(tile.X() + tile.Y() * s_Tilemap->Width());
    if (index >= s_Buildings.size()) return nullptr;
    Core::Building* live = s_Buildings[index].Get();
    // The tile's pointer is only compared, not followed, so a pointer to a destroyed object does
    // no harm and simply reads as no building.
    return live == tile.Building ? live : nullptr;
}

// Creates the object through the map view, initialises it, then enters it on the tile and in the
// handle list. On failure it returns nullptr with the tile and the list unchanged. It does not
// check whether the tile is free; Build does that beforehand through BuildRefusal.
Core::Building* GameLogic::PlaceBuilding(
    Core::Tile& tile, const Core::BuildingData& entry, Core::Direction direction, bool destroyable)
{
    Core::Building* building = nullptr;
    if (::Map* map = GameEntry::Map()) {
        engine::Component* made = map->CreateBuilding(entry, TileExtension::WorldPos(tile), Core::Extension::ToDegree(direction));
        // A null `made` means nothing was created, while a null cast of a non-null `made` means
        // the wrong class; only the second leaves an object to remove.
        building = dynamic_cast<Core::Building*>(made);
        if (made != nullptr && building == nullptr) {
            // A class that is no building cannot take its tile; it must not linger either.
            engine::Log::Error("Building class '" + entry.ClassType + "' is not a building.");
            map->DestroyBuilding(made);
        }
    } else
        engine::Log::Error("No map view in the scene; building " + std::to_string(entry.Id) + " was not placed");
    if (building == nullptr) return nullptr; // the map view has logged why
    building->OnInit(&tile, direction, &entry, destroyable);
    s_Tilemap->SetBuilding(tile, building, &entry);
    s_Buildings[static_cast<std::size_t>(tile.X() + tile.Y() * s_Tilemap->Width())] = building;
    return building;
}

// The first failing check decides the answer, so a standing building is reported before the tile's
// content or a lack of mana.
Core::ActionRefusal GameLogic::BuildRefusal(const Core::Tile* tile, std::int32_t buildingId)
{
    using R = Core::ActionRefusal;
    if (tile == nullptr || s_Tilemap == nullptr) return R::NoTile;
    if (const Core::Building* standing = BuildingAt(*tile)) return standing->Destroyable ? R::TileTaken : R::LevelBuilding;
    if (tile->ConentType() != Core::TileContentType::Empty) return R::NotGround;
    const Core::BuildingData* entry = Constant::Game::BuildingDataDic.Find(buildingId);
    if (entry == nullptr) return R::UnknownBuilding;
    // Mana equal to the cost is enough: 50 mana pays for a building that costs 50.
    if (s_Mana < entry->Cost) return R::NotEnoughMana;
    return R::None;
}

Core::ActionRefusal GameLogic::DestroyRefusal(const Core::Tile* tile)
{
    using R = Core::ActionRefusal;
    if (tile == nullptr || s_Tilemap == nullptr) return R::NoTile;
    const Core::Building* building = BuildingAt(*tile);
    if (building == nullptr) return R::NothingToDemolish;
    return building->Destroyable ? R::None : R::LevelBuilding;
}

bool GameLogic::Build(Core::Tile* tile, std::int32_t buildingId, Core::Direction direction)
{
    const Core::ActionRefusal refusal = BuildRefusal(tile, buildingId);
    // The build menu offers only catalogue ids; a script or a stale id must not end the game.
    if (refusal == Core::ActionRefusal::UnknownBuilding)
        engine::Log::Error("Building " + std::to_string(buildingId) + " is not in the building catalogue");
    if (refusal != Core::ActionRefusal::None) return false;
    // Cannot be null here, since BuildRefusal has just found the same id.
    const Core::BuildingData* entry = Constant::Game::BuildingDataDic.Find(buildingId);
    Core::Building* building = PlaceBuilding(*tile, *entry, direction, true);
    if (building == nullptr) return false;
    // Paid only after the building stands, so a failed placement costs nothing. The cost is
    // widened before it is negated, so the negation cannot overflow.
    s_Mana = SaturatingAdd(s_Mana, -static_cast<std::int64_t>(entry->Cost));
    if (entry->Uncrossable) {
        // Only an uncrossable building changes the routes. The cell is blocked before the search,
        // and the view is updated from the new result.
        s_PathFind->SetCanPass(tile->X(), tile->Y(), false);
        s_PathFind->Find();
        UpdatePathView();
    }
    return true;
}

bool GameLogic::DestroyBuilding(Core::Tile* tile)
{
    if (tile == nullptr || s_Tilemap == nullptr) return false;
    // A tile may still name a building whose object is gone; it is cleared on the way.
    if (BuildingAt(*tile) == nullptr && tile->Building != nullptr) s_Tilemap->SetBuilding(*tile, nullptr);
    if (DestroyRefusal(tile) != Core::ActionRefusal::None) return false;
    Core::Building* building = BuildingAt(*tile);
    // The catalogue entry is read through the building, so this has to happen before the object is
    // destroyed below.
    if (building->BuildingData != nullptr && building->BuildingData->Uncrossable) {
        s_PathFind->SetCanPass(tile->X(), tile->Y(), true);
        s_PathFind->Find();
        UpdatePathView();
    }
    if (::Map* map = GameEntry::Map())
        map->DestroyBuilding(building);
    else
        building->GetScene().Destroy(&building->GetGameObject());
    // The old handle stays in s_Buildings; BuildingAt answers none as soon as the tile's pointer
    // is null.
    s_Tilemap->SetBuilding(*tile, nullptr);
    return true;
}

void GameLogic::AddHp(std::int32_t value)
{
    s_Hp = SaturatingAdd(s_Hp, value);
    if (s_Hp > 0 || s_State.GameOver) return;
    // Set before the subscribers run, so one that calls AddHp again cannot raise the event a
    // second time. Later healing does not take the flag back.
    s_State.GameOver = true;
    s_OnGameOver.Invoke();
}

void GameLogic::AddMana(std::int32_t value) { s_Mana = SaturatingAdd(s_Mana, value); }

// A missing pool manager or "Enemy" pool counts as no enemies.
std::int32_t GameLogic::ActiveEnemyCount()
{
    ObjectPoolManager* pools = GameEntry::ObjectPool();
    SpawnPool* pool = pools != nullptr ? pools->GetSpawnPool("Enemy") : nullptr;
    return pool != nullptr ? static_cast<std::int32_t>(pool->ActiveInstanceCount()) : 0;
}

void GameLogic::OnEnemyDead(const void*, const BaseEventArgs& e)
{
    // The cast below is unchecked, so the id has to prove the type first.
    if (e.Id() != EnemyDeadEventArgs::EventId) return;
    const auto& dead = static_cast<const EnemyDeadEventArgs&>(e);
    // An enemy that died by the heart costs one hit point and brings neither a kill nor mana.
    if (dead.DeadByHeart) {
        AddHp(-1);
    } else {
        s_State.KilledEnemy += 1;
        AddMana(dead.Mana);
    }
    // The next wave starts from inside the last death event, so that enemy must already be off the
    // pool's active list when the event arrives; a count of 1 would leave the wave open.
    if (s_WaveSpawner != nullptr && !s_WaveSpawner->Spawning && ActiveEnemyCount() == 0) {
        s_State.Wave += 1;
        s_WaveSpawner->StartWave();
    }
}
