#pragma once
// Small text functions shared by the PAT readers, the windows and the prediction code:
// byte-based substrings of the code-page-932 form of a text, right-justified numbers,
// dash-joined horse pairs, a hexadecimal converter, and the JRA venue codes.
// All of them are pure functions.
#include <array>
#include <string>
#include <string_view>

namespace tw {

// The bytes start .. start+length-1 (start is 1-based) of the CP932 encoding of text, decoded
// back to UTF-8. Shorter when the encoding ends first; empty when start lies beyond it, when
// start is below 1 or when length is not positive. A double-byte character that the range cuts
// in half (at either end) is dropped, so the result never holds half a character.
std::string MidBytes(std::string_view text, long long start, long long length);

// MidBytes counted in two-byte units: bytes 2*start-1 .. 2*(start+count-1) of the encoding.
std::string MidPairs(std::string_view text, long long start, long long count);

// Right-justifies the trimmed value in width columns (characters). Mode 0 converts full-width
// letters, digits and katakana to half-width first; mode 1 replaces the text by the display form
// of its numeric value ('05' -> '5', blank -> '0'); any other mode keeps the text. An empty text
// gives an empty result; a text of width characters or more gets no blanks.
std::string PadNumber(std::string_view value, int mode, int width);
std::string PadNumber(double value, int mode, int width);

// The two values joined by "-", the numerically smaller first, each side unchanged; empty when
// either numeric value is 0.
std::string PairText(std::string_view a, std::string_view b);
std::string PairText(double a, double b);

// PairText with each side passed through PadNumber(mode 1, width 2): 12 and 3 give ' 3-12'.
std::string PairTextPadded(std::string_view a, std::string_view b);
std::string PairTextPadded(double a, double b);

struct Venue {
  int code;
  const char* codeText;  // "1" .. "9", "A"
  const char* name;      // UTF-8
};

// The ten JRA venues, code 1 (札幌) to code 10 (小倉).
const std::array<Venue, 10>& VenueTable();

// Venue name for a code; empty when the trimmed argument is not a number or no venue has it.
std::string VenueName(std::string_view code);
std::string VenueName(int code);

// Code text "1" .. "9", "A" of a venue name (exact comparison); "0" for any other name.
std::string VenueCode(std::string_view name);

// The trimmed argument read as a hexadecimal number (its leading hexadecimal digits), written
// in decimal with at least two digits: "B" -> "11", "3" -> "03", "" -> "00".
std::string HexToDecimal2(std::string_view text);

}  // namespace tw
