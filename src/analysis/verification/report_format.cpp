/*
 * Formats numbers, and cuts texts by code points, for the verification reports.
 */
#include "analysis/verification/report_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/text/numbers.h"
#include "base/text/utf8.h"

namespace tw {

std::string FormatThousands(std::int64_t value) {
  const bool negative = value < 0;
  std::string digits = std::to_string(negative ? -value : value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that starts a group of three counted from the right: 1234567
    // gives "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

std::string FormatOneDecimal(double value) {
  // Work in tenths so that 12.25 -> 12.3 (away from zero) despite binary fractions.
  const double tenths = std::round(value * 10.0 + (value >= 0 ? 1e-9 : -1e-9));
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f", tenths / 10.0);
  std::string text = buffer;
  // A small negative such as -0.04 rounds to negative zero and would otherwise print as "-0.0".
  if (text == "-0.0") text = "0.0";
  return text;
}

std::string RightAlign2(std::string_view text) {
  std::string out(text);
  while (CharCount(out) < 2) out.insert(out.begin(), ' ');
  return out;
}

std::int64_t PayoutValue(std::string_view text) {
  std::string plain;
  for (char c : text)
    if (c != ',') plain += c;
  return IntegerValue(plain);
}

std::string FirstChars(std::string_view text, std::size_t count) {
  std::u32string points = DecodeUtf8(text);
  if (points.size() > count) points.resize(count);
  return EncodeUtf8(points);
}

std::string LastChars(std::string_view text, std::size_t count) {
  std::u32string points = DecodeUtf8(text);
  if (points.size() > count) points.erase(0, points.size() - count);
  return EncodeUtf8(points);
}

std::string MidChars(std::string_view text, std::size_t start, std::size_t count) {
  std::u32string points = DecodeUtf8(text);
  // start is 1-based and must fall inside the text, or the result is empty; count is cut at the
  // end, so MidChars("abcdef", 4, 9) gives "def".
  if (start < 1 || start > points.size()) return {};
  return EncodeUtf8(points.substr(start - 1, count));
}

}  // namespace tw
