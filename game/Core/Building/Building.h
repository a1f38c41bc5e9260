// The base of everything placed on a tile: a behaviour on the scene object cloned from the
// template of its catalogue entry. OnInit hands it the tile, its facing, the entry and whether
// the player may demolish it; subclasses first store those and then read their parameters
// from the entry's Data.
//
// `Tile` and `BuildingData` are non-owning: the tile belongs to the level's grid and the entry
// to the catalogue, both of which outlive the building while its level is loaded.
#pragma once

#include "Core/Building/BuildingData.h"
#include "Core/Direction.h"
#include "Core/Tile.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Handle.h"

namespace engine {
class SpriteRenderer;
}

namespace Core {

class Building : public engine::Behaviour {
public:
    const Core::BuildingData* BuildingData = nullptr;
    bool Destroyable = false;
    Core::Direction Direction = Core::Direction::None;
    Core::Tile* Tile = nullptr;

    bool Rotatable() const { return BuildingData != nullptr && BuildingData->Rotable; }
    bool Uncrossable() const { return BuildingData != nullptr && BuildingData->Uncrossable; }

    // The first sprite on the object or its children, found when the object is created.
    engine::SpriteRenderer* Sprite() const;

    void Awake() override;
    virtual void OnInit(Core::Tile* tile, Core::Direction direction, const Core::BuildingData* data, bool destroyable);

protected:
    Building() = default;

private:
    engine::Handle<engine::SpriteRenderer> m_Sprite;
};

} // namespace Core
