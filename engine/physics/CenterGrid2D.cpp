/*
 * Resets the grid's frame, reaches and cell counts before Build files items.
 */
#include "engine/physics/CenterGrid2D.h"

namespace engine {

void CenterGrid2D::SetArea(const Aabb2D& area)
{
    m_Frame = CellFrame::Covering(area, MaxSide);
    m_ReachX = 0.0f;
    m_ReachY = 0.0f;
    AssignKeepingCapacity(m_Start, m_Frame.Cells() + 1, 0u);
}

} // namespace engine
