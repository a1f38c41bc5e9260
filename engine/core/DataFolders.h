// Where a program finds the application data folder (the one holding `Resources/`).
//
// Folders are tried in this order; the first that holds a `Resources/` folder wins:
//   1. the folder the program was told (`Files::SetApplicationDataPath`, for example from
//      `--app-dir`), else the environment variable REFRACT_APP_DIR;
//   2. `../share/refract` beside the executable: the copy an installed program ships with;
//   3. the source tree's `data/`, only for a program that runs from its own build tree.
// When none holds `Resources/`, the installed location (2) is used, so that every message
// about a missing file names the place the data should be.
//
// A program "runs from its build tree" when its executable lives under the build folder it
// was compiled in, and REFRACT_NO_BUILD_TREE is unset, empty or "0". Only such a program also
// searches the build's generated resources (the synthesised sounds) after the resource store;
// an installed program never looks into a build or source tree, even when they still exist.
#pragma once

#include <filesystem>
#include <vector>

namespace engine {

class DataFolders {
public:
    DataFolders() = delete;

    // The folder of the running executable; empty when the platform cannot tell.
    static std::filesystem::path ExecutableFolder();
    // `../share/refract` beside the executable.
    static std::filesystem::path InstalledDataFolder();
    static bool RunsFromBuildTree();
    // Steps 2 and 3 above (step 1 is the caller's), with the choice logged as info.
    static std::filesystem::path FindApplicationData();
    // Extra roots searched after the resource store for generated files; empty when installed.
    static std::vector<std::filesystem::path> GeneratedResourceRoots();
};

} // namespace engine
