/*
 * Lowers the heading in proportion to speed: speed 2 over 0.02 seconds turns it about 2.3 degrees.
 */
#include "Core/CircleTrack.h"

#include "Core/Extension.h"

namespace Core {

void CircleTrack::OnUpdate(float dt)
{
    Track::OnUpdate(dt);
    float speed = BulletSpeed();
    m_InitialDegree = m_InitialDegree + (speed / m_Radius) * (-Extension::Rad2Deg) * dt;
    m_Direction = Extension::DegreeToVector2(m_InitialDegree);
}

} // namespace Core
