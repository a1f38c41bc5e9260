// Which fingers a gesture looks at: all current fingers (those lifted this frame included),
// optionally without those that went down over the UI, optionally only while given mouse
// buttons are held, and optionally only when exactly a required number of fingers pass — with
// any other number the filter yields none, so a one-finger drag and a two-finger pinch never
// fire together.
#pragma once

#include <vector>

namespace engine {

struct Finger;
class InputSystem;

class FingerFilter {
public:
    explicit FingerFilter(bool ignoreStartedOverGui = true) : IgnoreStartedOverGui(ignoreStartedOverGui) {}

    bool IgnoreStartedOverGui = true;
    // 0: any number.
    int RequiredFingerCount = 0;
    // SDL button masks (SDL_BUTTON_LMASK, ...) that must all be held; 0: none.
    unsigned RequiredMouseButtons = 0;

    // The passing fingers of this frame. The list is owned by the filter and valid until its
    // next call or the input's next frame; it allocates nothing once warm.
    const std::vector<const Finger*>& UpdateAndGetFingers(const InputSystem& input);

private:
    std::vector<const Finger*> m_Fingers;
};

} // namespace engine
