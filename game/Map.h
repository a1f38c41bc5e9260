// The map view: one ground tile per grid cell tinted by its content, one arrow per cell showing
// the enemies' next step, and the placed buildings. It holds no game state: the grid and the
// path finder are the model and the view is rebuilt from them, once per level, and torn down
// by ClearAll. Arrows are updated in place whenever the path changes.
//
// Cell (x, y) is centred at (x, y) x CellSize in the world; index x + y x width.
// Scene fields: "Tile" and "ArrowTile" (template paths), "TileContent", "PathContent",
// "BuildingContent" (the parents; activating PathContent shows or hides the whole path).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Building/Building.h"
#include "Core/Building/BuildingData.h"
#include "Core/PathFind.h"
#include "Core/Tilemap.h"
#include "TileSprite.h"
#include "engine/core/Vec.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Handle.h"

class Map : public engine::Behaviour {
    REFRACT_COMPONENT("Map")
public:
    void Reflect(engine::FieldVisitor& v) override
    {
        v.Field("Tile", Tile);
        v.Field("ArrowTile", ArrowTile);
        v.Field("TileContent", TileContent);
        v.Field("PathContent", PathContent);
        v.Field("BuildingContent", BuildingContent);
    }

    static float CellSize() { return s_CellSize; }
    // The highest sorting order of the ground tiles and path arrows (their templates draw at 0
    // and 1; buildings from 5 up): the render system caches what lies at or below it.
    static constexpr int GroundLayerOrder = 1;

    // The path starts as the scene shows it, so the first SetPathVisible that differs from
    // what is seen changes it.
    void Awake() override;

    // Keeps the grid (it must outlive the view until ClearAll or the next SetTilemap) and makes
    // empty arrays of height x width.
    void SetTilemap(Core::Tilemap& tilemap);
    void CreateGroundTile();
    void CreatePath();
    // Arrows from the game's current path finder (PathFindSource when set, else
    // GameEntry::PathFind); nothing before CreatePath or without a path finder.
    void UpdatePath();
    void UpdatePath(const PathFind& pathFind);
    void SetPathVisible(bool value);
    bool PathVisible() const { return m_PathVisible; }
    // Origin (-0.5, -0.5) x CellSize, size (width, height) x CellSize.
    engine::Rect MapArea() const;

    // Clones the entry's template under BuildingContent with its sprites, attaches the
    // behaviour named by ClassType and names the clone. Returns that behaviour; null (error
    // logged, nothing left in the scene) when the template is missing or the class is unknown
    // or no building.
    Core::Building* CreateBuilding(const Core::BuildingData& buildingData, engine::Vec3 position, float rotation);
    void DestroyBuilding(engine::Component* building);
    void ClearAll();

    // Overrides where the parameterless UpdatePath finds the path finder (tools, tests).
    std::function<const PathFind*()> PathFindSource;

    std::int32_t Width() const { return m_Width; }
    std::int32_t Height() const { return m_Height; }
    TileSprite* GetTileSprite(std::int32_t index) const;
    engine::SpriteRenderer* GetPathSprite(std::int32_t index) const;

    std::string Tile = "Prefab/Map/GroundTile";
    std::string ArrowTile = "Prefab/Map/ArrowTile";
    engine::Handle<engine::GameObject> TileContent;
    engine::Handle<engine::GameObject> PathContent;
    engine::Handle<engine::GameObject> BuildingContent;

private:
    static float s_CellSize;

    engine::Vec3 CellPosition(std::int32_t index) const;
    static void DestroyChildren(engine::GameObject* content);

    std::vector<engine::Handle<TileSprite>> m_TileSprites;
    std::vector<engine::Handle<engine::SpriteRenderer>> m_PathSprites;
    std::vector<engine::Handle<engine::GameObject>> m_PathObjects;
    Core::Tilemap* m_Tilemap = nullptr;
    std::int32_t m_Height = 0;
    std::int32_t m_Width = 0;
    bool m_PathCreated = false;
    bool m_PathVisible = false;
};
