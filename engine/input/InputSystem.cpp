/*
 * Turns SDL events into fingers in two stages: Feed reduces each event to a plain queued value,
 * and Update first moves last frame's fingers on, then applies the queue in arrival order. A
 * finger's current position is set by AddFinger and afterwards by Move, which Lift also goes
 * through, so touch, mouse and mirrored fingers share one swipe rule. The static measures only
 * read positions, while PinchScale also takes in the frame's wheel sum.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/ui/UISystem.h"

namespace engine {

// The part of an SDL event the fingers need, so the queue holds plain values.
struct InputSystem::QueuedEvent {
    enum class Kind { TouchDown, TouchMove, TouchUp, MouseDown, MouseMove, MouseUp, MouseLeave, Wheel, Ctrl, Resize } kind;
    std::int64_t id = 0;
    Vec2 position{};
    int button = 0;
    bool on = false;
    bool right = false;
    float amount = 0.0f;
    bool cancelled = false;
};

InputSystem::InputSystem()
{
    m_Queue.reserve(64);
    m_Fingers.reserve(16);
}

InputSystem::~InputSystem() = default;

void InputSystem::Feed(const SDL_Event& event)
{
    using Kind = QueuedEvent::Kind;
    QueuedEvent e{Kind::Wheel};
    switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        e.kind = event.type == SDL_FINGERDOWN ? Kind::TouchDown : event.type == SDL_FINGERUP ? Kind::TouchUp : Kind::TouchMove;
        e.id = event.tfinger.fingerId;
        // Normalised to the window; scaled when applied, against the size of that moment.
        e.position = {event.tfinger.x, event.tfinger.y};
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID) return;
        e.kind = event.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp;
        e.button = event.button.button;
        e.position = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        e.kind = Kind::MouseMove;
        e.position = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
        e.kind = Kind::Wheel;
        // A flipped wheel reports the opposite sign, so negating it keeps positive away from the
        // user.
        e.amount = static_cast<float>(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.keysym.sym != SDLK_LCTRL && event.key.keysym.sym != SDLK_RCTRL) return;
        e.kind = Kind::Ctrl;
        e.on = event.type == SDL_KEYDOWN;
        // The two Ctrl keys are tracked apart, so releasing one while the other is held keeps the
        // pinch going.
        e.right = event.key.keysym.sym == SDLK_RCTRL;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
            e.kind = Kind::MouseLeave;
            break;
        }
        if (event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return;
        e.kind = Kind::Resize;
        e.position = {static_cast<float>(event.window.data1), static_cast<float>(event.window.data2)};
        break;
    default: return;
    }
    m_Queue.push_back(e);
}

void InputSystem::BeginFrame(Scene& scene)
{
    // Stored before Update, because a finger added there may need this scene's UI hit test.
    m_Scene = &scene;
    Update(scene.GetTime().UnscaledDeltaTime());
}

void InputSystem::CancelFingers()
{
    m_CancelledPresses.clear();
    for (Finger& f : m_Fingers) {
        f.Cancelled = true;
        // Recorded where the press began, not where it was dragged to. A finger already lifted
        // this frame is flagged above but leaves no record.
        if (f.Set) m_CancelledPresses.push_back({f.StartScreenPosition, m_Clock});
    }
    // Queued downs have no finger yet, so the flag travels with the event until Apply creates one.
    // Queued moves and ups need no flag, as they act on a finger that carries its own.
    for (QueuedEvent& e : m_Queue) {
        if (e.kind == QueuedEvent::Kind::TouchDown) {
            e.cancelled = true;
            // Queued touches are still normalised: on a 1280 by 720 screen, (0.5, 0.5) is recorded
            // as (640, 360), comparable with later presses in pixels.
            m_CancelledPresses.push_back({{e.position.x * m_ScreenSize.x, e.position.y * m_ScreenSize.y}, m_Clock});
        } else if (e.kind == QueuedEvent::Kind::MouseDown) {
            e.cancelled = true;
            m_CancelledPresses.push_back({e.position, m_Clock});
        }
    }
}

bool InputSystem::NearCancelledPress(Vec2 position) const
{
    // Both limits are inclusive: after a press cancelled at clock 10.0, one 20 pixels away at 10.5
    // still matches, one at 10.6 does not.
    for (const CancelledPress& press : m_CancelledPresses)
        if (m_Clock - press.time <= DoubleClickSeconds && Vec2::Distance(position, press.position) <= SwipeThreshold) return true;
    return false;
}

void InputSystem::Update(float unscaledDelta)
{
    // Erasing moves the remaining fingers within the vector, so pointers a filter gathered last
    // frame must not be used from here on.
    std::erase_if(m_Fingers, [](const Finger& f) { return !f.Set; });
    for (Finger& f : m_Fingers) {
        f.LastSet = f.Set;
        // Taken before the queue is applied, so several moves in one frame add up: 100 to 104 to
        // 110 gives a delta of 10.
        f.LastScreenPosition = f.ScreenPosition;
        f.Down = false;
        f.Up = false;
        f.Tap = false;
        f.Age += unscaledDelta;
    }
    m_Wheel = 0.0f;
    m_Clock += unscaledDelta;
    for (const QueuedEvent& e : m_Queue) Apply(e);
    m_Queue.clear();
}

void InputSystem::Apply(const QueuedEvent& e)
{
    using Kind = QueuedEvent::Kind;
    // Uses the size as it stands at this event, so a resize earlier in the queue already counts.
    const Vec2 touchPosition{e.position.x * m_ScreenSize.x, e.position.y * m_ScreenSize.y};
    switch (e.kind) {
    case Kind::TouchDown:
        // Without this lift two held fingers would share one id, and later moves would reach only
        // the first. Once lifted, its index is free for the new finger.
        if (Finger* old = FindTouch(e.id)) Lift(*old, old->ScreenPosition); // a lost up
        {
            Finger& f = AddFinger(FreeTouchIndex(), touchPosition);
            f.SourceId = e.id;
            f.Cancelled = e.cancelled || NearCancelledPress(touchPosition);
        }
        break;
    case Kind::TouchMove:
        if (Finger* f = FindTouch(e.id)) Move(*f, touchPosition);
        break;
    case Kind::TouchUp:
        if (Finger* f = FindTouch(e.id)) Lift(*f, touchPosition);
        break;
    case Kind::MouseDown:
        m_MouseInWindow = true;
        m_MousePosition = e.position;
        m_MouseButtons |= SDL_BUTTON(e.button);
        if (e.button == SDL_BUTTON_LEFT && FindSet(Finger::MouseIndex) == nullptr)
            AddFinger(Finger::MouseIndex, e.position).Cancelled = e.cancelled || NearCancelledPress(e.position);
        // Comes after the mouse finger is added and its cancelled flag set, since the mirrored
        // finger copies that flag.
        UpdateSimulatedFinger();
        break;
    case Kind::MouseMove:
        m_MouseInWindow = true;
        m_MousePosition = e.position;
        if (Finger* f = FindSet(Finger::MouseIndex)) Move(*f, e.position);
        if (Finger* f = FindSet(Finger::SimulatedIndex)) Move(*f, Mirrored(e.position));
        break;
    case Kind::MouseUp:
        m_MouseInWindow = true;
        m_MousePosition = e.position;
        m_MouseButtons &= ~SDL_BUTTON(e.button);
        if (e.button == SDL_BUTTON_LEFT)
            if (Finger* f = FindSet(Finger::MouseIndex)) Lift(*f, e.position);
        // With the mouse finger no longer held, this lifts the mirrored one in the same frame.
        UpdateSimulatedFinger();
        break;
    // Held buttons and the mouse finger are left alone, so a drag can go on outside the window.
    case Kind::MouseLeave: m_MouseInWindow = false; break;
    case Kind::Wheel: m_Wheel += e.amount; break;
    case Kind::Ctrl:
        (e.right ? m_RightCtrl : m_LeftCtrl) = e.on;
        UpdateSimulatedFinger();
        break;
    case Kind::Resize:
        // A size with a zero side is ignored and the last usable one kept, because touch scaling
        // and mirroring depend on it.
        if (e.position.x > 0.0f && e.position.y > 0.0f) m_ScreenSize = e.position;
        break;
    }
}

// Brings the mirrored finger in line with the left button and Ctrl, whichever changed first.
// Calling it again without a change does nothing.
void InputSystem::UpdateSimulatedFinger()
{
    const Finger* mouse = FindSet(Finger::MouseIndex);
    Finger* simulated = FindSet(Finger::SimulatedIndex);
    const bool wanted = mouse != nullptr && CtrlHeld();
    if (wanted && simulated == nullptr) {
        // Copied out before AddFinger, whose push_back may reallocate the fingers and leave
        // `mouse` dangling.
        const bool overGui = mouse->StartedOverGui;
        const bool cancelled = mouse->Cancelled;
        Finger& f = AddFinger(Finger::SimulatedIndex, Mirrored(mouse->ScreenPosition));
        // Replaces the result of AddFinger's own test at the mirrored point, so a filter accepts
        // or drops both fingers of the pair together.
        f.StartedOverGui = overGui;
        f.Cancelled = cancelled;
    } else if (!wanted && simulated != nullptr) {
        simulated->Swiped = true;
        Lift(*simulated, simulated->ScreenPosition);
    }
}

// Looks at held fingers only, since a lifted one with the same index may still be listed this
// frame. The pointer holds until a finger is added or erased.
Finger* InputSystem::FindSet(int index)
{
    for (Finger& f : m_Fingers)
        if (f.Set && f.Index == index) return &f;
    return nullptr;
}

Finger* InputSystem::FindTouch(std::int64_t sourceId)
{
    // The index test keeps out the mouse and mirrored fingers, whose SourceId stays 0 and could
    // equal a touch's id.
    for (Finger& f : m_Fingers)
        if (f.Set && f.Index >= 0 && f.SourceId == sourceId) return &f;
    return nullptr;
}

int InputSystem::FreeTouchIndex() const
{
    // Ends because the list is finite; with 0 and 2 held it returns 1.
    for (int index = 0;; ++index) {
        const bool taken =
            std::any_of(m_Fingers.begin(), m_Fingers.end(), [&](const Finger& f) { return f.Set && f.Index == index; });
        if (!taken) return index;
    }
}

Finger& InputSystem::AddFinger(int index, Vec2 position)
{
    Finger f;
    f.Index = index;
    f.Set = true;
    f.Down = true;
    f.StartScreenPosition = position;
    f.LastScreenPosition = position;
    f.ScreenPosition = position;
    // A supplied test takes precedence over the scene's UI. With neither, the finger counts as not
    // over the UI.
    if (m_OverUi) {
        f.StartedOverGui = m_OverUi(position);
    } else if (m_Scene != nullptr) {
        if (UISystem* ui = m_Scene->GetSystem<UISystem>()) f.StartedOverGui = ui->IsPointerOverUI(position);
    }
    m_Fingers.push_back(f);
    return m_Fingers.back();
}

void InputSystem::Move(Finger& finger, Vec2 position)
{
    finger.ScreenPosition = position;
    // Never cleared once set: going 25 pixels out and back is still a swipe, while exactly 20 is
    // not.
    if (Vec2::Distance(position, finger.StartScreenPosition) > SwipeThreshold) finger.Swiped = true;
}

void InputSystem::Lift(Finger& finger, Vec2 position)
{
    // Moving first lets the last jump count as a swipe before the tap is decided.
    Move(finger, position);
    finger.Set = false;
    finger.Up = true;
    // Age grows once per frame, starting the frame after the down: at 0.1 seconds a frame, an up
    // two frames later taps (0.2), three frames later does not (0.3).
    finger.Tap = !finger.IsSimulated() && !finger.Swiped && finger.Age <= TapThreshold;
}

Vec2 InputSystem::ScreenCenter(const std::vector<const Finger*>& fingers)
{
    if (fingers.empty()) return {};
    Vec2 sum{};
    for (const Finger* f : fingers) sum += f->ScreenPosition;
    return sum / static_cast<float>(fingers.size());
}

Vec2 InputSystem::LastScreenCenter(const std::vector<const Finger*>& fingers)
{
    if (fingers.empty()) return {};
    Vec2 sum{};
    for (const Finger* f : fingers) sum += f->LastScreenPosition;
    return sum / static_cast<float>(fingers.size());
}

// Averaging each finger's movement equals the movement of the centre: deltas (4, 0) and (0, 2)
// give (2, 1).
Vec2 InputSystem::ScreenDelta(const std::vector<const Finger*>& fingers)
{
    if (fingers.empty()) return {};
    Vec2 sum{};
    for (const Finger* f : fingers) sum += f->ScreenDelta();
    return sum / static_cast<float>(fingers.size());
}

float InputSystem::ScreenDistance(const std::vector<const Finger*>& fingers)
{
    if (fingers.empty()) return 0.0f;
    const Vec2 center = ScreenCenter(fingers);
    float sum = 0.0f;
    for (const Finger* f : fingers) sum += Vec2::Distance(f->ScreenPosition, center);
    return sum / static_cast<float>(fingers.size());
}

float InputSystem::LastScreenDistance(const std::vector<const Finger*>& fingers)
{
    if (fingers.empty()) return 0.0f;
    const Vec2 center = LastScreenCenter(fingers);
    float sum = 0.0f;
    for (const Finger* f : fingers) sum += Vec2::Distance(f->LastScreenPosition, center);
    return sum / static_cast<float>(fingers.size());
}

float InputSystem::PinchScale(const std::vector<const Finger*>& fingers, float wheelSensitivity) const
{
    float scale = 1.0f;
    if (!fingers.empty()) {
        const float now = ScreenDistance(fingers);
        const float last = LastScreenDistance(fingers);
        // A lone finger has no spread, so the scale stays 1 instead of dividing by zero. Two
        // fingers going from 100 to 120 pixels apart give 60 / 50 = 1.2.
        if (now > 0.0f && last > 0.0f) scale = now / last;
    }
    // Applies even with no fingers. At sensitivity 0.1, a wheel sum of -1 gives 0.9 and +1 gives
    // about 1.11, so opposite steps cancel out.
    if (wheelSensitivity != 0.0f && m_Wheel != 0.0f) scale *= std::pow(1.0f - wheelSensitivity, -m_Wheel);
    return scale;
}

} // namespace engine
