#pragma once
// Deep copies and conversions of stored values.
#include <cstdint>
#include <string>

#include "host/store.h"

struct Data {
    // A deep copy of the value (the source itself when copying fails, after a trace line).
    static host::Value clone(const host::Value& source);
    // True for the text "true" or the whole number 1.
    static bool toBool(const host::Value& value);
    // Conversions that stored-value readers use: whole numbers truncate toward zero (clamped to the range),
    // texts are read as numbers ("1" -> 1; not a number -> 0), flags give 0/1, null gives 0.
    static int64_t toInt(const host::Value& value);
    static double toNumber(const host::Value& value);
    static std::string toText(const host::Value& value);
};
