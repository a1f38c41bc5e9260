/*
 * Decodes stored SVG or PNG bytes into RGBA surfaces through SDL_image. FromBytes decodes once as
 * a probe and keeps only the size, so a sprite it returns has decoded at least once and has
 * positive dimensions. Rasterise decodes the same bytes again on each call, and its caller must
 * free the surface.
 */
#include "engine/render/Sprite.h"

#include <SDL_image.h>

namespace engine {

namespace {
std::uint32_t NextSpriteId()
{
    static std::uint32_t s_Next = 0;
    return ++s_Next;
}

SDL_Surface* Decode(Sprite::Kind kind, const std::vector<std::uint8_t>& bytes, int width, int height)
{
    if (bytes.empty()) return nullptr;
    // The stream reads the vector's memory in place, so the bytes must stay alive until it is
    // closed below.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) return nullptr;
    SDL_Surface* raw = nullptr;
    // SDL_image leaks its parse state on text that is no SVG at all: check before decoding.
    if (kind == Sprite::Kind::Svg)
        raw = IMG_isSVG(rw) ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    else
        raw = IMG_LoadPNG_RW(rw);
    // The loaders leave the stream open, so it is closed here whether or not decoding worked.
    SDL_RWclose(rw);
    if (raw == nullptr) return nullptr;
    // One pixel layout for every texture, so tinting and blending behave alike everywhere.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return converted;
}
} // namespace

Sprite::Sprite(std::string path, Kind kind, std::vector<std::uint8_t> bytes, int width, int height)
    : m_Path(std::move(path)), m_Kind(kind), m_Bytes(std::move(bytes)), m_Width(width), m_Height(height), m_Id(NextSpriteId())
{}

std::shared_ptr<const Sprite> Sprite::FromBytes(std::string path, Kind kind, std::vector<std::uint8_t> bytes)
{
    SDL_Surface* probe = Decode(kind, bytes, 0, 0);
    if (probe == nullptr) return nullptr;
    const int w = probe->w;
    const int h = probe->h;
    SDL_FreeSurface(probe);
    if (w <= 0 || h <= 0) return nullptr;
    // The bytes are moved only now, after the probe has finished reading them.
    return std::make_shared<const Sprite>(std::move(path), kind, std::move(bytes), w, h);
}

SDL_Surface* Sprite::Rasterise(int width, int height) const
{
    if (m_Kind == Kind::Svg) return Decode(m_Kind, m_Bytes, width, height);
    return Decode(m_Kind, m_Bytes, 0, 0);
}

} // namespace engine
