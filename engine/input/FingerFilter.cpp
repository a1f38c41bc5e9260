/*
 * Rebuilds one reused list of pointers into the input system's own fingers on each call, dropping
 * unwanted fingers before the count is tested.
 */
#include "engine/input/FingerFilter.h"

#include "engine/input/Finger.h"
#include "engine/input/InputSystem.h"

namespace engine {

const std::vector<const Finger*>& FingerFilter::UpdateAndGetFingers(const InputSystem& input)
{
    m_Fingers.clear();
    if (RequiredMouseButtons != 0 && (input.MouseButtons() & RequiredMouseButtons) != RequiredMouseButtons) return m_Fingers;
    for (const Finger& finger : input.Fingers()) {
        if (finger.Cancelled || (IgnoreStartedOverGui && finger.StartedOverGui)) continue;
        m_Fingers.push_back(&finger);
    }
    // Counted after the drops: with 2 required, three touches of which one is cancelled still
    // pass.
    if (RequiredFingerCount > 0 && static_cast<int>(m_Fingers.size()) != RequiredFingerCount) m_Fingers.clear();
    return m_Fingers;
}

} // namespace engine
