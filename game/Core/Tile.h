// One cell of the grid. Coordinates are fixed at construction; the content type changes only
// through SetContentType (or the grid); the building fields are set through
// Tilemap::SetBuilding.
//
// `Building` is non-owning: the map view owns the scene object and clears the field before it
// goes. `BuildingEntry` is the catalogue entry of that building, so that code that knows no
// behaviour class (the path finder, the controller's build rules) can read `Uncrossable`.
#pragma once

#include <cstdint>

#include "Core/TileContentType.h"

namespace Core {

class Building;
class BuildingData;

class Tile {
public:
    Tile(std::int32_t x, std::int32_t y) : m_X(x), m_Y(y) {}
    Tile(std::int32_t x, std::int32_t y, TileContentType conentType) : m_X(x), m_Y(y), m_ConentType(conentType) {}

    std::int32_t X() const { return m_X; }
    std::int32_t Y() const { return m_Y; }
    TileContentType ConentType() const { return m_ConentType; }
    void SetContentType(TileContentType contentType) { m_ConentType = contentType; }

    Core::Building* Building = nullptr;
    const Core::BuildingData* BuildingEntry = nullptr;

private:
    std::int32_t m_X;
    std::int32_t m_Y;
    TileContentType m_ConentType = TileContentType::Empty;
};

} // namespace Core
