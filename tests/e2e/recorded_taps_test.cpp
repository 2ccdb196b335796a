// The lookup of a level's winning taps in the solutions file: its own line, comments skipped.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "../support/RecordedTaps.h"

namespace {

// Each tap becomes "frame:x,y;" with its coordinates cut to whole numbers; an empty list gives "".
std::string asText(const std::vector<PlayTap>& taps) {
    std::string s;
    for (const PlayTap& t : taps)
        s += std::to_string(t.frame) + ":" + std::to_string(static_cast<int>(t.x)) + "," +
             std::to_string(static_cast<int>(t.y)) + ";";
    return s;
}

TEST(RecordedTaps, ALevelsOwnLineOrNothing) {
    // mkdtemp writes the real name over the X's, so this must be a writable array.
    char dir[] = "/tmp/corvilane-taps-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/solutions.txt";
    // The temporary stream closes when this statement ends, so the lookups read a complete file.
    // The comment line also names level 30: taken as data, it would give "1:1,1;".
    std::ofstream(file) << "# 30 1:1,1\n\n1 10:100,200;20:110,210\n30 5:300,100\n";
    const std::string missing = std::string(dir) + "/none.txt";
    struct Case {
        const std::string& file;
        uint32_t level;
        const char* taps;
    };
    for (const Case& c : {Case{file, 30, "5:300,100;"}, Case{file, 1, "10:100,200;20:110,210;"},
                          Case{file, 29, ""}, Case{missing, 30, ""}}) {
        SCOPED_TRACE(c.file + " level " + std::to_string(c.level));
        EXPECT_EQ(asText(testsupport::winningTaps(c.file, c.level)), c.taps);
    }
    // rmdir removes only an empty directory, so the file goes first.
    std::remove(file.c_str());
    rmdir(dir);
}

}  // namespace
