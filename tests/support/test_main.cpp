// The main of every test program: tests never open a real window or sound device unless the run
// names a driver itself (SDL_VIDEODRIVER=x11, say), so the SDL drivers default to the dummy ones.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
