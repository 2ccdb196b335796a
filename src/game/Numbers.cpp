/*
 * Turns loosely typed input into numbers that later arithmetic can use without overflow. Text goes
 * through realFromText into a double, and wholeFrom and unsignedFrom narrow doubles to 32 bits.
 * The two functions taking a stored value pick a path by the type it holds and send texts through
 * the same parser, so a number behaves alike whether stored or written.
 */
#include "game/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace numbers {

namespace {
constexpr double kRealLimit = 1e9;
}

double realFromText(std::string_view text) {
    // from_chars accepts neither leading blanks nor a plus sign, so both are removed first. It
    // stops at the first character that does not fit, so "12px" reads as 12.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    text.remove_prefix(i);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small to represent: the sign decides which end it is clamped to.
        bool negative = !text.empty() && text.front() == '-';
        // Underflow (a tiny number) reads as 0.
        std::string_view digits = text.substr(negative ? 1 : 0);
        // A negative exponent marks underflow: "1e-400" gives 0, while "-1e400" gives -1e9.
        bool tiny = false;
        auto e = digits.find_first_of("eE");
        if (e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-') tiny = true;
        if (tiny) return 0;
        return negative ? -kRealLimit : kRealLimit;
    }
    if (result.ec != std::errc()) return 0;
    // from_chars also accepts "inf" and "nan", which arrive here without an error code.
    if (!std::isfinite(value)) return 0;
    if (value > kRealLimit) return kRealLimit;
    if (value < -kRealLimit) return -kRealLimit;
    return value;
}

int32_t wholeFrom(double value) {
    if (std::isnan(value)) return 0;
    double t = std::trunc(value);
    // The limits are tested before the cast because converting an out-of-range double to an
    // integer is undefined behaviour.
    if (t >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (t <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(t);
}

uint32_t unsignedFrom(double value) {
    if (std::isnan(value)) return 0;
    double t = std::trunc(value);
    if (t <= 0) return 0;
    if (t >= static_cast<double>(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(t);
}

int32_t wholeFromValue(const host::Value& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    if (const int64_t* i = std::get_if<int64_t>(&value)) {
        // Clamped before narrowing, so 5000000000 becomes 2147483647 instead of wrapping.
        if (*i > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
        if (*i < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(*i);
    }
    if (const double* d = std::get_if<double>(&value)) return wholeFrom(*d);
    if (const std::string* s = std::get_if<std::string>(&value)) return wholeFrom(realFromText(*s));
    return 0;
}

bool flagFromValue(const host::Value& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b;
    if (const int64_t* i = std::get_if<int64_t>(&value)) return *i != 0;
    if (const double* d = std::get_if<double>(&value)) return *d != 0 && !std::isnan(*d);
    // A text is truncated before the test, so "0.5" is false although a stored double of 0.5 is
    // true.
    if (const std::string* s = std::get_if<std::string>(&value)) return *s == "true" || wholeFrom(realFromText(*s)) != 0;
    return false;
}

}  // namespace numbers
