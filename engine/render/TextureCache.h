// Textures of one SDL renderer, made from sprites at the raster size they are drawn at.
//
// A scalable sprite (SVG) is rasterised per requested size, so it is sharp at every pixels-per-
// unit step; sizes up to 128 pixels are exact, larger ones are rounded up to steps of a quarter
// of the power of two below them, which keeps the number of rasters small for sprites drawn at
// many scales. A PNG has a single texture at its natural size. Entries not used for a while are
// dropped once the cache grows past its soft limit (see Trim).
#pragma once

#include <cstdint>
#include <unordered_map>

#include <SDL.h>

#include "engine/render/Sprite.h"

namespace engine {

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : m_Renderer(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture for drawing `sprite` at about width x height pixels; null when it cannot be
    // made (logged once per sprite).
    SDL_Texture* Get(const Sprite& sprite, float width, float height);
    // The raster edge used for a drawn edge of `pixels`.
    static int RasterSize(float pixels);

    // Called once per frame: drops textures unused for many frames when over the soft limit.
    void Trim();
    void Clear();
    std::size_t Count() const { return m_Entries.size(); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };
    SDL_Renderer* m_Renderer;
    std::unordered_map<std::uint64_t, Entry> m_Entries;
    std::unordered_map<std::uint32_t, bool> m_Failed;
    std::uint64_t m_Frame = 0;
};

} // namespace engine
