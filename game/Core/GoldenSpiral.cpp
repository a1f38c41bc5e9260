#include "Core/GoldenSpiral.h"

#include "Core/Extension.h"

namespace Core {

void GoldenSpiral::OnUpdate(float dt)
{
    Track::OnUpdate(dt);
    float speed = BulletSpeed();
    t = t + speed * dt;
    if (t > x) {
        m_Radius = m_Radius + 0.5f;
        x = m_Radius * 3.1415927f;
        // The new stretch's length is subtracted, so the next stretch starts below zero.
        t = t - x;
    }
    m_InitialDegree = m_InitialDegree + (speed / m_Radius) * (-Extension::Rad2Deg) * dt;
    m_Direction = Extension::DegreeToVector2(m_InitialDegree);
}

} // namespace Core
