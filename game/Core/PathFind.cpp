#include "Core/PathFind.h"

#include <algorithm>

#include "Core/Building/BuildingData.h"

void PathFind::SetTilemap(const Core::Tilemap& tilemap)
{
    m_Height = tilemap.Height();
    m_Width = tilemap.Width();
    auto count = static_cast<std::size_t>(tilemap.Count());
    m_Weights.assign(count, GroundWeight);
    m_Paths.assign(count, Unreached);
    m_Directions.assign(count, Core::Direction::None);
    m_Destinations.clear();
    m_MaxWeight = 0;
    const std::vector<Core::Tile>& tiles = tilemap.GetTiles();
    for (std::size_t i = 0; i < count; ++i) {
        const Core::Tile& tile = tiles[i];
        if (tile.ConentType() == Core::TileContentType::Destination) m_Destinations.push_back(static_cast<std::int32_t>(i));
        if (tile.ConentType() == Core::TileContentType::Road)
            m_Weights[i] = RoadWeight;
        else if (tile.Building != nullptr && tile.BuildingEntry != nullptr && tile.BuildingEntry->Uncrossable)
            m_Weights[i] = UncrossableWeight;
        m_MaxWeight = std::max(m_MaxWeight, m_Weights[i]);
    }
}

void PathFind::SetCanPass(std::int32_t x, std::int32_t y, bool canPass)
{
    if (!IsInside(x, y)) return;
    m_Weights[static_cast<std::size_t>(x + y * m_Width)] = canPass ? RoadWeight : ImpassableWeight;
}

void PathFind::Find()
{
    const std::int32_t width = m_Width;
    const std::int32_t count = m_Width * m_Height;

    // The search reads one byte per tile: its weight, or a flag for "reached" (the step is
    // fixed) or "never entered". Keeping the hot data this small is what keeps large grids in
    // cache; paths are written once per reached tile and directions in a final pass.
    static_assert(UncrossableWeight < 0x40, "weights must fit the state byte");
    constexpr std::uint8_t Reached = 0x80;
    constexpr std::uint8_t Blocked = 0x40;
    m_State.resize(static_cast<std::size_t>(count));
    std::uint8_t* state = m_State.data();
    const std::int32_t* weights = m_Weights.data();
    for (std::int32_t n = 0; n < count; ++n) state[n] = weights[n] < 0 ? Blocked : static_cast<std::uint8_t>(weights[n]);

    // Pending costs always lie within [current, current + largest weight], so this many
    // buckets tell them apart.
    std::size_t ringSize = static_cast<std::size_t>(m_MaxWeight) + 1;
    if (m_Buckets.size() < ringSize) m_Buckets.resize(ringSize);
    for (auto& bucket : m_Buckets) bucket.clear();

    // An open entry packs the tile index (high 32 bits), its column (bits 1..31) and the
    // parity of x + y (bit 0). Neighbours differ by one step, so their parity is the flipped
    // one, and with the column known no division is needed to place a tile.
    auto pack = [](std::int32_t index, std::int32_t x, std::uint32_t parity) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(index)) << 32) | (static_cast<std::uint64_t>(x) << 1) |
            parity;
    };

    std::int32_t* paths = m_Paths.data();
    std::size_t pending = 0;
    for (std::int32_t d : m_Destinations) {
        std::int32_t x = d % width;
        std::int32_t y = d / width;
        m_Buckets[0].push_back(pack(d, x, static_cast<std::uint32_t>(x + y) & 1u));
        paths[d] = DestinationPath;
        state[d] |= Reached;
        ++pending;
    }

    std::size_t slot = 0;
    while (pending > 0) {
        std::vector<std::uint64_t>& bucket = m_Buckets[slot];
        // Zero-weight steps append to the bucket being drained; they come after every entry
        // of the same cost already in it, as in a list kept in order of arrival.
        for (std::size_t k = 0; k < bucket.size(); ++k) {
            std::uint64_t entry = bucket[k];
            auto i = static_cast<std::int32_t>(entry >> 32);
            auto x = static_cast<std::int32_t>((entry & 0xFFFFFFFFu) >> 1);
            std::uint32_t nextParity = (static_cast<std::uint32_t>(entry) & 1u) ^ 1u;
            --pending;
            auto visit = [&](std::int32_t n, std::int32_t nx) {
                std::uint8_t s = state[n];
                if ((s & (Reached | Blocked)) != 0) return;
                state[n] = s | Reached;
                paths[n] = i;
                std::size_t target = slot + s;
                if (target >= ringSize) target -= ringSize;
                m_Buckets[target].push_back(pack(n, nx, nextParity));
                ++pending;
            };
            auto north = [&] {
                if (i + width < count) visit(i + width, x);
            };
            auto south = [&] {
                if (i >= width) visit(i - width, x);
            };
            auto east = [&] {
                if (x + 1 < width) visit(i + 1, x + 1);
            };
            auto west = [&] {
                if (x > 0) visit(i - 1, x - 1);
            };
            if ((entry & 1u) != 0) {
                north();
                south();
                east();
                west();
            } else {
                west();
                east();
                south();
                north();
            }
        }
        bucket.clear();
        if (++slot == ringSize) slot = 0;
    }

    // Unreached tiles get their marker and every tile its direction in one sequential pass.
    // The row step is tested first: on a grid one tile wide it is also 1.
    Core::Direction* directions = m_Directions.data();
    for (std::int32_t n = 0; n < count; ++n) {
        Core::Direction direction = Core::Direction::None;
        if ((state[n] & Reached) == 0) {
            paths[n] = Unreached;
        } else if (std::int32_t path = paths[n]; path >= 0) {
            std::int32_t step = path - n;
            if (step == width)
                direction = Dirs[1].direction;
            else if (step == -width)
                direction = Dirs[0].direction;
            else if (step == 1)
                direction = Dirs[3].direction;
            else
                direction = Dirs[2].direction;
        }
        directions[n] = direction;
    }
}

std::int32_t PathFind::NextTileIndex(std::int32_t x, std::int32_t y) const
{
    if (!IsInside(x, y)) return Unreached;
    std::int32_t path = m_Paths[static_cast<std::size_t>(x + y * m_Width)];
    return path >= 0 ? path : Unreached;
}

Core::Tile* PathFind::NextTile(Core::Tilemap& tilemap, std::int32_t x, std::int32_t y) const
{
    std::int32_t next = NextTileIndex(x, y);
    return next >= 0 ? tilemap.Tile(next) : nullptr;
}

Core::Tile* PathFind::NextTile(Core::Tilemap& tilemap, const Core::Tile& tile) const
{
    return NextTile(tilemap, tile.X(), tile.Y());
}

Core::Direction PathFind::TilePathDirection(const Core::Tile& tile) const
{
    return IsInside(tile.X(), tile.Y()) ? m_Directions[static_cast<std::size_t>(tile.X() + tile.Y() * m_Width)]
                                        : Core::Direction::None;
}

Core::Direction PathFind::TilePathDirection(std::int32_t index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_Directions.size() ? m_Directions[static_cast<std::size_t>(index)]
                                                                               : Core::Direction::None;
}
