/*
 * Finds the image file for a store path and keeps one shared Sprite per file for the whole
 * process. Load and LoadOr go through TryLoad and add their own failure messages, filtered by a
 * set of messages already logged. The entry map and that set are function-local statics, and Clear
 * empties both.
 */
#include "engine/render/SpriteCache.h"

#include <filesystem>
#include <set>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"

namespace engine {

namespace {
std::map<std::string, SpritePtr, std::less<>>& Entries()
{
    static std::map<std::string, SpritePtr, std::less<>> s_Entries;
    return s_Entries;
}

// A missing sprite is reported once per message: pooled objects ask for theirs on every spawn.
std::set<std::string, std::less<>>& Reported()
{
    static std::set<std::string, std::less<>> s_Reported;
    return s_Reported;
}

void ReportOnce(std::string message)
{
    // insert reports whether the message was new, so a repeat of the same text is dropped.
    if (Reported().insert(message).second) Log::Error(message);
}
} // namespace

SpritePtr SpriteCache::Load(std::string_view path)
{
    SpritePtr sprite = TryLoad(path);
    if (!sprite) ReportOnce("Sprite '" + std::string(path) + "' is missing or unreadable.");
    return sprite;
}

SpritePtr SpriteCache::LoadOr(std::string_view path, std::string_view fallback)
{
    if (SpritePtr sprite = TryLoad(path)) return sprite;
    ReportOnce("Load '" + std::string(path) + "' failure.");
    // When the fallback is missing too, Load reports that separately and the result is null.
    return Load(fallback);
}

SpritePtr SpriteCache::TryLoad(std::string_view path) { return TryLoad(ResourceStore::Shared(), path); }

SpritePtr SpriteCache::TryLoad(const ResourceStore& store, std::string_view path)
{
    auto file = store.Resolve(path, {".svg", ".png"});
    if (!file) return nullptr;
    const std::string key = file->string();
    auto& entries = Entries();
    // The path is resolved before this lookup, so even a cache hit checks the disk, but the file
    // is not read again.
    if (auto it = entries.find(key); it != entries.end()) return it->second;
    Files::ReadResult read = Files::ReadFile(*file, Files::MaxSpriteBytes);
    if (!read.Ok()) {
        Log::Error(read.Error);
        return nullptr;
    }
    const Sprite::Kind kind = file->extension() == ".svg" ? Sprite::Kind::Svg : Sprite::Kind::Png;
    SpritePtr sprite =
        Sprite::FromBytes(std::string(path), kind, std::vector<std::uint8_t>(read.Bytes.begin(), read.Bytes.end()));
    if (sprite) entries.emplace(key, sprite);
    return sprite;
}

void SpriteCache::Clear()
{
    // Sprites still held elsewhere stay alive through their shared pointers; a later load makes a
    // new Sprite with a new id.
    Entries().clear();
    Reported().clear();
}

} // namespace engine
