// Finding the pairs of a step. Reads the Hot records and the layer lists Sync wrote, and the
// layer matrix; builds each moving layer's centre grid (m_CenterGrids) and, on demand, its box
// grid (m_LayerGrids, also used by queries); walks them with the colliders each layer pairs
// with, and appends every overlapping pair to m_NewContacts as two bare proxy numbers, which
// the contact phase completes and sorts.
#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <array>
#include <bit>

#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld2DInternal.h"

namespace engine {

using physics_detail::IsReportCell;

const UniformGrid2D& PhysicsWorld2D::LayerGrid(std::uint32_t layer)
{
    const std::uint32_t bit = 1u << layer;
    if ((m_GridsBuilt & bit) == 0) {
        m_GridsBuilt |= bit;
        // Over the layer's own members only: a few bullets strayed far off must not stretch
        // (and clear) the enemies' grid over the whole extent every step. The grid reads these
        // boxes right after, so the pass mostly warms them.
        const std::vector<std::uint32_t>& members = m_LayerProxies[layer];
        m_LayerGrids[layer].Build(members.empty() ? Aabb2D{} : m_LayerArea[layer], members, m_Hot.data());
    }
    return m_LayerGrids[layer];
}

void PhysicsWorld2D::FindPairs()
{
    m_NewContacts.clear();
    const auto& matrix = PhysicsSettings::Matrix();
    std::array<PairTarget, Layers::Count + 1> targets{};
    const auto larger = [this](std::uint32_t la, std::uint32_t lb) {
        const std::size_t a = m_LayerProxies[la].size();
        const std::size_t b = m_LayerProxies[lb].size();
        return a > b || (a == b && la > lb);
    };
    // Each moving layer is filed by centres, and the colliders it pairs with walk it: the
    // static ones of its partner layers, the members of smaller moving partner layers, and
    // its own members when it pairs with itself. The largest layer (the bullets) is then
    // only ever filed, a few thousand walkers reading short runs of cells.
    for (std::uint32_t layers = m_DynamicLayers; layers != 0; layers &= layers - 1) {
        const auto lb = static_cast<std::uint32_t>(std::countr_zero(layers));
        const std::uint32_t partners = matrix[lb];
        const std::uint32_t self = partners & (1u << lb);
        std::uint32_t smaller = 0;
        for (std::uint32_t others = m_DynamicLayers & partners & ~self; others != 0; others &= others - 1) {
            const auto la = static_cast<std::uint32_t>(std::countr_zero(others));
            if (larger(lb, la)) smaller |= 1u << la;
        }
        const std::uint32_t statics = partners & m_StaticLayers;
        if ((smaller | self | statics) == 0) continue;

        // Only where the walkers are: members strayed far off would otherwise stretch the grid
        // (and the counts cleared every step) over the whole extent. Those land in its
        // border cells, still met exactly.
        Aabb2D walked{};
        bool any = false;
        const auto walk = [&](const Aabb2D& a) {
            walked = any ? walked.Union(a) : a;
            any = true;
        };
        if (self != 0) walk(m_LayerArea[lb]);
        if (statics != 0) walk(m_StaticArea);
        for (std::uint32_t la = smaller; la != 0; la &= la - 1) walk(m_LayerArea[static_cast<std::size_t>(std::countr_zero(la))]);
        const Aabb2D area = m_LayerArea[lb].Intersection(walked.Grown(1.0f));
        if (area.IsEmpty()) continue; // nothing of the layer comes near what it pairs with

        CenterGrid2D& grid = m_CenterGrids[lb];
        grid.Build(area, m_LayerCenters[lb], m_Hot.data(), m_Oversize);
        for (std::uint32_t ls = statics; ls != 0; ls &= ls - 1)
            WalkCenters(m_StaticByLayer[static_cast<std::size_t>(std::countr_zero(ls))], grid, false);
        for (std::uint32_t la = smaller; la != 0; la &= la - 1) {
            const auto layer = static_cast<std::size_t>(std::countr_zero(la));
            WalkCenters(SpatialOrder(m_LayerProxies[layer], m_LayerArea[layer]), grid, false);
        }
        if (self != 0) WalkCenters(SpatialOrder(m_LayerProxies[lb], m_LayerArea[lb]), grid, true);
        if (m_Oversize.empty()) continue;
        // The few too large to file walk the box grids of what they pair with instead, and
        // one another.
        int n = 0;
        for (std::uint32_t la = smaller; la != 0; la &= la - 1)
            targets[static_cast<std::size_t>(n++)] = {
                &LayerGrid(static_cast<std::uint32_t>(std::countr_zero(la))), Layers::AllMask, false};
        if (statics != 0) targets[static_cast<std::size_t>(n++)] = {&m_StaticGrid, statics, false};
        if (n > 0) QueryPairs(m_Oversize, targets.data(), n);
        if (self != 0) PairAmong(m_Oversize);
    }
    CompleteNewContacts();
    SortNewContacts();
}

void PhysicsWorld2D::WalkCenters(std::span<const std::uint32_t> walkers, const CenterGrid2D& grid, bool sameLayer)
{
    if (grid.Empty()) return;
    constexpr std::size_t Ahead = 8;
    const std::size_t count = walkers.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + Ahead < count) {
            const char* hot = reinterpret_cast<const char*>(&m_Hot[walkers[i + Ahead]]);
            Prefetch(hot);
            Prefetch(hot + sizeof(Hot) - 1); // records straddle cache lines
        }
        const std::uint32_t p = walkers[i];
        const Aabb2D box = m_Hot[p].box;
        const Shape2D shape = m_Hot[p].shape;
        // A walker filed in this grid itself takes each pair with a filed item from the lower
        // proxy; one too large to be filed meets every item only from its own side.
        const std::uint32_t firstItem = sameLayer && CenterGrid2D::Fits(shape, box) ? p + 1 : 0;
        const CellRange r = grid.Reach(box);
        // Items that are not circles are rare: their shapes are read from their records.
        const auto other = [&](const CenterEntry& e) {
            if (box.Overlaps(m_Hot[e.item].box) && shape.Overlaps(m_Hot[e.item].shape)) AddContact(p, e.item);
        };
        if (shape.kind == Shape2D::Kind::Circle) {
            const Vec2 center = shape.center;
            const float radius = shape.radius;
            for (int cy = r.y0; cy <= r.y1; ++cy)
                for (const CenterEntry& e : grid.Row(cy, r.x0, r.x1)) {
                    if (e.item < firstItem) continue;
                    if (e.radius < 0.0f)
                        other(e);
                    else if (Shape2D::CirclesOverlap(center, radius, e.center, e.radius))
                        AddContact(p, e.item);
                }
            continue;
        }
        for (int cy = r.y0; cy <= r.y1; ++cy)
            for (const CenterEntry& e : grid.Row(cy, r.x0, r.x1)) {
                if (e.item < firstItem) continue;
                if (e.radius < 0.0f) {
                    other(e);
                    continue;
                }
                // The circle's box first: the exact test against a box costs several of these.
                const bool near = (e.center.x - e.radius <= box.maxX) & (box.minX <= e.center.x + e.radius) &
                    (e.center.y - e.radius <= box.maxY) & (box.minY <= e.center.y + e.radius);
                if (near && shape.Overlaps(Shape2D::Circle(e.center, e.radius))) AddContact(p, e.item);
            }
    }
}

