/*
 * Moves the clocks on once per frame and decides how many fixed steps the frame runs, from
 * accumulated game time or, in lockstep, by the caller's choice.
 */
#include "engine/time/Time.h"

#include <algorithm>
#include <chrono>

namespace engine {

double Time::RealtimeSinceStartup()
{
    static const auto s_Start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - s_Start).count();
}

int Time::BeginFrame(float unscaledDelta)
{
    unscaledDelta = std::max(unscaledDelta, 0.0f);
    ++m_FrameCount;
    m_UnscaledDeltaTime = unscaledDelta;
    m_DeltaTime = unscaledDelta * m_TimeScale;
    m_UnscaledTime += unscaledDelta;
    m_GameTime += m_DeltaTime;

    // Fixed steps are counted in double with a small tolerance so that frames of exactly
    // 0.02 s give exactly one step each despite float deltas.
    m_FixedAccumulator += static_cast<double>(m_DeltaTime);
    constexpr double step = FixedDeltaTime;
    // A first frame of 0.05 s at scale 1 gives 2 steps and carries about 0.01 s over.
    int steps = static_cast<int>((m_FixedAccumulator + 1e-6) / step);
    if (steps > MaxFixedStepsPerFrame) {
        steps = MaxFixedStepsPerFrame;
        // Clearing drops the whole backlog: a 1 s frame at scale 1 would need 50 steps and runs
        // 16.
        m_FixedAccumulator = 0.0;
    } else {
        // The tolerance can count a step just before it is full, which would leave a remainder
        // below zero.
        m_FixedAccumulator = std::max(0.0, m_FixedAccumulator - steps * step);
    }
    m_FixedStepsThisFrame = steps;
    return steps;
}

int Time::BeginStepFrame(float unscaledDelta, bool step)
{
    unscaledDelta = std::max(unscaledDelta, 0.0f);
    ++m_FrameCount;
    m_UnscaledDeltaTime = unscaledDelta;
    m_DeltaTime = step ? FixedDeltaTime : 0.0f;
    m_UnscaledTime += unscaledDelta;
    m_GameTime += m_DeltaTime;
    m_FixedStepsThisFrame = step ? 1 : 0;
    return m_FixedStepsThisFrame;
}

} // namespace engine
