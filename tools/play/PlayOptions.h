#pragma once
// Command line of corvilane-play.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PlayTap {
    int frame = 0;  // the play frame that sees the press, from 1
    double x = 0;   // design pixels
    double y = 0;
};

struct PlayOptions {
    uint32_t level = 0;
    std::vector<PlayTap> taps;
    int frames = 1800;
    uint64_t seed = 1;
    std::string png;
    std::optional<int> pngAt;
    bool actors = false;
    bool joints = false;
    std::string document;  // a level document read in place of level N's own
    bool trace = false;
};

// Parses argv strictly; on failure returns nothing and sets error.
std::optional<PlayOptions> parsePlayOptions(const std::vector<std::string>& args, std::string& error);
