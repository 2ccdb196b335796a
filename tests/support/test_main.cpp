// The main of every test program: tests never open a real window or sound device unless the run
// names a driver itself (SDL_VIDEODRIVER=x11, say), so the SDL drivers default to the dummy ones.
// The data folder is a fresh temporary one of the run's own, so that a test which never names a
// settings folder still cannot read or write the player's.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Removed when the program ends, also through exit(); not by forked children, which end with _exit or share it.
struct RunDataFolder {
    std::string path;
    pid_t owner = ::getpid();
    ~RunDataFolder() {
        std::error_code ignored;
        if (!path.empty() && ::getpid() == owner) std::filesystem::remove_all(path, ignored);
    }
};
RunDataFolder runData;

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string data = (std::filesystem::temp_directory_path() / "corvilane-test-data-XXXXXX").string();
    if (mkdtemp(data.data()) == nullptr) return 1;
    runData.path = data;
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
