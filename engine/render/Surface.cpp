/*
 * Reads single pixels from surfaces of differing formats and writes surfaces to PNG files.
 */
#include "engine/render/Surface.h"

#include <SDL_image.h>

#include "engine/core/Log.h"

namespace engine {

Pixel Surface::At(const SDL_Surface& surface, int x, int y)
{
    if (x < 0 || y < 0 || x >= surface.w || y >= surface.h) return {};
    const int bpp = surface.format->BytesPerPixel;
    // Rows are pitch bytes apart, which can be more than the width times the pixel size because of
    // padding.
    const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
    const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * bpp;
    Uint32 value = 0;
    switch (bpp) {
    case 1: value = *p; break;
    case 2: value = *reinterpret_cast<const Uint16*>(p); break;
    // No integer type is three bytes wide, so the value is assembled with the first byte lowest:
    // bytes 1, 2, 3 give 0x030201.
    case 3: value = static_cast<Uint32>(p[0]) | static_cast<Uint32>(p[1]) << 8 | static_cast<Uint32>(p[2]) << 16; break;
    default: value = *reinterpret_cast<const Uint32*>(p); break;
    }
    Pixel out;
    SDL_GetRGBA(value, surface.format, &out.r, &out.g, &out.b, &out.a);
    return out;
}

bool Surface::SavePng(SDL_Surface& surface, const std::string& path)
{
    if (IMG_SavePNG(&surface, path.c_str()) != 0) {
        Log::Error("Could not write '" + path + "': " + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine
