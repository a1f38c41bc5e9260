/*
 * Builds the visible side of a tilemap: ground tiles, path arrows and buildings, cloned from
 * templates under three content objects. SetTilemap comes first, as it fixes the size and the
 * per-cell lookup tables that the tile and path methods fill. CreatePath has to precede
 * UpdatePath, which turns or hides the arrows to follow the path finder. Cells are numbered row by
 * row, and one index serves the tables, the tilemap and the path finder alike. After ClearAll,
 * SetTilemap is needed again.
 */
#include "Map.h"

#include "BuildingSprite.h"
#include "Constant/Game.h"
#include "Core/Extension.h"
#include "GameEntry.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteCache.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

REFRACT_REGISTER_COMPONENT(Map)

float Map::s_CellSize = 1.0f;

namespace {
// Null when the content object is unset or gone; the clone is then instantiated with no parent.
engine::Transform* ParentOf(const engine::Handle<engine::GameObject>& content)
{
    engine::GameObject* object = content.Get();
    return object != nullptr ? &object->GetTransform() : nullptr;
}
} // namespace

void Map::SetTilemap(Core::Tilemap& tilemap)
{
    // Only the address is kept, so the tilemap has to outlive its use here, up to ClearAll or the
    // next SetTilemap.
    m_Tilemap = &tilemap;
    m_Height = tilemap.Height();
    m_Width = tilemap.Width();
    const auto count = static_cast<std::size_t>(m_Height) * static_cast<std::size_t>(m_Width);
    // Filled with empty handles, so a cell whose clone fails later reads as null rather than
    // shifting the others.
    m_TileSprites.assign(count, {});
    m_PathSprites.assign(count, {});
    m_PathObjects.assign(count, {});
    m_PathCreated = false;
}

engine::Vec3 Map::CellPosition(std::int32_t index) const
{
    // In a map 10 wide, index 23 gives x = 3 and y = 2, the inverse of x + y × width; with a cell
    // size of 1 that is the point (3, 2). The width must not be zero, so a tilemap has to be set.
    const std::int32_t x = index % m_Width;
    const std::int32_t y = index / m_Width;
    return {static_cast<float>(x) * s_CellSize, static_cast<float>(y) * s_CellSize, 0.0f};
}

void Map::CreateGroundTile()
{
    if (m_Tilemap == nullptr) return;
    auto templ = engine::ResourceStore::Shared().LoadTemplate(Tile);
    if (!templ) return;
    engine::Transform* parent = ParentOf(TileContent);
    for (std::int32_t y = 0; y < m_Height; ++y) {
        for (std::int32_t x = 0; x < m_Width; ++x) {
            const std::int32_t index = x + y * m_Width;
            engine::GameObject* clone = GetScene().Instantiate(*templ, parent, CellPosition(index), 0.0f);
            if (clone == nullptr) continue;
            TileSprite* tile = clone->GetComponentInChildren<TileSprite>(true);
            if (tile != nullptr) tile->Set(index, m_Tilemap->Tile(index)->ConentType());
            m_TileSprites[static_cast<std::size_t>(index)] = tile;
        }
    }
    // The ground and the arrows change only with the level, its path and its buildings: the
    // render system keeps them in one picture of the map and redraws it when one of them does.
    if (auto* render = GetScene().GetSystem<engine::RenderSystem>()) render->SetCachedLayer(GroundLayerOrder, MapArea());
}

void Map::CreatePath()
{
    if (m_Tilemap == nullptr) return;
    auto templ = engine::ResourceStore::Shared().LoadTemplate(ArrowTile);
    if (!templ) return;
    engine::Transform* parent = ParentOf(PathContent);
    const std::int32_t count = m_Height * m_Width;
    for (std::int32_t index = 0; index < count; ++index) {
        engine::GameObject* clone = GetScene().Instantiate(*templ, parent, CellPosition(index), 0.0f);
        if (clone == nullptr) continue;
        m_PathObjects[static_cast<std::size_t>(index)] = clone;
        m_PathSprites[static_cast<std::size_t>(index)] = clone->GetComponentInChildren<engine::SpriteRenderer>(true);
    }
    m_PathCreated = true;
}

void Map::UpdatePath()
{
    if (!m_PathCreated) return;
    // A PathFindSource, when set, takes the place of the game's own path finder; if the one chosen
    // gives null, the arrows stay as they were.
    const PathFind* pathFind = PathFindSource ? PathFindSource() : GameEntry::PathFind();
    if (pathFind != nullptr) UpdatePath(*pathFind);
}

