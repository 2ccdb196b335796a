#pragma once
// Conversions of stored values and document texts to numbers. A value out of range is clamped
// instead of overflowing; text that is not a number, and NaN, read as 0.

#include <cstdint>
#include <string_view>

#include "host/store.h"

namespace numbers {

// A decimal number at the start of the text (leading blanks skipped); 0 when there is none.
// Infinite and NaN results read as 0; magnitudes are clamped to +-1e9.
double realFromText(std::string_view text);
// Truncation toward zero, clamped to the 32-bit range; NaN gives 0.
int32_t wholeFrom(double value);
// Truncation toward zero, clamped to 0..UINT32_MAX; NaN gives 0.
uint32_t unsignedFrom(double value);
// A stored value as a whole number: flags 0/1, numbers truncated and clamped, texts parsed, null 0.
int32_t wholeFromValue(const host::Value& value);
bool flagFromValue(const host::Value& value);

}  // namespace numbers