void PhysicsWorld2D::PairAmong(const std::vector<std::uint32_t>& members)
{
    for (std::size_t i = 0; i < members.size(); ++i)
        for (std::size_t j = i + 1; j < members.size(); ++j) {
            const Hot& a = m_Hot[members[i]];
            const Hot& b = m_Hot[members[j]];
            if (a.box.Overlaps(b.box) && a.shape.Overlaps(b.shape)) AddContact(members[i], members[j]);
        }
}

const std::vector<std::uint32_t>& PhysicsWorld2D::SpatialOrder(const std::vector<std::uint32_t>& members, const Aabb2D& area)
{
    // Small layers fit in cache whatever their order.
    if (members.size() < 1024) return members;
    // Tiles of one cell: queries in a row share their cells, and walk the grids' arrays (laid
    // out by rows too) forwards. A world more than 256 cells across gets coarser tiles.
    // Capped so that a world whose extent overflows still divides to numbers, never to NaN.
    const float tileSide = std::min(std::max({1.0f, (area.maxX - area.minX) / 256.0f, (area.maxY - area.minY) / 256.0f}), 1e30f);
    const auto tiles = [tileSide](
                           float extent) { return static_cast<std::uint32_t>(std::clamp(extent / tileSide, 0.0f, 255.0f)) + 1u; };
    const std::uint32_t tilesX = tiles(area.maxX - area.minX);
    const std::uint32_t tilesY = tiles(area.maxY - area.minY);
    const auto tileOf = [&](const Aabb2D& box) {
        const auto tx =
            static_cast<std::uint32_t>(std::clamp((box.minX - area.minX) / tileSide, 0.0f, static_cast<float>(tilesX - 1)));
        const auto ty =
            static_cast<std::uint32_t>(std::clamp((box.minY - area.minY) / tileSide, 0.0f, static_cast<float>(tilesY - 1)));
        return ty * tilesX + tx;
    };
    // Room for the most tiles at once: a crowd spreading out would otherwise grow it in steps.
    if (m_TileStart.capacity() == 0) m_TileStart.reserve(256u * 256u + 1u);
    m_TileStart.assign(static_cast<std::size_t>(tilesX) * tilesY + 1, 0u);
    m_TileOf.resize(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        m_TileOf[i] = tileOf(m_Hot[members[i]].box);
        ++m_TileStart[m_TileOf[i] + 1];
    }
    for (std::size_t t = 1; t < m_TileStart.size(); ++t) m_TileStart[t] += m_TileStart[t - 1];
    m_Ordered.resize(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) m_Ordered[m_TileStart[m_TileOf[i]]++] = members[i];
    return m_Ordered;
}

