#pragma once
// Numbers in text, the way every file and window of the program reads and writes them.
#include <cstdint>
#include <string>
#include <string_view>

namespace tw {

// Blanks are ignored; the longest leading number (digits, one decimal point, an optional sign)
// is read; a text that does not start with a number is worth 0. A thousands separator or any
// other character ends the number.
double NumericValue(std::string_view text);

// True when the whole text is one number: an optional sign, digits and at most one decimal point
// (no blanks, no other characters).
bool IsNumberText(std::string_view text);

// Rounds to the nearest whole number, halves to the even neighbour.
long long RoundHalfEven(double value);

// The numeric value of a text rounded with RoundHalfEven.
long long IntegerValue(std::string_view text);

// IntegerValue clamped into the signed 16-bit range.
std::int16_t Int16Value(std::string_view text);

// Display form: no decimal point for whole numbers, only the needed digits otherwise.
std::string DisplayNumber(double value);

// Trims ASCII blanks (space, tab) from both ends / the left / the right.
std::string_view Trim(std::string_view text);
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);

}  // namespace tw
