#include "Core/OvalTrack.h"

#include <algorithm>
#include <cmath>

#include "Core/Extension.h"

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
    m_Direction = Extension::DegreeToVector2(Extension::ToDegree(engine::Vec2{aSqr * y, -bSqr * x}) + m_InitialDegree);
}

} // namespace Core
