// Owned SDL surfaces and pixel reads, for screenshots and picture tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>

namespace engine {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

class Surface {
public:
    // The pixel at (x, y), y downward; transparent black outside the surface.
    static Pixel At(const SDL_Surface& surface, int x, int y);
    // Writes a PNG; false (error logged) on failure.
    static bool SavePng(SDL_Surface& surface, const std::string& path);
};

} // namespace engine
