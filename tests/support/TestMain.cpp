// Test entry: the game's texts pinned to Chinese, quiet log echo (tests read the capture sink instead) and dummy SDL drivers so
// no test needs a display or an audio device.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Manager/Localization/Localization.h"
#include "engine/core/Log.h"

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    // The tests read the game's texts in Chinese, whatever the machine's locale; tests of the
    // language choice drop this override themselves.
    Localization::SetRunOverride(Localization::Language::Chinese);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
