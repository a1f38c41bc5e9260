// Sprites by resource path: ".svg" first, then ".png", through the shared resource store.
//
// Entries are keyed by the resolved file, so pointing the store at another root never hands
// out a sprite of the old one. Failures are not cached: a sprite that appears later loads; each
// failure message is logged once until Clear.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"

namespace engine {

class ResourceStore;

class SpriteCache {
public:
    // Logs the error "Sprite '<path>' is missing or unreadable." and returns none when the path names no
    // readable image; callers fall back to a default of their own.
    static SpritePtr Load(std::string_view path);
    // The same without the log line, for callers that report the failure in their own words.
    static SpritePtr TryLoad(std::string_view path);
    static SpritePtr TryLoad(const ResourceStore& store, std::string_view path);
    // The sprite at path, or else the one at fallback with "Load '<path>' failure." logged.
    static SpritePtr LoadOr(std::string_view path, std::string_view fallback);
    static void Clear();
};

} // namespace engine
