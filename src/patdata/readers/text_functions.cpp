/*
 * Implements the shared text helpers. Byte slicing works on the CP932 encoding and decodes the
 * result back to UTF-8. Padding and pair joining rely on NumericValue and DisplayNumber, and venue
 * lookups scan one static ten-entry table. Each double overload turns its number into display text
 * and reuses the string version.
 */
#include "patdata/readers/text_functions.h"

#include <cstdio>

#include "base/text/cp932.h"
#include "base/text/numbers.h"
#include "base/text/utf8.h"
#include "base/text/width.h"
#include "patdata/readers/field_text.h"

namespace tw {

std::string MidBytes(std::string_view text, long long start, long long length) {
  if (start < 1 || length <= 0) return {};
  const std::string bytes = ToCp932(text);
  const std::size_t from = static_cast<std::size_t>(start - 1);
  if (from >= bytes.size()) return {};
  std::size_t to = bytes.size();
  // The comparison is done unsigned, so from + length is never formed when length is huge. Such a
  // length simply runs to the end of the encoding.
  if (static_cast<unsigned long long>(length) < bytes.size() - from) to = from + static_cast<std::size_t>(length);

  // Walk the characters from the beginning so that a cut on either side is recognised.
  std::string slice;
  std::size_t i = 0;
  while (i < bytes.size() && i < to) {
    // A lead byte counts as two bytes only when a trail byte follows. A lead byte at the very end
    // is taken as one byte.
    std::size_t width = IsCp932LeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
    // A character is kept only when it lies wholly inside [from, to). With from=1, a two-byte
    // character at bytes 0..1 is dropped, as is one that would end past to.
    if (i >= from && i + width <= to) slice.append(bytes, i, width);
    i += width;
  }
  return FromCp932(slice);
}

std::string MidPairs(std::string_view text, long long start, long long count) {
  // Pair start 3 with count 2 becomes MidBytes(text, 5, 4), which is bytes 5..8.
  return MidBytes(text, 2 * start - 1, 2 * count);
}

std::string PadNumber(std::string_view value, int mode, int width) {
  std::string text(Trim(value));
  if (mode == 0) {
    text = ToHalfWidth(text);
  } else if (mode == 1) {
    text = DisplayNumber(NumericValue(text));
  }
  if (text.empty()) return {};
  // Width is counted in characters through CharCount, not bytes, so a multibyte character takes
  // one column.
  const std::size_t chars = CharCount(text);
  if (width > 0 && chars < static_cast<std::size_t>(width))
    text.insert(0, static_cast<std::size_t>(width) - chars, ' ');
  return text;
}

std::string PadNumber(double value, int mode, int width) { return PadNumber(DisplayNumber(value), mode, width); }

std::string PairText(std::string_view a, std::string_view b) {
  const double x = NumericValue(a);
  const double y = NumericValue(b);
  if (x == 0 || y == 0) return {};
  // Ordering is by numeric value, not text: "12" and "3" give "3-12".
  if (y < x) return std::string(b) + "-" + std::string(a);
  return std::string(a) + "-" + std::string(b);
}

std::string PairText(double a, double b) { return PairText(DisplayNumber(a), DisplayNumber(b)); }

std::string PairTextPadded(std::string_view a, std::string_view b) {
  const double x = NumericValue(a);
  const double y = NumericValue(b);
  if (x == 0 || y == 0) return {};
  // Each side becomes two columns, so 12 and 3 give " 3-12".
  if (y < x) return PadNumber(b, 1, 2) + "-" + PadNumber(a, 1, 2);
  return PadNumber(a, 1, 2) + "-" + PadNumber(b, 1, 2);
}

std::string PairTextPadded(double a, double b) { return PairTextPadded(DisplayNumber(a), DisplayNumber(b)); }

const std::array<Venue, 10>& VenueTable() {
  static const std::array<Venue, 10> table = {{
      {1, "1", "札幌"},
      {2, "2", "函館"},
      {3, "3", "福島"},
      {4, "4", "新潟"},
      {5, "5", "東京"},
      {6, "6", "中山"},
      {7, "7", "中京"},
      {8, "8", "京都"},
      {9, "9", "阪神"},
      {10, "A", "小倉"},
  }};
  return table;
}

std::string VenueName(std::string_view code) {
  std::string_view t = Trim(code);
  // Matching is on the numeric value, so a padded "05" finds venue 5.
  if (!IsNumberText(t)) return {};
  const double value = NumericValue(t);
  for (const Venue& v : VenueTable())
    if (value == v.code) return v.name;
  return {};
}

std::string VenueName(int code) {
  for (const Venue& v : VenueTable())
    if (code == v.code) return v.name;
  return {};
}

std::string VenueCode(std::string_view name) {
  for (const Venue& v : VenueTable())
    if (name == v.name) return v.codeText;
  // Unknown names give "0", a code that no table entry has.
  return "0";
}

std::string HexToDecimal2(std::string_view text) {
  std::string_view t = Trim(text);
  unsigned long long value = 0;
  int digits = 0;
  for (char c : t) {
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else {
      break;
    }
    // At most 15 digits are read, and the loop also stops at the first non-hex character, so "1G"
    // gives "01".
    if (++digits > 15) break;  // keeps the value well inside 64 bits
    value = value * 16 + static_cast<unsigned>(d);
  }
  char buf[32];
  // The %02llu format only pads to two digits, so larger values print in full: "FF" gives "255".
  std::snprintf(buf, sizeof buf, "%02llu", value);
  return buf;
}

}  // namespace tw
