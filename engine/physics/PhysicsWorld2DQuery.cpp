// Questions asked between steps: shape casts, point tests and the debug outlines. They read
// the Hot and Cold records where the last step (or their enabling) placed them, walk the
// static grid, the layers' box grids (building any the step did not need) and the proxies
// joined since, and write only the de-duplication stamps and, when stale, the static grid.
#include "engine/physics/PhysicsWorld2D.h"

#include <bit>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsDebugDraw2D.h"
#include "engine/physics/PhysicsWorld2DInternal.h"
#include "engine/scene/GameObject.h"

namespace engine {

using physics_detail::OpenSlot;

template <class Visit>
void PhysicsWorld2D::VisitCandidates(const Aabb2D& area, std::uint32_t layerMask, Visit&& visit)
{
    if (m_StaticDirty) RebuildStaticGrid();
    if (++m_Stamp == 0) {
        for (Cold& c : m_Cold) c.stamp = 0;
        m_Stamp = 1;
    }
    const auto consider = [&](std::uint32_t q) {
        Cold& c = m_Cold[q];
        if (!c.alive || c.stamp == m_Stamp) return;
        c.stamp = m_Stamp;
        const Hot& h = m_Hot[q];
        if ((h.layerBit & layerMask) == 0 || !h.box.Overlaps(area) || c.object->IsDestroying()) return;
        visit(q);
    };
    const auto walk = [&](const UniformGrid2D& grid) {
        if (grid.Empty()) return;
        const CellRange r = grid.Range(area);
        for (int cy = r.y0; cy <= r.y1; ++cy)
            for (int cx = r.x0; cx <= r.x1; ++cx)
                for (const GridEntry& e : grid.Cell(cx, cy)) consider(e.item);
    };
    if ((layerMask & m_StaticLayers) != 0) {
        // Any change to a static proxy's record marks this grid for rebuilding, so its entries
        // carry the records' own boxes and layers: one of another layer, or clear of the area,
        // is passed over without reading its records (a wall query walks the modifier areas).
        const CellRange r = m_StaticGrid.Range(area);
        for (int cy = r.y0; cy <= r.y1; ++cy)
            for (int cx = r.x0; cx <= r.x1; ++cx)
                for (const GridEntry& e : m_StaticGrid.Cell(cx, cy))
                    if ((e.layerBit & layerMask) != 0 && e.box.Overlaps(area)) consider(e.item);
    }
    for (std::uint32_t layers = m_DynamicLayers & layerMask; layers != 0; layers &= layers - 1)
        walk(LayerGrid(static_cast<std::uint32_t>(std::countr_zero(layers))));
    if ((layerMask & m_UnindexedLayers) != 0)
        for (std::size_t k = 0; k < m_Unindexed.size(); ++k) consider(m_Unindexed[k]);
}

int PhysicsWorld2D::Cast(
    const Collider2D& caster, Vec2 direction, float distance, const ContactFilter2D& filter, std::span<RaycastHit2D> results)
{
    if (results.empty() || !(distance >= 0.0f)) return 0;
    return Cast(caster, caster.WorldShape(), direction, distance, filter, results);
}

int PhysicsWorld2D::Cast(const Collider2D& caster, const Shape2D& shape, Vec2 direction, float distance,
    const ContactFilter2D& filter, std::span<RaycastHit2D> results)
{
    if (results.empty() || !(distance >= 0.0f)) return 0;
    const Vec2 dir = direction.Normalized();
    const Aabb2D start = shape.Bounds();
    if (!start.IsFinite()) return 0;
    const Aabb2D area = start.Union(start.Translated(dir.x * distance, dir.y * distance));
    if (!area.IsFinite()) return 0;
    const GameObject* own = &caster.GetGameObject();
    int count = 0;
    VisitCandidates(area, filter.layerMask, [&](std::uint32_t q) {
        const Cold& c = m_Cold[q];
        if (c.object == own || (!filter.useTriggers && c.isTrigger)) return;
        ShapeHit2D h;
        if (!shape.Cast(dir, distance, m_Hot[q].shape, h)) return;
        // Insert in order (nearest first, then lower instance id), dropping the farthest.
        int at = count;
        while (at > 0) {
            const RaycastHit2D& prev = results[static_cast<std::size_t>(at - 1)];
            const Collider2D* pc = prev.collider.Get();
            const bool before =
                h.distance < prev.distance || (h.distance == prev.distance && pc != nullptr && c.id < pc->GetInstanceID());
            if (!before) break;
            --at;
        }
        RaycastHit2D* r = OpenSlot(results, count, at);
        if (r == nullptr) return;
        r->collider = Handle<Collider2D>(c.collider);
        r->point = h.point;
        r->normal = h.normal;
        r->distance = h.distance;
        r->fraction = distance > 0.0f ? h.distance / distance : 0.0f;
        r->centroid = shape.center + dir * h.distance;
    });
    return count;
}

Collider2D* PhysicsWorld2D::OverlapPoint(Vec2 point, std::uint32_t layerMask)
{
    Collider2D* best = nullptr;
    std::int32_t bestId = 0;
    VisitCandidates({point.x, point.y, point.x, point.y}, layerMask, [&](std::uint32_t q) {
        const Cold& c = m_Cold[q];
        if (!m_Hot[q].shape.Contains(point)) return;
        if (best == nullptr || c.id < bestId) {
            best = c.collider;
            bestId = c.id;
        }
    });
    return best;
}

int PhysicsWorld2D::OverlapPointAll(Vec2 point, std::uint32_t layerMask, std::span<Collider2D*> results)
{
    int count = 0;
    VisitCandidates({point.x, point.y, point.x, point.y}, layerMask, [&](std::uint32_t q) {
        const Cold& c = m_Cold[q];
        if (!m_Hot[q].shape.Contains(point)) return;
        int at = count;
        while (at > 0 && c.id < results[static_cast<std::size_t>(at - 1)]->GetInstanceID()) --at;
        if (Collider2D** slot = OpenSlot(results, count, at)) *slot = c.collider;
    });
    return count;
}

void PhysicsWorld2D::DrawColliders(PhysicsDebugDraw2D& draw) const
{
    for (std::size_t i = 0; i < m_Cold.size(); ++i) {
        const Cold& c = m_Cold[i];
        if (!c.alive) continue;
        const Rgba color = c.isTrigger ? PhysicsDebugDraw2D::TriggerColor
                                       : (c.isStatic ? PhysicsDebugDraw2D::StaticColor : PhysicsDebugDraw2D::DynamicColor);
        const Shape2D& s = m_Hot[i].shape;
        if (s.kind == Shape2D::Kind::Circle) {
            draw.DrawCircle(s.center, s.radius, color);
            continue;
        }
        Vec2 corners[4];
        s.Corners(corners);
        for (int k = 0; k < 4; ++k) draw.DrawSegment(corners[k], corners[(k + 1) % 4], color);
    }
}

} // namespace engine
