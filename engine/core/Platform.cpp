#include "engine/core/Platform.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>
#endif

namespace engine {

#ifndef __EMSCRIPTEN__

bool Platform::IsBrowser() { return false; }

int Platform::RunFrames(std::function<bool()> step, std::function<int()> finish)
{
    while (step()) {}
    return finish();
}

std::optional<ScreenInsets> Platform::HostSafeArea() { return std::nullopt; }

void Platform::PersistentDataWritten() {}

#else

// clang-format off
EM_JS(int, refract_safe_area_inset, (int side), {
    return Module.safeAreaInset ? Module.safeAreaInset(side) : 0;
});
EM_JS(void, refract_sync_persistent, (), {
    if (Module.syncPersistent) Module.syncPersistent();
});
// The page may watch for the first frame (to take down its loading bar) and for the end (a
// scripted session in a test, for one).
EM_JS(void, refract_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});
EM_JS(void, refract_game_end, (int code), {
    if (Module.onGameEnd) Module.onGameEnd(code);
});
// clang-format on

namespace {
std::function<bool()> s_Step;
std::function<int()> s_Finish;

bool s_Drawn = false;

void BrowserFrame()
{
    const bool more = s_Step();
    if (!s_Drawn) {
        s_Drawn = true;
        refract_first_frame();
    }
    if (more) return;
    emscripten_cancel_main_loop();
    const int code = s_Finish();
    s_Step = nullptr;
    s_Finish = nullptr;
    std::printf("The game ended with code %d.\n", code);
    refract_game_end(code);
}
} // namespace

bool Platform::IsBrowser() { return true; }

int Platform::RunFrames(std::function<bool()> step, std::function<int()> finish)
{
    s_Step = std::move(step);
    s_Finish = std::move(finish);
    // A fixed rate, not requestAnimationFrame: a hidden or virtual-time page (a headless browser)
    // may never deliver animation frames after the first.
    emscripten_set_main_loop(BrowserFrame, 60, 1);
    return 0;
}

std::optional<ScreenInsets> Platform::HostSafeArea()
{
    const ScreenInsets insets{
        refract_safe_area_inset(0), refract_safe_area_inset(1), refract_safe_area_inset(2), refract_safe_area_inset(3)};
    if (insets == ScreenInsets{}) return std::nullopt; // nothing to keep clear
    return insets;
}

void Platform::PersistentDataWritten() { refract_sync_persistent(); }

#endif

} // namespace engine
