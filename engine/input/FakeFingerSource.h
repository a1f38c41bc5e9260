// Drives an InputSystem from code, as a touch screen, a mouse and a keyboard would: each call
// makes the SDL event the platform would send and feeds it. Positions are screen pixels
// (y downward). For tests, scripted runs and demos without a device.
#pragma once

#include <cstdint>

#include "engine/core/Vec.h"

namespace engine {

class InputSystem;

class FakeFingerSource {
public:
    explicit FakeFingerSource(InputSystem& input) : m_Input(input) {}

    void TouchDown(std::int64_t fingerId, Vec2 screen);
    void TouchMove(std::int64_t fingerId, Vec2 screen);
    void TouchUp(std::int64_t fingerId, Vec2 screen);

    // button: SDL_BUTTON_LEFT (1), SDL_BUTTON_MIDDLE (2), SDL_BUTTON_RIGHT (3)
    void MouseDown(Vec2 screen, int button = 1);
    void MouseMove(Vec2 screen);
    void MouseUp(Vec2 screen, int button = 1);
    // The mouse leaves the window.
    void MouseLeave();
    void Wheel(int steps);
    void Ctrl(bool held);
    // A touch SDL turned into mouse events as well: the input must count it once.
    void TouchAsMouseDown(Vec2 screen);

private:
    void Touch(std::uint32_t type, std::int64_t fingerId, Vec2 screen);
    void MouseButton(std::uint32_t type, std::uint8_t state, Vec2 screen, int button);
    InputSystem& m_Input;
};

} // namespace engine
