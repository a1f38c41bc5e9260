// Plays a parsed script (HeadlessScript.h) against a running game scene, the way a player
// would: UI controls are pressed through the UI system's pointer at their centre (and only when
// nothing covers them), taps, drags and pinches go through the gesture library as touches, and
// expectations read what the screen shows.
//
// The owner calls BeforeFrame once per frame, before the scene's frame; it applies every line
// that is due. Time comes from the scene's clock: game time for a line's leading time (counted
// from the first BeforeFrame), unscaled frame time for waits, gestures and the budget, so a
// paused game can still be driven and a headless run stays deterministic.
//
// A script that has not finished within the real-time budget is given up: the rest of it is
// skipped and the budget counts as a failed expectation. A script whose parse failed plays
// nothing and reports its errors as failures.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Play/HeadlessScript.h"
#include "engine/core/Vec.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine

class ScriptPlayer {
public:
    using ScreenshotCallback = std::function<void(const std::string& path)>;

    static constexpr double DefaultRealTimeBudget = 600.0;
    // Distance of the two fingers of a pinch when it starts, pixels.
    static constexpr float PinchStartSpread = 200.0f;
    // UI pointer and gesture finger ids of scripted touches, clear of the device's own.
    static constexpr int FirstPointerId = 100;

    explicit ScriptPlayer(HeadlessScript::ParseResult script);

    void BeforeFrame(engine::Scene& scene);

    // Every line done, or the rest given up at the budget.
    bool Finished() const { return m_Next >= m_Script.Actions.size(); }
    int Applied() const { return m_Applied; }
    int Refused() const { return m_Refused; }
    int ExpectFailures() const { return static_cast<int>(m_Failures.size()); }
    // One message per failed expectation, "file:line: expected ..., found ...".
    const std::vector<std::string>& Failures() const { return m_Failures; }
    bool GaveUp() const { return m_GaveUp; }

    // Seconds of unscaled frame time from the first BeforeFrame.
    void SetRealTimeBudget(double seconds) { m_Budget = seconds; }
    double RealTimeBudget() const { return m_Budget; }
    // The window saves the picture; without a callback screenshot lines are logged and skipped.
    void SetScreenshotCallback(ScreenshotCallback callback) { m_Screenshot = std::move(callback); }

    // The object a script path names: "FormName/child/..." below that form while it is open,
    // else a scene path ("UI/UIFormContent/Normal/..."); null when there is none.
    static engine::GameObject* Resolve(engine::Scene& scene, const std::string& path);

private:
    using Action = HeadlessScript::Action;

    struct Gesture {
        bool Active = false;
        double Start = 0.0;
    };

    // What a line did this frame.
    enum class Step { Done, Hold };

    Step Run(engine::Scene& scene, const Action& action, bool& acted);
    bool Apply(engine::Scene& scene, const Action& action, std::string& why);
    Step StepGesture(engine::Scene& scene, const Action& action);
    // Empty when the condition holds, else what was found.
    std::string Check(engine::Scene& scene, const HeadlessScript::Condition& condition) const;
    std::string Describe(const HeadlessScript::Condition& condition) const;
    void Fail(const Action& action, const std::string& message);
    void Advance();

    bool Press(engine::Scene& scene, const Action& action, std::string& why);
    bool Slide(engine::Scene& scene, const Action& action, std::string& why);
    bool Tap(engine::Scene& scene, engine::Vec2 screen, std::string& why);

    HeadlessScript::ParseResult m_Script;
    std::size_t m_Next = 0;
    bool m_Started = false;
    double m_StartGame = 0.0;
    double m_StartReal = 0.0;
    double m_Now = 0.0; // real seconds since the start
    double m_GameNow = 0.0; // game seconds since the start
    double m_WaitEnd = -1.0;
    Gesture m_Gesture;
    double m_Budget = DefaultRealTimeBudget;
    bool m_GaveUp = false;
    int m_Applied = 0;
    int m_Refused = 0;
    std::vector<std::string> m_Failures;
    ScreenshotCallback m_Screenshot;
};
