// What differs between the desktop program and the game in a browser, behind one interface, so
// the rest of the code reads the same on both:
//   - the frame loop: the desktop loops until the last frame; a browser owns its event loop and
//     calls the step once per frame, so RunFrames hands the step over and never returns there;
//   - the host's safe area (the page's CSS env(safe-area-inset-*); the desktop has none);
//   - the persistent data folder: a browser keeps it in IndexedDB, which has to be told after
//     each write.
// The implementation is Platform.cpp; its browser half is the one place that uses emscripten.
#pragma once

#include <functional>
#include <optional>

namespace engine {

// Distances in pixels from each edge of the screen that the UI should keep clear.
struct ScreenInsets {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

class Platform {
public:
    Platform() = delete;

    static bool IsBrowser();

    // Calls `step` once per frame until it returns false, then `finish`, and returns what
    // `finish` returned. In a browser the call never returns: `step` and `finish` must own
    // everything they use, and the exit code is reported to the page.
    static int RunFrames(std::function<bool()> step, std::function<int()> finish);

    // The host's safe-area insets in drawable pixels, when the host reports any.
    static std::optional<ScreenInsets> HostSafeArea();

    // Call after a file under the persistent data folder was written, so it outlives the page.
    static void PersistentDataWritten();
};

} // namespace engine
