// One finger on the screen, or the mouse's left button acting as one.
//
// Screen positions are window pixels, x to the right and y downward, as SDL, the camera and
// the UI use them. A finger lifted in a frame is still listed in that frame (`Up`, `Set`
// false) so gestures see its last movement and its tap; it is gone the frame after.
#pragma once

#include <cstdint>

#include "engine/core/Vec.h"

namespace engine {

struct Finger {
    static constexpr int MouseIndex = -1;
    // The second finger of the Ctrl + drag pinch, mirrored through the screen centre.
    static constexpr int SimulatedIndex = -2;

    int Index = 0; // 0, 1, ... for touches (lowest free), or one of the above
    std::int64_t SourceId = 0; // SDL's finger id for touches
    bool Set = false; // held down now
    bool LastSet = false; // held down in the previous frame
    bool Down = false; // went down this frame
    bool Up = false; // went up this frame
    bool Tap = false; // completed a tap this frame
    bool StartedOverGui = false; // went down over a UI element
    bool Cancelled = false; // the screen changed under it: no filter yields it any more
    bool Swiped = false; // moved farther than a tap allows since it went down
    float Age = 0.0f; // seconds (unscaled) since it went down
    Vec2 StartScreenPosition{};
    Vec2 LastScreenPosition{}; // at the end of the previous frame (the start position in its first frame)
    Vec2 ScreenPosition{};

    bool IsMouse() const { return Index == MouseIndex; }
    bool IsSimulated() const { return Index == SimulatedIndex; }
    Vec2 ScreenDelta() const { return ScreenPosition - LastScreenPosition; }
};

} // namespace engine
