/*
 * Turns the argument list into a PlayOptions, or into one error message at the first thing that is
 * wrong. parsePlayOptions walks the arguments once, hands the values to strict number and tap
 * parsers, and checks rules that span several options after the walk.
 */
#include "PlayOptions.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// The whole text must be the number: "12x" fails because parsing stops before the end. Values too
// large for T are refused, and so is a minus sign when T is unsigned, which is how a negative seed
// is caught.
template <class T>
bool parseInteger(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool parseReal(std::string_view text, double& out) {
    if (text.empty()) return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars also accepts "inf" and "nan", hence the last test.
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(out);
}

// "F:X,Y;F:X,Y;..." (an empty list is allowed).
bool parseTaps(std::string_view text, std::vector<PlayTap>& taps, std::string& error) {
    while (!text.empty()) {
        auto end = text.find(';');
        std::string_view item = text.substr(0, end);
        // Without a further ';' the rest becomes empty, which ends the loop after this item.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (item.empty()) {
            if (text.empty() && end != std::string_view::npos) break;  // one trailing ';'
            error = "empty tap";
            return false;
        }
        auto colon = item.find(':');
        auto comma = item.find(',');
        PlayTap tap;
        // The order of the tests matters: comma - colon - 1 is unsigned and would wrap if the
        // comma came first. In "12:40,50" the colon is at 2 and the comma at 5, so x is the 2
        // characters from 3.
        if (colon == std::string_view::npos || comma == std::string_view::npos || comma < colon ||
            !parseInteger(item.substr(0, colon), tap.frame) || tap.frame < 1 ||
            !parseReal(item.substr(colon + 1, comma - colon - 1), tap.x) ||
            !parseReal(item.substr(comma + 1), tap.y)) {
            error = "bad tap '" + std::string(item) + "' (want F:X,Y with F >= 1)";
            return false;
        }
        taps.push_back(tap);
    }
    return true;
}

}  // namespace

// A repeated option overrides its earlier value, except that --taps adds to the taps already read.
std::optional<PlayOptions> parsePlayOptions(const std::vector<std::string>& args, std::string& error) {
    PlayOptions options;
    bool haveLevel = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument whatever it looks like and moves i past it, so the loop doesn't
        // read a value as an option: "--png --trace" names a file "--trace".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--level") {
            if (!value(v)) return std::nullopt;
            if (!parseInteger(std::string_view(v), options.level) || options.level < 1 || options.level > 31) {
                error = "--level wants a number from 1 to 31";
                return std::nullopt;
            }
            haveLevel = true;
        } else if (arg == "--taps") {
            if (!value(v) || !parseTaps(v, options.taps, error)) return std::nullopt;
        } else if (arg == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!parseInteger(std::string_view(v), options.frames) || options.frames < 1) {
                error = "--frames wants a positive number";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!parseInteger(std::string_view(v), options.seed)) {
                error = "--seed wants a non-negative number";
                return std::nullopt;
            }
        } else if (arg == "--png") {
            if (!value(options.png)) return std::nullopt;
            if (options.png.empty()) {
                error = "--png wants a file name";
                return std::nullopt;
            }
        } else if (arg == "--png-at") {
            if (!value(v)) return std::nullopt;
            int f = 0;
            if (!parseInteger(std::string_view(v), f) || f < 1) {
                error = "--png-at wants a play frame from 1";
                return std::nullopt;
            }
            options.pngAt = f;
        } else if (arg == "--actors") {
            options.actors = true;
        } else if (arg == "--joints") {
            options.joints = true;
        } else if (arg == "--document") {
            if (!value(options.document)) return std::nullopt;
            if (options.document.empty()) {
                error = "--document wants a file name";
                return std::nullopt;
            }
        } else if (arg == "--trace") {
            options.trace = true;
        } else {
            error = "unknown argument '" + arg + "'";
            return std::nullopt;
        }
    }
    if (!haveLevel) {
        error = "--level is required";
        return std::nullopt;
    }
    // Checked after the loop so that --png and --png-at may come in either order.
    if (options.pngAt && options.png.empty()) {
        error = "--png-at needs --png";
        return std::nullopt;
    }
    return options;
}
