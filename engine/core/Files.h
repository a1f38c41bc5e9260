// File locations and plain file access.
//
// Two folders matter: the persistent data folder (per user, writable: the settings file) and
// the application data folder (holds `Resources/`, the resource store). The persistent folder
// is SDL's preference path for "Refract" unless `--data-dir` or REFRACT_DATA_DIR overrides it;
// the application folder is REFRACT_APP_DIR, else the source tree's `data/` when run from a
// build of it, else `../share/refract` beside the executable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
public:
    static std::filesystem::path PersistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& path);

    static std::filesystem::path ApplicationDataPath();
    static void SetApplicationDataPath(const std::filesystem::path& path);

    static std::optional<std::string> ReadText(const std::filesystem::path& path);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path);
    // Writes through a temporary file in the same folder renamed over the target, so a failed
    // write never leaves a truncated file behind. Returns an error text on failure.
    static std::optional<std::string> WriteAtomic(const std::filesystem::path& path, std::string_view bytes);
};

} // namespace engine
