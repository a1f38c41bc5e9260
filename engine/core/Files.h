// File locations and plain file access.
//
// Two folders matter: the persistent data folder (per user, writable: the settings file) and
// the application data folder (holds `Resources/`, the resource store). The persistent folder
// is SDL's preference path for "Refract" unless `--data-dir` or REFRACT_DATA_DIR overrides it;
// the application folder is REFRACT_APP_DIR, else what `DataFolders` finds (the installed copy
// beside the executable first; the source tree only for a program in its build tree).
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

    // Size caps for files that come from outside (a user, a data folder, a download), checked
    // before anything is read so a huge or endless file costs nothing. Levels and scripts are
    // hand-sized texts (the largest shipped level is a few KiB; a level at the largest accepted
    // size with a record on every cell is about 1.5 MiB); the settings file holds a handful of
    // short strings; templates and the catalogue are a few KiB each.
    static constexpr std::uint64_t MaxLevelBytes = 4u << 20;
    static constexpr std::uint64_t MaxScriptBytes = 4u << 20;
    static constexpr std::uint64_t MaxSettingsBytes = 64u << 10;
    static constexpr std::uint64_t MaxCatalogueBytes = 4u << 20;
    static constexpr std::uint64_t MaxTemplateBytes = 1u << 20;
    static constexpr std::uint64_t MaxSpriteBytes = 16u << 20;
    static constexpr std::uint64_t MaxAnyBytes = 64u << 20;

    struct ReadResult {
        std::string Bytes;
        std::string Error; // empty on success; names the file
        bool Ok() const { return Error.empty(); }
    };

    // The one way to read a file from outside: refuses at once anything that is not a regular
    // file ("PATH is not a regular file": directories, devices such as /dev/zero, FIFOs, which
    // are opened without blocking) and any file above maxBytes, and never throws.
    static ReadResult ReadFile(const std::filesystem::path& path, std::uint64_t maxBytes);

    // ReadFile with the general cap, for callers that only need to know whether it worked.
    static std::optional<std::string> ReadText(const std::filesystem::path& path);

    // Replaces the target so that a crash at any moment leaves either the old or the new
    // content: the bytes go to a fresh temporary in the target's folder (created exclusively,
    // never through a link), are synced to disk, renamed over the target, and the folder is
    // synced. On failure the old file is untouched and the temporary removed. Returns an error
    // text on failure.
    static std::optional<std::string> WriteAtomic(const std::filesystem::path& path, std::string_view bytes);
};

} // namespace engine
