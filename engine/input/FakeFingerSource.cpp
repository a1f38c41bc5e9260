/*
 * Builds SDL events by hand and passes them straight to InputSystem::Feed, without going through
 * SDL's event queue. Each event starts zeroed, so fields not set here read as 0. No record is kept
 * of which fingers, buttons or keys are down: the caller must pair each press with its release,
 * and the input sees events in call order.
 */
#include "engine/input/FakeFingerSource.h"

#include <SDL.h>

#include "engine/input/InputSystem.h"

namespace engine {

void FakeFingerSource::Touch(std::uint32_t type, std::int64_t fingerId, Vec2 screen)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = fingerId;
    // SDL gives finger positions as fractions of the window, unlike mouse positions: (200, 300) on
    // an 800 by 600 screen becomes (0.25, 0.5). The screen size must therefore be non-zero.
    const Vec2 size = m_Input.ScreenSize();
    e.tfinger.x = screen.x / size.x;
    e.tfinger.y = screen.y / size.y;
    e.tfinger.pressure = 1.0f;
    m_Input.Feed(e);
}

void FakeFingerSource::TouchDown(std::int64_t fingerId, Vec2 screen) { Touch(SDL_FINGERDOWN, fingerId, screen); }
void FakeFingerSource::TouchMove(std::int64_t fingerId, Vec2 screen) { Touch(SDL_FINGERMOTION, fingerId, screen); }
void FakeFingerSource::TouchUp(std::int64_t fingerId, Vec2 screen) { Touch(SDL_FINGERUP, fingerId, screen); }

void FakeFingerSource::MouseDown(Vec2 screen, int button) { MouseButton(SDL_MOUSEBUTTONDOWN, SDL_PRESSED, screen, button); }
void FakeFingerSource::MouseUp(Vec2 screen, int button) { MouseButton(SDL_MOUSEBUTTONUP, SDL_RELEASED, screen, button); }

void FakeFingerSource::MouseButton(std::uint32_t type, std::uint8_t state, Vec2 screen, int button)
{
    SDL_Event e{};
    e.type = type;
    e.button.which = 0;
    e.button.button = static_cast<Uint8>(button);
    e.button.state = state;
    // Mouse events carry whole pixels, so the fraction is dropped: 10.9 becomes 10.
    e.button.x = static_cast<Sint32>(screen.x);
    e.button.y = static_cast<Sint32>(screen.y);
    m_Input.Feed(e);
}

// Sends only the window event; a button held at that moment gets no release from here.
void FakeFingerSource::MouseLeave()
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_LEAVE;
    m_Input.Feed(e);
}

// Relative motion and the held-button mask stay 0, so a drag can only be followed through the
// positions and the earlier button event.
void FakeFingerSource::MouseMove(Vec2 screen)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = 0;
    e.motion.x = static_cast<Sint32>(screen.x);
    e.motion.y = static_cast<Sint32>(screen.y);
    m_Input.Feed(e);
}

void FakeFingerSource::Wheel(int steps)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = 0;
    // With the normal direction, positive steps mean scrolling away from the user.
    e.wheel.y = steps;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    m_Input.Feed(e);
}

void FakeFingerSource::Ctrl(bool held)
{
    SDL_Event e{};
    e.type = held ? SDL_KEYDOWN : SDL_KEYUP;
    // Only the key itself is reported; keysym.mod stays 0 even while Ctrl is held.
    e.key.keysym.sym = SDLK_LCTRL;
    e.key.keysym.scancode = SDL_SCANCODE_LCTRL;
    m_Input.Feed(e);
}

// Sends the finger event first, then its mouse twin at the same spot. Lifting the finger takes a
// TouchUp with id 99.
void FakeFingerSource::TouchAsMouseDown(Vec2 screen)
{
    TouchDown(99, screen);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks mouse events made from touches with this id, which is what tells the twin apart
    // from the real mouse, sent above with id 0.
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(screen.x);
    e.button.y = static_cast<Sint32>(screen.y);
    m_Input.Feed(e);
}

} // namespace engine