void Map::UpdatePath(const PathFind& pathFind)
{
    if (!m_PathCreated) return;
    const std::int32_t count = static_cast<std::int32_t>(m_PathSprites.size());
    for (std::int32_t index = 0; index < count; ++index) {
        engine::SpriteRenderer* sprite = m_PathSprites[static_cast<std::size_t>(index)].Get();
        if (sprite == nullptr) continue;
        const Core::Direction direction = pathFind.TilePathDirection(index);
        if (direction == Core::Direction::None) {
            sprite->SetEnabled(false);
            continue;
        }
        sprite->SetEnabled(true);
        if (engine::GameObject* arrow = m_PathObjects[static_cast<std::size_t>(index)].Get())
            arrow->GetTransform().SetLocalRotation(Core::Extension::ToDegree(direction));
    }
}

void Map::Awake()
{
    // Takes over the content's real state, since SetPathVisible ignores a value equal to the one
    // stored and would otherwise skip a needed change.
    if (const engine::GameObject* content = PathContent.Get()) m_PathVisible = content->ActiveSelf();
}

void Map::SetPathVisible(bool value)
{
    if (value == m_PathVisible) return;
    m_PathVisible = value;
    // Switching the parent leaves each arrow's own enabled flag alone, so cells without a
    // direction stay hidden when the path is shown again.
    if (engine::GameObject* content = PathContent.Get()) content->SetActive(value);
}

engine::Rect Map::MapArea() const
{
    // Cells are centred on their positions, so the area starts half a cell earlier: 10 by 8 cells
    // of size 1 span −0.5 to 9.5 across and −0.5 to 7.5 up.
    return {-0.5f * s_CellSize, -0.5f * s_CellSize, s_CellSize * static_cast<float>(m_Width),
        s_CellSize * static_cast<float>(m_Height)};
}

// Works in the order template, looks, behaviour, name, and returns null if the template, the clone
// or the behaviour fails. A missing BuildingSprite is only logged, and the building is still
// returned.
Core::Building* Map::CreateBuilding(const Core::BuildingData& buildingData, engine::Vec3 position, float rotation)
{
    auto templ = engine::ResourceStore::Shared().LoadTemplate(buildingData.PrefabPath);
    if (!templ) return nullptr;
    engine::GameObject* clone = GetScene().Instantiate(*templ, ParentOf(BuildingContent), position, rotation);
    if (clone == nullptr) return nullptr;

    if (BuildingSprite* look = clone->GetComponentInChildren<BuildingSprite>(true)) {
        look->SetSprite(
            engine::SpriteCache::LoadOr(buildingData.SpritePath, Constant::Game::DefaultSpritePath), buildingData.SpriteRotation);
        if (!buildingData.FramePath.empty()) {
            look->SetFrameRotation(engine::SpriteCache::LoadOr(buildingData.FramePath, Constant::Game::DefaultFramePath),
                buildingData.FrameRotation);
        }
    } else {
        engine::Log::Error("Can not find BuidlingSprite in '" + buildingData.PrefabPath + "'.");
    }

    engine::Component* attached = clone->AddComponent(buildingData.ClassType);
    auto* behaviour = dynamic_cast<Core::Building*>(attached);
    if (behaviour == nullptr) {
        // A building without its behaviour cannot be initialised or registered on its tile.
        engine::Log::Error(
            "Building class '" + buildingData.ClassType + "' is " + (attached == nullptr ? "unknown." : "not a building."));
        GetScene().Destroy(clone);
        return nullptr;
    }
    clone->SetName(buildingData.Name);
    return behaviour;
}

void Map::DestroyBuilding(engine::Component* building)
{
    if (building != nullptr) GetScene().Destroy(&building->GetGameObject());
}

void Map::DestroyChildren(engine::GameObject* content)
{
    if (content == nullptr) return;
    engine::Transform& t = content->GetTransform();
    // Runs from the last child down, so a child leaving the list does not shift those still to
    // come; with no children the body is not entered.
    for (std::size_t i = t.ChildCount(); i-- > 0;) content->GetScene().Destroy(&t.GetChild(i)->GetGameObject());
}

void Map::ClearAll()
{
    m_TileSprites.clear();
    m_PathSprites.clear();
    m_PathObjects.clear();
    m_Tilemap = nullptr;
    m_Height = 0;
    m_Width = 0;
    m_PathCreated = false;
    if (auto* render = GetScene().GetSystem<engine::RenderSystem>()) render->ClearCachedLayer();
    DestroyChildren(TileContent.Get());
    DestroyChildren(PathContent.Get());
    DestroyChildren(BuildingContent.Get());
}

// Null for an index outside the map, for a cell without a sprite, and before SetTilemap or after
// ClearAll, when the table is empty.
TileSprite* Map::GetTileSprite(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_TileSprites.size()) return nullptr;
    return m_TileSprites[static_cast<std::size_t>(index)].Get();
}

engine::SpriteRenderer* Map::GetPathSprite(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_PathSprites.size()) return nullptr;
    return m_PathSprites[static_cast<std::size_t>(index)].Get();
}
