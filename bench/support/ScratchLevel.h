// A generated level written to a folder of this process's own, which is also the game's data
// folder, so a whole-run benchmark reads it like any level file and leaves the user's data
// alone. Log echo is off: thousands of runs' lines would drown the figures.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace bench {

inline std::filesystem::path WriteScratchLevel(const std::string& fileName, const std::string& text)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("refract-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Files::SetPersistentDataPath(dir);
    const std::filesystem::path file = dir / fileName;
    std::ofstream(file) << text;
    engine::Log::SetEcho(false);
    return file;
}

} // namespace bench
