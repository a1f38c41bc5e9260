// Frame and game time of one scene.
//
// The frame delta comes in unscaled; game time advances by delta × time scale. Fixed steps
// are slices of 0.02 s of game time, so their rate follows the time scale (speed 3 runs three
// times as many per real second) and none run at scale 0. At most `MaxFixedStepsPerFrame`
// run in one frame; the rest of a very long frame is dropped rather than caught up, so one
// slow frame cannot snowball into ever slower ones.
// Inside a fixed step `DeltaTime` is the fixed step length, as behaviours expect.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float FixedDeltaTime = 0.02f;
    static constexpr int MaxFixedStepsPerFrame = 16;

    float DeltaTime() const { return m_InFixedStep ? FixedDeltaTime : m_DeltaTime; }
    float UnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    float TimeScale() const { return m_TimeScale; }
    // Negative values are treated as 0.
    void SetTimeScale(float scale) { m_TimeScale = scale > 0.0f ? scale : 0.0f; }
    // Seconds of game time since the scene started.
    double GameTime() const { return m_GameTime; }
    // Seconds of unscaled frame time since the scene started.
    double UnscaledTime() const { return m_UnscaledTime; }
    // Seconds of wall-clock time since the process started.
    static double RealtimeSinceStartup();
    std::uint64_t FrameCount() const { return m_FrameCount; }
    bool InFixedStep() const { return m_InFixedStep; }
    int FixedStepsThisFrame() const { return m_FixedStepsThisFrame; }

    // Starts a frame of the given real length and returns how many fixed steps it holds.
    int BeginFrame(float unscaledDelta);
    // Starts a lockstep frame: exactly one fixed step and FixedDeltaTime of game time when
    // `step`, else none and no game time, whatever the time scale. A run driven only by such
    // frames advances its game in whole steps of the same length at every speed and frame
    // rate. Returns the fixed steps it holds (1 or 0).
    int BeginStepFrame(float unscaledDelta, bool step);
    void SetInFixedStep(bool on) { m_InFixedStep = on; }

private:
    float m_DeltaTime = 0.0f;
    float m_UnscaledDeltaTime = 0.0f;
    float m_TimeScale = 1.0f;
    double m_GameTime = 0.0;
    double m_UnscaledTime = 0.0;
    double m_FixedAccumulator = 0.0;
    std::uint64_t m_FrameCount = 0;
    int m_FixedStepsThisFrame = 0;
    bool m_InFixedStep = false;
};

} // namespace engine
