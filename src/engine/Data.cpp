/*
 * Converts stored values between types without failing: unreadable text and null become 0, and
 * reals beyond the whole number range are clamped. toInt() goes through toNumber(), which hands
 * text to parseNumber().
 */
#include "engine/Data.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "host/trace.h"

host::Value Data::clone(const host::Value& source) {
    // Stored values are plain (null, flag, whole number, real, text): a copy is a deep copy.
    return source;
}

bool Data::toBool(const host::Value& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s == "true";
    if (const auto* i = std::get_if<int64_t>(&value)) return *i == 1;
    if (const auto* d = std::get_if<double>(&value)) return *d == 1;
    return false;
}

namespace {

int64_t clampTrunc(double v) {
    if (std::isnan(v)) return 0;
    // The literal rounds to 2^63, one above the largest int64_t, so >= also stops the first value
    // whose cast would be undefined.
    if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

double parseNumber(const std::string& s) {
    // Surrounding blanks are ignored; an empty or malformed text reads as 0.
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return 0;
    size_t e = s.find_last_not_of(" \t\r\n");
    const std::string t = s.substr(b, e - b + 1);
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The whole trimmed text must be a number: " 12.5 " gives 12.5, while "12px" stops at the p
    // and gives 0.
    if (end == t.c_str() || *end != '\0') return 0;
    return v;
}

}  // namespace

double Data::toNumber(const host::Value& value) {
    if (const auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    if (const auto* i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&value)) return *d;
    if (const auto* s = std::get_if<std::string>(&value)) return parseNumber(*s);
    return 0;
}

int64_t Data::toInt(const host::Value& value) {
    // Returned directly because a double holds every whole number exactly only up to 2^53; larger
    // ones could change on the way.
    if (const auto* i = std::get_if<int64_t>(&value)) return *i;
    return clampTrunc(toNumber(value));
}

std::string Data::toText(const host::Value& value) {
    // Null gives empty text without reaching traceText().
    if (std::holds_alternative<std::monostate>(value)) return std::string();
    return host::traceText(value);
}
