// The floor of the game's start-up: a bare SDL program that does what the game's host does before its first
// frame and nothing else: the same subsystems, the same audio device (22050 Hz, 16-bit, one channel, 1024 frames,
// 32 mixing channels, and the same silent stand-in when there is no device), the same window (four fifths of the display's height, at the display's aspect,
// resizable, centred) and renderer (accelerated, else software), one cleared frame presented. Like the game it
// writes the monotonic time of that first presented frame to the file named by CORVILANE_FIRST_FRAME_REPORT,
// then waits for the window to close.
#include <SDL.h>
#include <SDL_mixer.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

int main(int, char**) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
    auto openMixer = [] {
        if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudioDevice(22050, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_Init(MIX_INIT_OGG);
        Mix_AllocateChannels(32);
        return true;
    };
    if (!openMixer()) {
        // no sound device: the silent stand-in the game's host falls back to
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        openMixer();
    }
    int w = 640, h = 445;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        h = static_cast<int>(mode.h * 0.8);
        w = static_cast<int>(std::lround(h * static_cast<double>(mode.w) / mode.h));
    }
    SDL_Window* window = SDL_CreateWindow("corvilane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (const char* path = std::getenv("CORVILANE_FIRST_FRAME_REPORT"); path && *path) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (std::FILE* f = std::fopen(path, "w")) {
            std::fprintf(f, "%.6f\n", now.tv_sec + now.tv_nsec / 1e9);
            std::fclose(f);
        }
    }
    for (bool quit = false; !quit;) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            if (ev.type == SDL_QUIT) quit = true;
        SDL_RenderPresent(renderer);
        SDL_Delay(33);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
