#pragma once
// Runs corvilane-play (the real game, headless) and reads what it prints: one JSON value a line
// (the --actors and --joints reports, then the result line last).

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace levels {

struct PlayRun {
    int exitCode = -1;
    std::vector<nlohmann::json> lines;
    const nlohmann::json& result() const { return lines.back(); }
};

// args as on corvilane-play's command line, e.g. "--level 4 --taps \"30:100,200\" --actors".
inline PlayRun play(const std::string& args) {
    PlayRun run;
    const std::string command = std::string(CORVILANE_PLAY) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        if (end > start) run.lines.push_back(nlohmann::json::parse(out.substr(start, end - start), nullptr, false));
        start = end + 1;
    }
    if (run.lines.empty()) run.lines.emplace_back();
    return run;
}

// The actor with this id in an --actors report, or null.
inline nlohmann::json actor(const nlohmann::json& report, int id) {
    for (const auto& a : report) {
        if (a["id"] == id && a["class"] != "ActorFinish") return a;
    }
    return {};
}

}  // namespace levels
