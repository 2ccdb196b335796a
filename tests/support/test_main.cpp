// The main of every test program: tests never open a real window or sound device unless the run
// names a driver itself (SDL_VIDEODRIVER=x11, say), so the SDL drivers default to the dummy ones.
// The data folder is a fresh temporary one of the run's own, so that a test which never names a
// settings folder still cannot read or write the player's.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string data = (std::filesystem::temp_directory_path() / "corvilane-test-data-XXXXXX").string();
    if (mkdtemp(data.data()) == nullptr) return 1;
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return result;
}
