// Audio clips by store path without extension ("Sound/sound_click"), cached.
//
// A path is looked up in the shared resource store first (endings .wav, then .ogg) and then in
// each extra search root, in the order they were added. A program running from its build tree
// registers one root by default: the build's generated `Resources/` folder, where the
// synthesiser writes the game's clips; an installed program has them in its resource store
// (see DataFolders). Paths that leave a root are refused.
// A path that finds no file gives none and logs a warning naming it and the folders searched,
// once per path until ClearCache.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

class AudioClipStore {
public:
    AudioClipStore() = delete;

    static std::shared_ptr<const AudioClip> Load(std::string_view path);
    static std::optional<std::filesystem::path> Find(std::string_view path);

    static void AddSearchRoot(std::filesystem::path root);
    static std::vector<std::filesystem::path> SearchRoots();
    static void ClearSearchRoots();
    static void ClearCache();
};

} // namespace engine
