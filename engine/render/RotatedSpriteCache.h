// Sprites drawn turned, resampled once into upright rasters, for a software renderer that draws
// into a surface of ours: there a turned sprite becomes one upright blend of a small raster
// instead of two textured triangles, which SDL's triangle rasteriser fills several times slower.
//
// A raster stands for a sprite stretched over a parallelogram without shear: its edge lengths
// rounded to half a pixel, its angle to a step at which the sprite's corners move less than
// 0.35 pixel, and whether it is mirrored. Texels are taken nearest, as SDL's triangles take
// them, from the same upright raster the texture cache rasterises. Placement rounds to whole
// pixels, so a drawn sprite lies within half a pixel of where its triangles would put it.
//
// Rasters are made on first use and kept while used; once the cache holds more than
// SoftLimitBytes, those unused for a while go at Trim, and past HardLimitBytes no new one is
// made (the caller then draws the triangles). A warm frame allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/render/Sprite.h"

namespace engine {

class RotatedSpriteCache {
public:
    // Premultiplied RGBA, four bytes a pixel in R, G, B, A order; for each row, the columns
    // [first, end) outside which it is wholly transparent.
    struct Raster {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;
        std::vector<std::uint16_t> spans;
        std::uint64_t lastUsed = 0;
    };

    // Longest edge, in pixels, of a sprite drawn through the cache.
    static constexpr float MaxEdgePixels = 128.0f;
    static constexpr std::size_t SoftLimitBytes = std::size_t{32} << 20;
    static constexpr std::size_t HardLimitBytes = std::size_t{64} << 20;

    // The raster of `sprite` with its texture's left-to-right edge along `across` and its
    // top-to-bottom edge along `down` (screen pixels, y downward). Null when the sprite cannot
    // be drawn so: sheared, an edge under a pixel or over MaxEdgePixels, the cache full, or the
    // sprite unreadable.
    const Raster* Get(const Sprite& sprite, SDL_FPoint across, SDL_FPoint down);

    // Blends `raster` tinted by `tint` (straight alpha) into `target` (RGBA32, straight alpha,
    // as SDL's blend mode blends) with its top-left pixel at (x, y), inside `clip`.
    static void Blend(SDL_Surface& target, const SDL_Rect& clip, const Raster& raster, int x, int y, SDL_Color tint);

    // Once per frame: when over SoftLimitBytes, drops rasters unused for many frames.
    void Trim();
    void Clear();
    std::size_t Bytes() const { return m_Bytes; }
    std::size_t Count() const { return m_Count; }

private:
    // The rasters of one sprite at one size and mirror, by angle step; made as drawn.
    struct Family {
        int steps = 0;
        std::vector<std::unique_ptr<Raster>> rasters;
        std::uint64_t lastUsed = 0;
    };
    struct Upright {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels; // straight RGBA, as rasterised
        std::uint64_t lastUsed = 0;
    };
    const Upright* Source(const Sprite& sprite, int width, int height);

    // The raster for edges of qa and qb pixels turned by `angle` radians; null on failure.
    std::unique_ptr<Raster> Make(const Sprite& sprite, float qa, float qb, bool mirrored, float angle);

    std::unordered_map<std::uint64_t, Family> m_Families;
    // Sprites come sorted by sprite and size: the family of the last one is most often the next's.
    std::uint64_t m_LastKey = 0;
    Family* m_Last = nullptr;
    std::size_t m_Count = 0;
    std::unordered_map<std::uint64_t, Upright> m_Sources;
    std::unordered_map<std::uint32_t, bool> m_Failed;
    std::size_t m_Bytes = 0;
    std::uint64_t m_Frame = 0;
};

} // namespace engine
