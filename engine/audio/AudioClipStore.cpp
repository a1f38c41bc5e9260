#include "engine/audio/AudioClipStore.h"

#include <map>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/resources/ResourceStore.h"

namespace engine {

namespace {

struct StoreState {
    std::vector<std::filesystem::path> roots;
    bool defaultsAdded = false;
    // A clip loaded for the silent device holds no samples, so the cache remembers the mode.
    struct Entry {
        std::shared_ptr<const AudioClip> clip;
        bool silent = true;
    };
    std::map<std::string, Entry, std::less<>> cache;
};

StoreState& State()
{
    static StoreState state;
    if (!state.defaultsAdded) {
        state.defaultsAdded = true;
#ifdef REFRACT_GENERATED_RESOURCES_DIR
        state.roots.emplace_back(REFRACT_GENERATED_RESOURCES_DIR);
#endif
    }
    return state;
}


} // namespace

std::optional<std::filesystem::path> AudioClipStore::Find(std::string_view path)
{
    if (auto file = ResourceStore::Shared().Resolve(path, {".wav", ".ogg"})) return file;
    for (const auto& root : State().roots)
        if (auto file = ResourceStore(root).Resolve(path, {".wav", ".ogg"})) return file;
    return std::nullopt;
}

std::shared_ptr<const AudioClip> AudioClipStore::Load(std::string_view path)
{
    StoreState& s = State();
    const bool silent = AudioDevice::IsSilent();
    auto it = s.cache.find(path);
    if (it != s.cache.end() && it->second.silent == silent) return it->second.clip;
    auto file = Find(path);
    if (!file) return nullptr;
    std::shared_ptr<const AudioClip> clip = AudioClip::LoadFile(*file, std::string(path));
    if (clip) s.cache.insert_or_assign(std::string(path), StoreState::Entry{clip, silent});
    return clip;
}

void AudioClipStore::AddSearchRoot(std::filesystem::path root) { State().roots.push_back(std::move(root)); }
std::vector<std::filesystem::path> AudioClipStore::SearchRoots() { return State().roots; }
void AudioClipStore::ClearSearchRoots() { State().roots.clear(); }
void AudioClipStore::ClearCache() { State().cache.clear(); }

} // namespace engine
