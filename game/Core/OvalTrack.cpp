#include "Core/OvalTrack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Core/Extension.h"
#include "engine/core/Compat.h"

namespace Core {

void OvalTrack::OnUpdate(float dt)
{
    Track::OnUpdate(dt);
    x = x + m_Speed * dt * m_Sign;
    if (std::fabs(x) >= a) {
        x = x - m_Sign * (std::fabs(x) - a);
        m_Sign = -m_Sign;
    }
    // Rounding must not push the root's argument below zero at the ends of the ellipse.
    float y = m_Sign * std::sqrt(std::max(0.0f, bSqr * (1.0f - x * x / aSqr)));
    // The tangent's heading plus the initial degree, turned as vectors: the initial degree's
    // unit vector changes only with the degree (a bounce), so a step takes no trigonometry.
    const auto bits = engine::BitCast<std::uint32_t>(m_InitialDegree);
    if (bits != m_TurnOf) {
        m_Turn = Extension::DegreeToVector2(m_InitialDegree);
        m_TurnOf = bits;
    }
    const engine::Vec2 tangent{aSqr * y, -bSqr * x};
    const float length = tangent.Length();
    if (!(length > 1e-5f)) {
        // A tangent too short to have a heading counts as 0 degrees; one that is not a number
        // takes the angle form, which gives what it gave before.
        m_Direction = length <= 1e-5f ? m_Turn : Extension::DegreeToVector2(Extension::ToDegree(tangent) + m_InitialDegree);
        return;
    }
    const engine::Vec2 t = tangent / length;
    m_Direction = {t.x * m_Turn.x - t.y * m_Turn.y, t.x * m_Turn.y + t.y * m_Turn.x};
}

} // namespace Core
