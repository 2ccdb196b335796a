// Replays the level fuzzer's seed corpus and its saved regressions through the same steps as the fuzzer (read
// the document into the real game, play a few frames, clear the level), so that a fault once found stays fixed.
// In the sanitizer build the leak check at exit covers the inputs too.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../e2e/GameRun.h"
#include "level_replay.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputs() {
    std::vector<fs::path> files;
    for (const char* folder : {"fuzz/corpus/fuzz_level", "fuzz/regressions/fuzz_level", "src/maps"}) {
        const fs::path dir = fs::path(CORVILANE_SOURCE_DIR) / folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzReplay, EverySavedLevelInputRunsCleanAndLeavesOnlyTheFinishLine) {
    const std::vector<fs::path> files = inputs();
    ASSERT_FALSE(files.empty());
    e2e::SettingsFolder folder;
    e2e::GameRun run(folder.path(), 1);
    run.tick();
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string document((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(levelreplay::run(*run.app, document), "") << file.filename();
    }
}

}  // namespace
