/*
 * Records a building's tile, direction, catalogue data and whether it may be demolished, as handed
 * to OnInit, and looks up its sprite renderer once in Awake for Sprite to return.
 */
#include "Core/Building/Building.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace Core {

void Building::Awake() { m_Sprite = GetGameObject().GetComponentInChildren<engine::SpriteRenderer>(true); }

engine::SpriteRenderer* Building::Sprite() const { return m_Sprite.Get(); }

void Building::OnInit(Core::Tile* tile, Core::Direction direction, const Core::BuildingData* data, bool destroyable)
{
    Tile = tile;
    Direction = direction;
    BuildingData = data;
    Destroyable = destroyable;
}

} // namespace Core
