// refract-icon: rasterises an SVG picture to a square PNG of the given size, for the desktop
// icon the install rules ship beside the scalable one.
//   refract-icon IN.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: refract-icon IN.svg SIZE OUT.png\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 4096) {
        std::fprintf(stderr, "refract-icon: size %s is not from 16 to 4096\n", argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* picture = in != nullptr ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
    if (in != nullptr) SDL_RWclose(in);
    if (picture == nullptr) {
        std::fprintf(stderr, "refract-icon: cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    const int saved = IMG_SavePNG(picture, argv[3]);
    SDL_FreeSurface(picture);
    if (saved != 0) {
        std::fprintf(stderr, "refract-icon: cannot write %s: %s\n", argv[3], IMG_GetError());
        return 1;
    }
    return 0;
}
