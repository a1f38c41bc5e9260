/*
 * Chooses the data folder from the executable's location. The installed folder is tried first and
 * the source tree only when the executable lies under the build folder, so an installed copy with
 * Resources wins even in a build-tree run. Both source and generated folders also depend on paths
 * compiled in as macros; without them those steps vanish.
 */
#include "engine/core/DataFolders.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool HasResources(const std::filesystem::path& folder)
{
    std::error_code ec;
    // The error_code overload makes a missing or unreadable folder count as false instead of
    // throwing.
    return !folder.empty() && std::filesystem::is_directory(folder / "Resources", ec);
}

bool BuildTreeDisabled()
{
    const char* value = std::getenv("REFRACT_NO_BUILD_TREE");
    // Only the exact text "0" counts as off; "false" or "00" still disables the build tree.
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

// True when `inner` is `outer` or lies below it (both made canonical first).
bool IsWithin(const std::filesystem::path& inner, const std::filesystem::path& outer)
{
    std::error_code ec;
    // Resolves links and ".." so that two spellings of one folder compare equal; a tail that does
    // not exist is accepted.
    const std::filesystem::path a = std::filesystem::weakly_canonical(inner, ec);
    if (ec) return false;
    const std::filesystem::path b = std::filesystem::weakly_canonical(outer, ec);
    if (ec || b.empty()) return false;
    // Compares whole path elements, not characters, so /work/build2 is not within /work/build.
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (bi->empty()) continue; // the empty last element of a path ending in a separator
        if (ai == a.end() || *ai != *bi) return false;
    }
    return true;
}

} // namespace

std::filesystem::path DataFolders::ExecutableFolder()
{
    char* base = SDL_GetBasePath();
    if (base == nullptr) return {};
    std::filesystem::path folder(base);
    // SDL allocated the string and the path holds its own copy, so it is released here.
    SDL_free(base);
    return folder;
}

std::filesystem::path DataFolders::InstalledDataFolder()
{
    const std::filesystem::path exe = ExecutableFolder();
    if (exe.empty()) return {};
    // Purely textual, without touching the disk: /opt/app/bin/ gives /opt/app/share/refract.
    return (exe / ".." / "share" / "refract").lexically_normal();
}

bool DataFolders::RunsFromBuildTree()
{
#ifdef REFRACT_BUILD_DIR
    if (BuildTreeDisabled()) return false;
    const std::filesystem::path exe = ExecutableFolder();
    return !exe.empty() && IsWithin(exe, REFRACT_BUILD_DIR);
#else
    return false;
#endif
}

std::filesystem::path DataFolders::FindApplicationData()
{
    const std::filesystem::path installed = InstalledDataFolder();
    if (HasResources(installed)) {
        Log::Info("Application data folder: " + installed.string());
        return installed;
    }
#ifdef REFRACT_SOURCE_DATA_DIR
    if (RunsFromBuildTree() && HasResources(REFRACT_SOURCE_DATA_DIR)) {
        Log::Info(std::string("Application data folder (source tree): ") + REFRACT_SOURCE_DATA_DIR);
        return REFRACT_SOURCE_DATA_DIR;
    }
#endif
    if (!installed.empty()) {
        Log::Warning("No Resources folder in " + installed.string() + "; levels, sprites and sounds are missing.");
        return installed;
    }
    std::error_code ec;
    // If the working directory cannot be read, current_path returns an empty path and the result
    // is the relative "data".
    const std::filesystem::path here = std::filesystem::current_path(ec) / "data";
    Log::Warning("The program's own folder is unknown; looking for data in " + here.string() + ".");
    return here;
}

std::vector<std::filesystem::path> DataFolders::GeneratedResourceRoots()
{
#ifdef REFRACT_GENERATED_RESOURCES_DIR
    if (RunsFromBuildTree()) return {std::filesystem::path(REFRACT_GENERATED_RESOURCES_DIR)};
#endif
    return {};
}

} // namespace engine
