// The gesture library: fingers from SDL touch and mouse events, and the gesture measures of a
// set of fingers (screen delta, pinch scale).
//
// Feeding: the app hands every SDL event to `Feed` (tests use FakeFingerSource); the events
// are applied at the start of the next frame (BeginFrame), so every behaviour of a frame sees
// the same fingers. A down and an up that arrive in one frame still give a finger that is
// listed, lifted and tapped in that frame.
//
// Sources:
//   touch     SDL_FINGERDOWN / MOTION / UP; positions are SDL's normalised coordinates times
//             the screen size
//   mouse     the left button is one finger (index -1); mouse events SDL makes from touches
//             are ignored, the touches themselves count
//   Ctrl      while Ctrl is held with the left button down, a second finger (index -2) sits
//             at the mouse position mirrored through the screen centre: dragging away from
//             the centre spreads the pair (zoom in), towards it closes them
//   wheel     summed per frame (pinch scale takes it only with a wheel sensitivity)
//   leave     the window event SDL sends when the mouse leaves the window
//
// Taps: a finger that goes up at most TapThreshold seconds after it went down, never having
// moved more than SwipeThreshold pixels from where it went down, sets its Tap flag in the
// frame it goes up. The simulated pinch finger never taps.
//
// "Began over the UI": each finger asks the over-UI test once, when it goes down. Without a
// test of its own the system uses the scene's UISystem hit test when there is one.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/input/Finger.h"
#include "engine/scene/SceneSystem.h"

union SDL_Event;

namespace engine {

class InputSystem : public SceneSystem {
public:
    static constexpr float TapThreshold = 0.25f; // seconds
    static constexpr float SwipeThreshold = 20.0f; // pixels

    using OverUiTest = std::function<bool(Vec2 screen)>;

    InputSystem();
    ~InputSystem() override;

    // Queues an event for the next frame; events of other kinds are ignored.
    void Feed(const SDL_Event& event);
    // Applies the queued events; BeginFrame calls it with the frame's unscaled delta.
    void Update(float unscaledDelta);
    void BeginFrame(Scene& scene) override;

    Vec2 ScreenSize() const { return m_ScreenSize; }
    // Window size events update it too.
    void SetScreenSize(Vec2 size) { m_ScreenSize = size; }
    void SetOverUiTest(OverUiTest test) { m_OverUi = std::move(test); }

    // Every finger held now and every press queued for the next frame is cancelled until it
    // lifts: no filter yields it, so a press that began on one screen does nothing on the
    // next (the app calls this whenever the screen changes under the fingers). So is the rest
    // of a double click: a press within DoubleClickSeconds and SwipeThreshold pixels of one
    // cancelled here.
    void CancelFingers();
    static constexpr float DoubleClickSeconds = 0.5f;

    // Current fingers in the order they went down, those lifted this frame included.
    const std::vector<Finger>& Fingers() const { return m_Fingers; }
    // SDL button mask of the mouse buttons held.
    unsigned MouseButtons() const { return m_MouseButtons; }
    Vec2 MousePosition() const { return m_MousePosition; }
    // A real mouse has reported itself and has not left the window since (touches never set it,
    // so a phone has no hovering pointer).
    bool MouseInWindow() const { return m_MouseInWindow; }
    bool CtrlHeld() const { return m_LeftCtrl || m_RightCtrl; }
    // Vertical wheel movement this frame, positive away from the user.
    float MouseWheelDelta() const { return m_Wheel; }

    // --- gesture measures of a finger set -------------------------------------------------
    static Vec2 ScreenCenter(const std::vector<const Finger*>& fingers);
    static Vec2 LastScreenCenter(const std::vector<const Finger*>& fingers);
    // Movement of the set's centre since the previous frame, pixels; (0, 0) for none.
    static Vec2 ScreenDelta(const std::vector<const Finger*>& fingers);
    // Mean distance of the fingers from their centre, now and in the previous frame.
    static float ScreenDistance(const std::vector<const Finger*>& fingers);
    static float LastScreenDistance(const std::vector<const Finger*>& fingers);
    // Spread now over spread in the previous frame: above 1 as the fingers part, below 1 as
    // they close, exactly 1 for an empty set or an unchanged spread. With a non-zero wheel
    // sensitivity each wheel step multiplies the scale by (1 - sensitivity) towards the user.
    float PinchScale(const std::vector<const Finger*>& fingers, float wheelSensitivity = 0.0f) const;

private:
    struct QueuedEvent;

    void Apply(const QueuedEvent& e);
    Finger* FindSet(int index);
    Finger* FindTouch(std::int64_t sourceId);
    Finger& AddFinger(int index, Vec2 position);
    void Move(Finger& finger, Vec2 position);
    void Lift(Finger& finger, Vec2 position);
    int FreeTouchIndex() const;
    void UpdateSimulatedFinger();
    Vec2 Mirrored(Vec2 p) const { return m_ScreenSize - p; }

    // Where and when (unscaled seconds of this system's clock) CancelFingers found a press.
    struct CancelledPress {
        Vec2 position;
        double time;
    };
    bool NearCancelledPress(Vec2 position) const;

    std::vector<QueuedEvent> m_Queue;
    std::vector<CancelledPress> m_CancelledPresses;
    double m_Clock = 0.0;
    std::vector<Finger> m_Fingers;
    OverUiTest m_OverUi;
    Scene* m_Scene = nullptr;
    Vec2 m_ScreenSize{1280.0f, 720.0f};
    Vec2 m_MousePosition{};
    unsigned m_MouseButtons = 0;
    bool m_MouseInWindow = false;
    float m_Wheel = 0.0f;
    bool m_LeftCtrl = false;
    bool m_RightCtrl = false;
};

} // namespace engine
