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
    while (step()) {
    }
    return finish();
}

std::optional<ScreenInsets> Platform::HostSafeArea() { return std::nullopt; }

void Platform::PersistentDataWritten() {}

#else

namespace {
std::function<bool()> s_Step;
std::function<int()> s_Finish;

void BrowserFrame()
{
    if (s_Step()) return;
    emscripten_cancel_main_loop();
    const int code = s_Finish();
    s_Step = nullptr;
    s_Finish = nullptr;
    std::printf("The game ended with code %d.\n", code);
    // The page may watch for the end (a scripted session in a test, for one).
    EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0); }, code);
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

// clang-format off
EM_JS(int, refract_safe_area_inset, (int side), {
    return Module.safeAreaInset ? Module.safeAreaInset(side) : 0;
});
EM_JS(void, refract_sync_persistent, (), {
    if (Module.syncPersistent) Module.syncPersistent();
});
// clang-format on

std::optional<ScreenInsets> Platform::HostSafeArea()
{
    return ScreenInsets{refract_safe_area_inset(0), refract_safe_area_inset(1), refract_safe_area_inset(2),
                        refract_safe_area_inset(3)};
}

void Platform::PersistentDataWritten() { refract_sync_persistent(); }

#endif

} // namespace engine
