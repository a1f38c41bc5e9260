// What a pointer notification carries. Screen positions are in pixels with y downward, as
// SDL reports them.
#pragma once

#include "engine/core/Vec.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0; // finger id, or -1 for the left mouse button, -2 right, -3 middle
    int button = 0; // 0 left, 1 right, 2 middle
    Vec2 position{}; // current screen position
    Vec2 pressPosition{}; // where the press began
    Vec2 delta{}; // movement since the last notification
    Vec2 scrollDelta{};
    int clickCount = 0;
    bool used = false; // a receiver may mark the event used
};

} // namespace engine
