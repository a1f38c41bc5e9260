/*
 * Turns sprites into upright, premultiplied rasters and blends them into a surface. Get maps a
 * pair of edges to a family (sprite, rounded size, mirroring) and an angle step in it, and calls
 * Make for a step not yet drawn; Make samples an unturned copy that Source keeps. Blend then draws
 * a raster without touching the cache. All entries are stamped with m_Frame, which Trim advances,
 * and are charged to m_Bytes, which decides when Trim drops idle ones and when Get refuses new
 * ones. Pointers from Get hold until the next Trim or Clear.
 */
#include "engine/render/RotatedSpriteCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/TextureCache.h"

namespace engine {

namespace {
constexpr float kTwoPi = 6.28318531f;
// The farthest a corner of a raster may lie from where the exact angle puts it, in pixels.
constexpr float kCornerError = 0.35f;
// Small sprites would need fewer steps: a 1 x 1 one works out at 13 and is raised to this.
constexpr int kMinSteps = 64;
constexpr int kMaxSteps = 2047; // the key holds 11 bits of step
// Counted in calls to Trim: an entry may go once more than this many have passed since its last
// use.
constexpr std::uint64_t kIdleFrames = 120;

// Division by 255 rounded to nearest, without a divide, for products of two bytes. For 200 * 128 =
// 25600 it gives 100, and 255 * 255 gives exactly 255.
inline unsigned Div255(unsigned x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// The same formula charges an entry to m_Bytes and refunds it; if the two sides differed, the
// total would drift away from what is held.
std::size_t Footprint(std::size_t pixelBytes, std::size_t spans) { return pixelBytes + spans * sizeof(std::uint16_t) + 64; }
std::size_t FamilyBytes(int steps) { return static_cast<std::size_t>(steps) * sizeof(void*) + 64; }

// out = src * k / 255 + dst * (255 - that alpha) / 255, a channel at a time; src premultiplied.
void BlendRow(std::uint8_t* dst, const std::uint8_t* src, int count, const unsigned (&k)[4])
{
    int i = 0;
#if defined(__GNUC__)
    typedef std::uint16_t U16x8 __attribute__((vector_size(16)));
    typedef std::uint8_t U8x8 __attribute__((vector_size(8)));
    // The four factors repeated, since one vector holds two pixels. Sixteen bits are enough: 255 *
    // 255 + 128 = 65153, and adding its high byte gives 65407.
    const U16x8 tint = {static_cast<std::uint16_t>(k[0]), static_cast<std::uint16_t>(k[1]), static_cast<std::uint16_t>(k[2]),
        static_cast<std::uint16_t>(k[3]), static_cast<std::uint16_t>(k[0]), static_cast<std::uint16_t>(k[1]),
        static_cast<std::uint16_t>(k[2]), static_cast<std::uint16_t>(k[3])};
    for (; i + 2 <= count; i += 2) {
        U8x8 s8, d8;
        // Copying through memcpy allows any address, as a span may start at any pixel.
        std::memcpy(&s8, src + i * 4, 8);
        std::memcpy(&d8, dst + i * 4, 8);
        U16x8 s = __builtin_convertvector(s8, U16x8) * tint + 128;
        s = (s + (s >> 8)) >> 8;
        // Spreads each pixel's alpha, lanes 3 and 7, over its four channels, as one factor scales
        // the whole destination pixel.
        const U16x8 alpha = __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
        U16x8 d = __builtin_convertvector(d8, U16x8) * (255 - alpha) + 128;
        d = s + ((d + (d >> 8)) >> 8);
        const U8x8 out = __builtin_convertvector(d, U8x8);
        std::memcpy(dst + i * 4, &out, 8);
    }
#endif
    // Finishes an odd last pixel, or does the whole row where the vector path is not built. Both
    // paths use the same rounding, so a pixel's result does not depend on which one it takes.
    for (; i < count; ++i) {
        const std::uint8_t* s = src + i * 4;
        std::uint8_t* d = dst + i * 4;
        const unsigned a = Div255(s[3] * k[3]);
        for (int c = 0; c < 4; ++c) d[c] = static_cast<std::uint8_t>(Div255(s[c] * k[c]) + Div255(d[c] * (255 - a)));
    }
}
} // namespace

// Returns the unturned pixels, rasterising them on first use. Map elements do not move when others
// are added, so the pointer holds until a Trim or Clear.
const RotatedSpriteCache::Upright* RotatedSpriteCache::Source(const Sprite& sprite, int width, int height)
{
    // Width and height get 16 bits apiece, so both must stay below 65536 to keep keys distinct.
    const std::uint64_t key = (static_cast<std::uint64_t>(sprite.Id()) << 32) | (static_cast<std::uint64_t>(width) << 16) |
        static_cast<std::uint64_t>(height);
    if (auto it = m_Sources.find(key); it != m_Sources.end()) {
        it->second.lastUsed = m_Frame;
        return &it->second;
    }
    SDL_Surface* surface = sprite.Rasterise(width, height);
    if (surface == nullptr) {
        // Recorded by sprite, not by size: after one failure Get makes no new raster of this
        // sprite at any size until Clear, which spares a retry on each draw. Rasters already made
        // are still served.
        m_Failed.emplace(sprite.Id(), true);
        return nullptr;
    }
    Upright up;
    up.width = surface->w;
    up.height = surface->h;
    up.lastUsed = m_Frame;
    up.pixels.resize(static_cast<std::size_t>(up.width) * up.height * 4);
    // Copied row by row because the surface may pad its rows, while the copy is packed.
    for (int y = 0; y < up.height; ++y)
        std::memcpy(up.pixels.data() + static_cast<std::size_t>(y) * up.width * 4,
            static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
            static_cast<std::size_t>(up.width) * 4);
    SDL_FreeSurface(surface);
    m_Bytes += Footprint(up.pixels.size(), 0);
    return &m_Sources.emplace(key, std::move(up)).first->second;
}

const RotatedSpriteCache::Raster* RotatedSpriteCache::Get(const Sprite& sprite, SDL_FPoint across, SDL_FPoint down)
{
    const float a = std::sqrt(across.x * across.x + across.y * across.y);
    const float b = std::sqrt(down.x * down.x + down.y * down.y);
    // Written as a negated test so that NaN lengths, which fail all comparisons, are refused as
    // well.
    if (!(a >= 1.0f && b >= 1.0f) || a > MaxEdgePixels || b > MaxEdgePixels) return nullptr;
    // The dot product over both lengths is the cosine of the corner angle, so corners more than
    // about 0.6 degrees off square count as sheared.
    if (std::fabs(across.x * down.x + across.y * down.y) > 0.01f * a * b) return nullptr;
    // With y downward, an unmirrored sprite has its down edge clockwise from its across edge,
    // which makes this cross product positive.
    const bool mirrored = across.x * down.y - across.y * down.x < 0.0f;
    // Lengths in half pixels, rounded: 40.3 becomes 81, which stands for 40.5. Nearby sizes thus
    // share one family.
    const auto halfA = static_cast<std::uint64_t>(a * 2.0f + 0.5f);
    const auto halfB = static_cast<std::uint64_t>(b * 2.0f + 0.5f);
    // The longest edge gives 256 half pixels, which fits the ten bits each length has, so the
    // fields do not overlap.
    const std::uint64_t key = (static_cast<std::uint64_t>(sprite.Id()) << 32) | (halfA << 22) | (halfB << 12) | (mirrored ? 1u : 0u);
    Family* family = m_Last;
    if (family == nullptr || key != m_LastKey) {
        auto it = m_Families.find(key);
        if (it == m_Families.end()) {
            // The limit is tested before adding, so the total can pass it by what a single call
            // adds. Families and rasters already held are still served.
            if (m_Failed.contains(sprite.Id()) || m_Bytes > HardLimitBytes) return nullptr;
            // Half the diagonal, in pixels, from lengths in half pixels. For 40 x 40 both are 80,
            // the radius is 28.3, the circle about 177.7 pixels round, and 508 steps result.
            const float radius = 0.25f * std::sqrt(static_cast<float>(halfA * halfA + halfB * halfB));
            Family fresh;
            fresh.steps = std::clamp(static_cast<int>(std::ceil(kTwoPi * radius / kCornerError)), kMinSteps, kMaxSteps);
            fresh.rasters.resize(static_cast<std::size_t>(fresh.steps));
            m_Bytes += FamilyBytes(fresh.steps);
            it = m_Families.emplace(key, std::move(fresh)).first;
        }
        family = &it->second;
        m_Last = family;
        m_LastKey = key;
    }
    family->lastUsed = m_Frame;
    const float turns = std::atan2(across.y, across.x) / kTwoPi; // -0.5 .. 0.5
    // Adding a whole turn makes the value positive, so the half rounds to nearest, and the
    // remainder folds it back into one turn. With 508 steps, an edge pointing straight up has
    // turns -0.25 and gets step 381, which is 270 degrees.
    const int step = static_cast<int>((turns + 1.0f) * static_cast<float>(family->steps) + 0.5f) % family->steps;
    std::unique_ptr<Raster>& slot = family->rasters[static_cast<std::size_t>(step)];
    if (!slot) {
        if (m_Failed.contains(sprite.Id()) || m_Bytes > HardLimitBytes) return nullptr;
        const float angle = static_cast<float>(step) * kTwoPi / static_cast<float>(family->steps);
        // Built from the rounded lengths and the step's angle, not from this call's edges, so the
        // raster does not depend on which request came first.
        slot = Make(sprite, static_cast<float>(halfA) * 0.5f, static_cast<float>(halfB) * 0.5f, mirrored, angle);
        if (!slot) return nullptr;
    }
    slot->lastUsed = m_Frame;
    return slot.get();
}

std::unique_ptr<RotatedSpriteCache::Raster> RotatedSpriteCache::Make(const Sprite& sprite, float qa, float qb, bool mirrored, float angle)
{
    const bool scalable = sprite.IsScalable();
    // A sprite that is not scalable asks for 0 x 0 at any drawn size, so all its families share
    // one source copy.
    const Upright* source =
        Source(sprite, scalable ? TextureCache::RasterSize(qa) : 0, scalable ? TextureCache::RasterSize(qb) : 0);
    if (source == nullptr) return nullptr;

    // The quad's edges at the step's angle, and the raster around its centre.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float e1x = qa * c, e1y = qa * s;
    const float sign = mirrored ? -1.0f : 1.0f;
    // The across edge turned a quarter and scaled to qb; the sign reverses it for a mirrored
    // sprite. At angle 0 it is (0, qb), straight down, or (0, -qb) when mirrored.
    const float e2x = -sign * qb * s, e2y = sign * qb * c;
    auto raster = std::make_unique<Raster>();
    // Even sizes: a sprite centred on a pixel corner, as one on the grid of cells is, then lands
    // exactly, where an odd size would put it half a pixel off.
    auto evenCeil = [](float v) { return std::max(2, (static_cast<int>(std::ceil(v - 0.01f)) + 1) / 2 * 2); };
    // The box around a turned rectangle is the sum of its edges' extents on each axis. The 0.01
    // absorbs float error: 40.000002 stays 40 instead of growing to 42, while 41 does become 42.
    raster->width = evenCeil(std::fabs(e1x) + std::fabs(e2x));
    raster->height = evenCeil(std::fabs(e1y) + std::fabs(e2y));
    raster->lastUsed = m_Frame;
    raster->pixels.assign(static_cast<std::size_t>(raster->width) * raster->height * 4, 0);
    raster->spans.assign(static_cast<std::size_t>(raster->height) * 2, 0);
    // A dot product with an edge over its squared length tells how far along that edge a point
    // lies. Adding 0.5 moves the origin from the centre to the corner, so the sprite covers 0 to
    // 1.
    const float inv1 = 1.0f / (qa * qa);
    const float inv2 = 1.0f / (qb * qb);
    for (int y = 0; y < raster->height; ++y) {
        int first = raster->width, end = 0;
        const float oy = static_cast<float>(y) + 0.5f - static_cast<float>(raster->height) * 0.5f;
        for (int x = 0; x < raster->width; ++x) {
            const float ox = static_cast<float>(x) + 0.5f - static_cast<float>(raster->width) * 0.5f;
            const float u = (ox * e1x + oy * e1y) * inv1 + 0.5f;
            const float v = (ox * e2x + oy * e2y) * inv2 + 0.5f;
            if (u < 0.0f || u >= 1.0f || v < 0.0f || v >= 1.0f) continue;
            const int tx = std::min(source->width - 1, static_cast<int>(u * static_cast<float>(source->width)));
            const int ty = std::min(source->height - 1, static_cast<int>(v * static_cast<float>(source->height)));
            const std::uint8_t* texel = source->pixels.data() + (static_cast<std::size_t>(ty) * source->width + tx) * 4;
            // Skipped pixels stay zero from the assign above and do not widen the span, so
            // transparent margins cost nothing when blending.
            if (texel[3] == 0) continue;
            std::uint8_t* out = raster->pixels.data() + (static_cast<std::size_t>(y) * raster->width + x) * 4;
            for (int ch = 0; ch < 3; ++ch) out[ch] = static_cast<std::uint8_t>(Div255(texel[ch] * texel[3]));
            out[3] = texel[3];
            first = std::min(first, x);
            end = x + 1;
        }
        // A row with nothing visible still has first at the full width and end at 0; the min turns
        // that into the empty span 0, 0.
        raster->spans[static_cast<std::size_t>(y) * 2] = static_cast<std::uint16_t>(std::min(first, end));
        raster->spans[static_cast<std::size_t>(y) * 2 + 1] = static_cast<std::uint16_t>(end);
    }
    m_Bytes += Footprint(raster->pixels.size(), raster->spans.size());
    ++m_Count;
    return raster;
}

// Writes straight into the target's memory, so drawing that SDL still has queued for it must be
// flushed beforehand.
void RotatedSpriteCache::Blend(SDL_Surface& target, const SDL_Rect& clip, const Raster& raster, int x, int y, SDL_Color tint)
{
    const unsigned ka = tint.a;
    // The tint's colours are multiplied by its alpha to match the premultiplied raster; one
    // multiplication per channel then applies both.
    const unsigned k[4] = {Div255(tint.r * ka), Div255(tint.g * ka), Div255(tint.b * ka), ka};
    // The clip is cut to the target, so a clip reaching past the surface cannot lead to writes
    // outside it.
    const int left = std::max(clip.x, 0);
    const int top = std::max(clip.y, 0);
    const int right = std::min(clip.x + clip.w, target.w);
    const int bottom = std::min(clip.y + clip.h, target.h);
    // Raster rows that fall inside the clip. With y = -3 and the clip's top at 0, the first three
    // rows are skipped.
    const int rowFrom = std::max(0, top - y);
    const int rowTo = std::min(raster.height, bottom - y);
    auto* pixels = static_cast<std::uint8_t*>(target.pixels);
#if defined(__GNUC__)
    // The rows lie a frame's pitch apart, where the cache does not guess: ask for them all at once.
    for (int row = rowFrom; row < rowTo; ++row)
        __builtin_prefetch(pixels + static_cast<std::ptrdiff_t>(y + row) * target.pitch +
                static_cast<std::ptrdiff_t>(x + raster.spans[static_cast<std::size_t>(row) * 2]) * 4,
            1);
#endif
    for (int row = rowFrom; row < rowTo; ++row) {
        const int from = std::max<int>(raster.spans[static_cast<std::size_t>(row) * 2], left - x);
        const int to = std::min<int>(raster.spans[static_cast<std::size_t>(row) * 2 + 1], right - x);
        // Covers empty rows as well as rows wholly left or right of the clip.
        if (from >= to) continue;
        BlendRow(pixels + static_cast<std::ptrdiff_t>(y + row) * target.pitch + static_cast<std::ptrdiff_t>(x + from) * 4,
            raster.pixels.data() + (static_cast<std::size_t>(row) * raster.width + from) * 4, to - from, k);
    }
}

void RotatedSpriteCache::Trim()
{
    // Advances even when nothing is dropped, so ages are right once the soft limit is passed.
    ++m_Frame;
    if (m_Bytes <= SoftLimitBytes) return;
    // The remembered family may be erased below, which would leave the pointer dangling.
    m_Last = nullptr;
    for (auto it = m_Families.begin(); it != m_Families.end();) {
        for (std::unique_ptr<Raster>& raster : it->second.rasters) {
            if (raster && m_Frame - raster->lastUsed > kIdleFrames) {
                m_Bytes -= Footprint(raster->pixels.size(), raster->spans.size());
                --m_Count;
                // The slot stays in its family as null, and Get makes the raster again if that
                // angle returns.
                raster.reset();
            }
        }
        // Get stamps the family whenever it stamps a raster, so an idle family has only idle
        // rasters, already refunded above; just its own share is left to subtract.
        if (m_Frame - it->second.lastUsed > kIdleFrames) {
            m_Bytes -= FamilyBytes(it->second.steps);
            it = m_Families.erase(it);
        } else {
            ++it;
        }
    }
    // A source is stamped only when a raster is made from it, so it can go while its rasters are
    // still drawn. They own their pixels, and a new angle rasterises the sprite again.
    for (auto it = m_Sources.begin(); it != m_Sources.end();) {
        if (m_Frame - it->second.lastUsed > kIdleFrames) {
            m_Bytes -= Footprint(it->second.pixels.size(), 0);
            it = m_Sources.erase(it);
        } else {
            ++it;
        }
    }
}

// Invalidates all pointers Get has returned. Forgetting the failures gives those sprites another
// try, and the null m_Last makes the stale m_LastKey harmless.
void RotatedSpriteCache::Clear()
{
    m_Last = nullptr;
    m_Count = 0;
    m_Families.clear();
    m_Sources.clear();
    m_Failed.clear();
    m_Bytes = 0;
}

} // namespace engine
