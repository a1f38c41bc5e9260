// Test entry: the game's texts pinned to Chinese, quiet log echo (tests read the capture sink instead), dummy SDL drivers so
// no test needs a display or an audio device, and a data folder of the process's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "Manager/Localization/Localization.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    // The tests read the game's texts in Chinese, whatever the machine's locale; tests of the
    // language choice drop this override themselves.
    Localization::SetRunOverride(Localization::Language::Chinese);
    // Never the player's folder, nor one shared with the test processes running beside this
    // one: settings, run journals and records that another process writes there must not
    // reach this one's runs, nor this one's reach the player.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("refract_test_data_" + std::to_string(::getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    engine::Files::SetPersistentDataPath(data);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(data, ignored);
    return result;
}
