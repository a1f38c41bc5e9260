// The flow field over a tile grid: for every tile the neighbour one step closer to the
// cheapest destination, and the direction of that step.
//
// Route cost is the sum of the weights of the tiles entered: roads 0, tiles holding an
// uncrossable building 10, everything else 3; SetCanPass stores 0 or -1, and a tile of weight
// -1 is never entered (tiles that reach a destination only through such tiles stay
// unreached). All destinations are searched from at once in ascending index order; equal costs
// are taken in the order they were reached, and the neighbours of tile (x, y) are tried north,
// south, east, west when x + y is odd and in the reverse order when it is even. A tile's step
// is fixed when it is first reached.
//
// The search is a bucket queue over the small integer weights, linear in the tiles; its
// scratch buffers are kept between runs. Queries are single array lookups. The path finder
// keeps no reference to the grid it was set up from.
#pragma once

#include <cstdint>
#include <vector>

#include "Core/Direction.h"
#include "Core/Tilemap.h"

class PathFind {
public:
    static constexpr std::int32_t Unreached = -1;
    static constexpr std::int32_t DestinationPath = -2;
    static constexpr std::int32_t RoadWeight = 0;
    static constexpr std::int32_t GroundWeight = 3;
    static constexpr std::int32_t UncrossableWeight = 10;
    static constexpr std::int32_t ImpassableWeight = -1;

    struct Dir {
        std::int32_t dx;
        std::int32_t dy;
        Core::Direction direction;
    };
    // North, south, east, west, each with the step from that neighbour back to the tile.
    static constexpr Dir Dirs[4] = {
        {0, 1, Core::Direction::Down},
        {0, -1, Core::Direction::Up},
        {1, 0, Core::Direction::Left},
        {-1, 0, Core::Direction::Right},
    };

    PathFind() = default;

    // Copies the size, the destinations and the weights; any earlier result is dropped.
    void SetTilemap(const Core::Tilemap& tilemap);
    // Weight 0 or -1 for tile (x, y); ignored outside the grid. Call Find afterwards.
    void SetCanPass(std::int32_t x, std::int32_t y, bool canPass);
    void Find();

    // The next tile on the way, or nullptr for a destination, an unreached tile or a tile
    // outside the grid. `tilemap` is the grid this path finder was set up from.
    Core::Tile* NextTile(Core::Tilemap& tilemap, std::int32_t x, std::int32_t y) const;
    Core::Tile* NextTile(Core::Tilemap& tilemap, const Core::Tile& tile) const;
    // The index of that tile, or -1.
    std::int32_t NextTileIndex(std::int32_t x, std::int32_t y) const;

    // None for destinations, unreached tiles and indices outside the grid.
    Core::Direction TilePathDirection(const Core::Tile& tile) const;
    Core::Direction TilePathDirection(std::int32_t index) const;

    std::int32_t Height() const { return m_Height; }
    std::int32_t Width() const { return m_Width; }
    const std::vector<std::int32_t>& Weights() const { return m_Weights; }
    const std::vector<std::int32_t>& Paths() const { return m_Paths; }
    const std::vector<Core::Direction>& Directions() const { return m_Directions; }
    // Indices of the destination tiles, ascending.
    const std::vector<std::int32_t>& Destinations() const { return m_Destinations; }

private:
    bool IsInside(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }

    std::int32_t m_Height = 0;
    std::int32_t m_Width = 0;
    std::vector<std::int32_t> m_Weights;
    std::vector<std::int32_t> m_Paths;
    std::vector<Core::Direction> m_Directions;
    std::vector<std::int32_t> m_Destinations;
    // Largest weight SetTilemap stored; SetCanPass only ever lowers a weight.
    std::int32_t m_MaxWeight = 0;
    // Per-tile search state, kept between runs.
    std::vector<std::uint8_t> m_State;
    // Ring of FIFO buckets, one per pending cost modulo (largest weight + 1).
    std::vector<std::vector<std::uint64_t>> m_Buckets;
};
