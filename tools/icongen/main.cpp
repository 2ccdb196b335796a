// corvilane-icongen: draws the game's SVG icon as a square PNG of the given size, for the desktop install.
//
//   corvilane-icongen ICON.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ICON.svg SIZE OUT.png\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 1 || size > 4096) {
        std::fprintf(stderr, "corvilane-icongen: bad size %s\n", argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* icon = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
    if (in) SDL_RWclose(in);
    if (!icon || icon->w != size || icon->h != size) {
        std::fprintf(stderr, "corvilane-icongen: cannot draw %s at %d: %s\n", argv[1], size, IMG_GetError());
        return 1;
    }
    const bool ok = IMG_SavePNG(icon, argv[3]) == 0;
    SDL_FreeSurface(icon);
    if (!ok) {
        std::fprintf(stderr, "corvilane-icongen: cannot write %s: %s\n", argv[3], IMG_GetError());
        return 1;
    }
    return 0;
}
