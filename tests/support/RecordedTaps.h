#pragma once
// The taps that win a level, as recorded in the solutions file (tests/levels/solutions.txt: lines "N taps" with
// the taps in corvilane-play's --taps format "F:X,Y;F:X,Y", F the play frame from 1; '#' starts a comment line).

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PlayOptions.h"

namespace testsupport {

// The taps text recorded for the level in the file; empty when the file or its line is missing.
inline std::string recordedTapsText(const std::string& file, uint32_t level) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        uint32_t n = 0;
        std::string taps;
        if (fields >> n >> taps && n == level) return taps;
    }
    return {};
}

// The taps that win the level, from its line; empty when it has none or the line does not read as taps.
inline std::vector<PlayTap> winningTaps(const std::string& file, uint32_t level) {
    const std::string text = recordedTapsText(file, level);
    if (text.empty()) return {};
    std::string error;
    const auto options = parsePlayOptions({"--level", "1", "--taps", text}, error);
    return options ? options->taps : std::vector<PlayTap>{};
}

}  // namespace testsupport
