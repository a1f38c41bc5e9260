// How many columns of a rendered picture hold visible ink: a label that lost its glyphs, or drew
// boxes in their place, shows up as too few or too many.
#pragma once

#include <SDL.h>

#include <cstring>

inline int InkColumns(SDL_Surface* s)
{
    int columns = 0;
    SDL_LockSurface(s);
    for (int x = 0; x < s->w; ++x) {
        bool ink = false;
        for (int y = 0; y < s->h && !ink; ++y) {
            Uint32 p = 0;
            std::memcpy(&p, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
            Uint8 r, g, b, a;
            SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
            ink = a > 64;
        }
        columns += ink ? 1 : 0;
    }
    SDL_UnlockSurface(s);
    return columns;
}
