// A settings folder of the running test's own, empty at the start, standing in for the
// player's while it lives: the game reads and writes its settings there, and the folder in use
// before comes back (and the scratch one goes) at the end. A fixture declares it before its
// scene, so that whatever the scene saves as it is torn down still lands in the scratch folder.
#pragma once

#include <filesystem>
#include <string_view>

class ScratchDataDir {
public:
    // The folder is named after the prefix, the process and the running test.
    explicit ScratchDataDir(std::string_view prefix);
    ~ScratchDataDir();
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
    std::filesystem::path m_Previous;
};
