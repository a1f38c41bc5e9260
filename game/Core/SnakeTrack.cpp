#include "Core/SnakeTrack.h"

#include <cmath>

#include "Core/Extension.h"

namespace Core {

void SnakeTrack::OnUpdate(float dt)
{
    Track::OnUpdate(dt);
    float speed = BulletSpeed();
    x = x + speed * dt;
    float u = 1.2f * x;
    float s = std::sin(u);
    // R is infinite where cos u is 0, which makes the turn 0 there.
    float r = std::pow(s * s + 1.0f, 1.5f) / std::cos(u);
    m_InitialDegree = m_InitialDegree + (speed / r) * Extension::Rad2Deg * dt;
    m_Direction = Extension::DegreeToVector2(m_InitialDegree);
}

} // namespace Core
