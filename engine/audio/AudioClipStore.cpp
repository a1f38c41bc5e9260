/*
 * Finds clip files by path and keeps the loaded clips in one process-wide state. Load asks the
 * cache first, then Find, then AudioClip, and only a successful load is stored. The device mode is
 * part of what makes a cached clip usable, so opening or closing a real device causes clips to be
 * loaded again when next asked for.
 */
#include "engine/audio/AudioClipStore.h"

#include <map>
#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/DataFolders.h"
#include "engine/core/Log.h"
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
    std::set<std::string, std::less<>> reportedMissing;
};

// One warning per path, naming where it was looked for: a sound that is played often must not
// flood the log.
void ReportMissing(StoreState& s, std::string_view path)
{
    // emplace reports false for a path already in the set, which is what limits the warning to
    // one. An empty path is passed over without a warning.
    if (path.empty() || !s.reportedMissing.emplace(path).second) return;
    std::string where = ResourceStore::Shared().Root().string();
    for (const auto& root : s.roots) where += ", " + root.string();
    Log::Warning("Sound '" + std::string(path) + "' not found (looked in " + where + ").");
}

StoreState& State()
{
    static StoreState state;
    // The flag, not an empty list, decides whether the defaults are added, so roots removed by
    // ClearSearchRoots do not come back on the next call.
    if (!state.defaultsAdded) {
        state.defaultsAdded = true;
        state.roots = DataFolders::GeneratedResourceRoots();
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
    // An entry made in the other mode counts as a miss: a clip cached while silent has no chunk to
    // play once a real device is open.
    if (it != s.cache.end() && it->second.silent == silent) return it->second.clip;
    auto file = Find(path);
    if (!file) {
        ReportMissing(s, path);
        return nullptr;
    }
    std::shared_ptr<const AudioClip> clip = AudioClip::LoadFile(*file, std::string(path));
    // Replaces an entry of the other mode; whoever still holds the old clip keeps it alive through
    // its shared pointer. A failed load is not cached, so the next call tries the file again.
    if (clip) s.cache.insert_or_assign(std::string(path), StoreState::Entry{clip, silent});
    return clip;
}

void AudioClipStore::AddSearchRoot(std::filesystem::path root) { State().roots.push_back(std::move(root)); }
std::vector<std::filesystem::path> AudioClipStore::SearchRoots() { return State().roots; }
void AudioClipStore::ClearSearchRoots() { State().roots.clear(); }
void AudioClipStore::ClearCache()
{
    State().cache.clear();
    State().reportedMissing.clear();
}

} // namespace engine
