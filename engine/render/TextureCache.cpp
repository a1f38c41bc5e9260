/*
 * Caches the textures of one SDL renderer by sprite id and raster size. Get rounds the requested
 * size, looks for a texture and makes one on a miss, stamping it with the current frame number.
 * Trim advances that number and uses the stamps to find idle entries.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kExactLimit = 128;
constexpr int kMaxRaster = 2048;
constexpr std::size_t kSoftLimit = 256;
constexpr std::uint64_t kIdleFrames = 300;

// Packs the id above two 16-bit sizes: id 3 at 64 x 32 gives 0x300400020. Raster sizes stop at
// 2048, so the masks cut nothing off.
std::uint64_t Key(std::uint32_t id, int w, int h)
{
    return (static_cast<std::uint64_t>(id) << 32) | (static_cast<std::uint64_t>(w & 0xFFFF) << 16) |
        static_cast<std::uint64_t>(h & 0xFFFF);
}
} // namespace

// The SDL renderer must still exist here, since destroying it frees its textures as well.
TextureCache::~TextureCache() { Clear(); }

int TextureCache::RasterSize(float pixels)
{
    // Written as a negation so that NaN also gives 1.
    if (!(pixels > 1.0f)) return 1;
    int n = static_cast<int>(std::ceil(pixels));
    if (n > kMaxRaster) return kMaxRaster;
    if (n <= kExactLimit) return n;
    int p = 1;
    while (p * 2 <= n) p *= 2;
    // For 300 pixels, p is 256 and the step 64, so the result is 320.
    const int step = p / 4;
    return std::min(kMaxRaster, (n + step - 1) / step * step);
}

SDL_Texture* TextureCache::Get(const Sprite& sprite, float width, float height)
{
    int w = 0;
    int h = 0;
    if (sprite.IsScalable()) {
        w = RasterSize(width);
        h = RasterSize(height);
    }
    const std::uint64_t key = Key(sprite.Id(), w, h);
    if (auto it = m_Entries.find(key); it != m_Entries.end()) {
        it->second.lastUsed = m_Frame;
        return it->second.texture;
    }
    // Failure is recorded per sprite, not per size: after one failure no further size is tried
    // until Clear, though textures already cached are still returned above.
    if (m_Failed.contains(sprite.Id())) return nullptr;
    SDL_Surface* surface = sprite.Rasterise(w, h);
    SDL_Texture* texture = surface != nullptr ? SDL_CreateTextureFromSurface(m_Renderer, surface) : nullptr;
    if (surface != nullptr) SDL_FreeSurface(surface);
    if (texture == nullptr) {
        m_Failed.emplace(sprite.Id(), true);
        Log::Error("Sprite '" + sprite.Path() + "' could not be drawn: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    m_Entries.emplace(key, Entry{texture, m_Frame});
    return texture;
}

void TextureCache::Trim()
{
    ++m_Frame;
    if (m_Entries.size() <= kSoftLimit) return;
    for (auto it = m_Entries.begin(); it != m_Entries.end();) {
        if (m_Frame - it->second.lastUsed > kIdleFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = m_Entries.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::Clear()
{
    for (auto& [key, entry] : m_Entries) SDL_DestroyTexture(entry.texture);
    m_Entries.clear();
    m_Failed.clear();
}

} // namespace engine
