/*
 * Rounds the initial degree to a multiple of 45 and derives the direction from it, again whenever
 * that degree changes.
 */
#include "Core/CorrectionTrack.h"

#include <cmath>
#include <cstdint>

#include "Core/Extension.h"
#include "engine/core/Compat.h"

namespace Core {

void CorrectionTrack::OnInit(const BulletData& bullet)
{
    Track::OnInit(bullet);
    Snap();
}

void CorrectionTrack::OnUpdate(float dt)
{
    Track::OnUpdate(dt);
    if (engine::BitCast<std::uint32_t>(m_InitialDegree) != engine::BitCast<std::uint32_t>(m_SnappedFrom)) Snap();
}

void CorrectionTrack::Snap()
{
    m_SnappedFrom = m_InitialDegree;
    float h = m_InitialDegree;
    // The cast drops the fraction: 170 gives 3 with 35 left over, so k becomes 4, or 180 degrees.
    int k = static_cast<int>(h / 45.0f);
    // A heading exactly between two directions goes to the one nearer to 0.
    if (std::fabs(std::fmod(h, 45.0f)) > 22.5f) k += h > 0.0f ? 1 : -1;
    m_Direction = Extension::DegreeToVector2(45.0f * static_cast<float>(k));
}

} // namespace Core
