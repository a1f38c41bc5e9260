/*
 * Set keeps no record of the cell, so the tint follows a change of content only when it is called
 * again.
 */
#include "TileSprite.h"

REFRACT_REGISTER_COMPONENT(TileSprite)

void TileSprite::Set(std::int32_t index, Core::TileContentType contentType)
{
    engine::SpriteRenderer* sprite = Sprite.Get();
    if (sprite == nullptr) return;
    switch (contentType) {
    case Core::TileContentType::SpawnPoint: sprite->SetColor(SpawnPointColor); break;
    case Core::TileContentType::Destination: sprite->SetColor(DestinationColor); break;
    case Core::TileContentType::Road: sprite->SetColor(RoadColor); break;
    // Comparing with 0 keeps odd negative indices on Color1: -3 % 2 is -1.
    case Core::TileContentType::Empty: sprite->SetColor(index % 2 != 0 ? Color1 : Color0); break;
    }
}