void PhysicsWorld2D::QueryPairs(const std::vector<std::uint32_t>& queries, const PairTarget* targets, int targetCount)
{
    constexpr std::size_t Ahead = 8;
    const std::size_t count = queries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + Ahead < count) {
            const std::uint32_t ahead = queries[i + Ahead];
            const char* hot = reinterpret_cast<const char*>(&m_Hot[ahead]);
            Prefetch(hot);
            Prefetch(hot + sizeof(Hot) - 1); // records straddle cache lines
            Prefetch(&m_Cold[ahead]); // read when a pair is found
        }
        const std::uint32_t p = queries[i];
        const Aabb2D box = m_Hot[p].box;
        const Shape2D shape = m_Hot[p].shape;
        const CellRange floors = UniformGrid2D::Floors(box);
        for (int t = 0; t < targetCount; ++t) {
            const PairTarget& target = targets[t];
            const UniformGrid2D& grid = *target.grid;
            const std::uint32_t layers = target.layers;
            const std::uint32_t firstItem = target.sameLayer ? p + 1 : 0; // each pair from its lower proxy
            const CellRange r = grid.RangeOfFloors(floors);
            for (int cy = r.y0; cy <= r.y1; ++cy)
                for (int cx = r.x0; cx <= r.x1; ++cx)
                    for (const GridEntry& e : grid.Cell(cx, cy)) {
                        // One branch for all the cheap tests: their outcomes are random, and
                        // each of them mispredicted costs more than all of them computed.
                        const bool candidate = ((e.layerBit & layers) != 0) & (e.item >= firstItem) & (box.minX <= e.box.maxX) &
                            (e.box.minX <= box.maxX) & (box.minY <= e.box.maxY) & (e.box.minY <= box.maxY);
                        if (!candidate) continue;
                        if (!IsReportCell(grid, r, e.box, cx, cy)) continue;
                        if (!shape.Overlaps(m_Hot[e.item].shape)) continue;
                        AddContact(p, e.item);
                    }
        }
    }
}

void PhysicsWorld2D::AddContact(std::uint32_t p, std::uint32_t q)
{
    // Only the two proxies: the rest is read in one pass afterwards (CompleteNewContacts),
    // where the scattered records of many pairs are fetched at once instead of one by one.
    Contact& c = m_NewContacts.emplace_back();
    c.a = p;
    c.b = q;
}

} // namespace engine
