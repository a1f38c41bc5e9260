/*
 * Collects debug lines while enabled; a rectangle becomes four lines through AddLine, and
 * switching off drops whatever was gathered.
 */
#include "engine/render/DebugDraw.h"

namespace engine {

void DebugDraw::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    if (!enabled) m_Lines.clear();
}

void DebugDraw::AddLine(Vec3 from, Vec3 to, Rgba color)
{
    if (m_Enabled) m_Lines.push_back({from, to, color});
}

void DebugDraw::AddWireRect(Vec2 center, Vec2 size, Rgba color)
{
    // AddLine would drop the edges anyway; leaving here saves working out the corners.
    if (!m_Enabled) return;
    const float hx = size.x * 0.5f;
    const float hy = size.y * 0.5f;
    const Vec3 a{center.x - hx, center.y - hy, 0};
    const Vec3 b{center.x + hx, center.y - hy, 0};
    const Vec3 c{center.x + hx, center.y + hy, 0};
    const Vec3 d{center.x - hx, center.y + hy, 0};
    AddLine(a, b, color);
    AddLine(b, c, color);
    AddLine(c, d, color);
    AddLine(d, a, color);
}

} // namespace engine
