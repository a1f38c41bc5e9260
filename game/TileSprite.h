// The ground tile's colouring: its sprite is tinted by the content of its cell, empty ground
// alternating between two colours by the parity of the cell index.
#pragma once

#include <cstdint>

#include "Core/TileContentType.h"
#include "engine/core/Vec.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Handle.h"

class TileSprite : public engine::Behaviour {
    REFRACT_COMPONENT("TileSprite")
public:
    void Reflect(engine::FieldVisitor& v) override
    {
        v.Field("Sprite", Sprite);
        v.Field("Color0", Color0);
        v.Field("Color1", Color1);
        v.Field("DestinationColor", DestinationColor);
        v.Field("SpawnPointColor", SpawnPointColor);
        v.Field("RoadColor", RoadColor);
    }

    void Set(std::int32_t index, Core::TileContentType contentType);

    engine::Handle<engine::SpriteRenderer> Sprite;
    engine::Rgba Color0{0.55f, 0.71f, 0.42f, 1};
    engine::Rgba Color1{0.49f, 0.65f, 0.37f, 1};
    engine::Rgba DestinationColor{0.85f, 0.33f, 0.36f, 1};
    engine::Rgba SpawnPointColor{0.40f, 0.52f, 0.86f, 1};
    engine::Rgba RoadColor{0.80f, 0.70f, 0.52f, 1};
};
