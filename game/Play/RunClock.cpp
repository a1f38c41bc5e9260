/*
 * Pays the real time of each display frame in whole fixed steps and carries the unpaid rest in
 * m_Owed to the next call. Advance does this in normal play and hands over to FastForward while a
 * resumed run catches up. Both ask MayStep before a step, so a replay stays within its journal.
 */
#include "Play/RunClock.h"

#include <algorithm>
#include <cmath>

#include "Play/RunJournal.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

RunClock::RunClock(engine::Scene& scene) : m_Scene(scene), m_Journal(scene.GetSystem<RunJournal>()) {}

bool RunClock::MayStep() const
{
    return m_Journal == nullptr || !m_Journal->Replaying() || m_Journal->Step() < m_Journal->ReplayEndStep();
}

std::int64_t RunClock::FastForward(double realBudget)
{
    const double start = engine::Time::RealtimeSinceStartup();
    std::int64_t steps = 0;
    while (m_Journal != nullptr && m_Journal->FastForwarding() && MayStep()) {
        m_Scene.StepFrame(0.0f, true, false);
        ++steps;
        // The clock is read once per 64 steps, so a slice may overrun its budget by part of a
        // batch.
        if (realBudget > 0.0 && (steps & 63) == 0 && engine::Time::RealtimeSinceStartup() - start >= realBudget) break;
    }
    // The frame that reaches the end lets the journal end the replay and pause.
    if (m_Journal != nullptr && m_Journal->FastForwarding() && !MayStep()) m_Scene.StepFrame(0.0f, false, false);
    return steps;
}

int RunClock::Advance(float realSeconds, bool draw)
{
    realSeconds = std::max(realSeconds, 0.0f);
    if (m_Journal != nullptr && m_Journal->FastForwarding()) {
        FastForward(FastForwardSlice);
        m_Scene.StepFrame(realSeconds, false, draw);
        return 0;
    }
    const float scale = m_Scene.GetTime().TimeScale();
    constexpr double step = engine::Time::FixedDeltaTime;
    m_Owed += static_cast<double>(realSeconds) * static_cast<double>(scale);
    // The small tolerance keeps frames of exactly one step's length at one step each.
    int steps = static_cast<int>(std::floor((m_Owed + 1e-9) / step));
    if (steps > MaxStepsPerFrame) {
        steps = MaxStepsPerFrame;
        // The whole debt goes, so one slow frame leaves no backlog for the next.
        m_Owed = 0.0;
    } else {
        // The tolerance above can round up to a step not quite owed; the debt must not turn
        // negative.
        m_Owed = std::max(0.0, m_Owed - steps * step);
    }
    if (steps == 0) {
        m_Scene.StepFrame(realSeconds, false, draw);
        return 0;
    }
    const float share = realSeconds / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        if (!MayStep()) {
            // The unused shares go into one frame: stopped at i = 1 of 4, it gets three quarters
            // of realSeconds.
            m_Scene.StepFrame(share * static_cast<float>(steps - i), false, draw);
            m_Owed = 0.0;
            return i;
        }
        m_Scene.StepFrame(share, true, draw && i == steps - 1);
    }
    return steps;
}
