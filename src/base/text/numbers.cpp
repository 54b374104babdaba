/*
 * Reads numbers out of text and writes them back. A lenient scan takes the leading number, and its
 * result feeds the rounding and clamping that produce integers. A strict check accepts a whole
 * text only when it has the same shape. A formatter prints whole values without a decimal point
 * and all other values to 15 significant digits. The trim helpers strip only spaces and tabs.
 */
#include "base/text/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tw {

double NumericValue(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact.push_back(c);
  // Blanks are removed everywhere, not only at the ends, so "1 234" reads as 1234 and "- 5" reads
  // as -5.
  std::size_t i = 0;
  std::string number;
  if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) number.push_back(compact[i++]);
  bool digits = false;
  bool point = false;
  for (; i < compact.size(); ++i) {
    char c = compact[i];
    if (c >= '0' && c <= '9') {
      number.push_back(c);
      digits = true;
    } else if (c == '.' && !point) {
      number.push_back(c);
      point = true;
    } else {
      break;
    }
  }
  // " -12.5kg" gives -12.5, and "1.2.3" stops at the second point and gives 1.2. "", "-" and "."
  // contain no digit and give 0. strtod accepts a bare leading or trailing point, so "-.5" gives
  // -0.5 and "3." gives 3.
  if (!digits) return 0.0;
  return std::strtod(number.c_str(), nullptr);
}

bool IsNumberText(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  bool digits = false;
  bool point = false;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // "+", "." and "" give false; "1." and ".5" give true; "1 " gives false because the blank is not
  // skipped here.
  return digits;
}

long long RoundHalfEven(double value) {
  if (!std::isfinite(value)) return 0;
  double r = std::nearbyint(value);  // default rounding mode is to nearest, ties to even
  // LLONG_MAX rounds up to 2^63 as a double, so values at or past either limit are clamped before
  // the cast. Worked values: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2, and NaN or an infinity gives
  // 0.
  if (r >= static_cast<double>(std::numeric_limits<long long>::max())) return std::numeric_limits<long long>::max();
  if (r <= static_cast<double>(std::numeric_limits<long long>::min())) return std::numeric_limits<long long>::min();
  return static_cast<long long>(r);
}

long long IntegerValue(std::string_view text) { return RoundHalfEven(NumericValue(text)); }

std::int16_t Int16Value(std::string_view text) {
  long long v = IntegerValue(text);
  // "40000" gives 32767 and "-99999" gives -32768.
  if (v > 32767) v = 32767;
  if (v < -32768) v = -32768;
  return static_cast<std::int16_t>(v);
}

std::string DisplayNumber(double value) {
  if (!std::isfinite(value)) return "0";
  // Whole values below 1e15 print with no point. -0.0 equals its own floor and prints as "-0",
  // which is turned into "0".
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    std::string s = buf;
    return s == "-0" ? "0" : s;
  }
  // 15 significant digits, as a double's decimal value is meant; trailing zeros dropped.
  int intDigits = value == 0 ? 1 : static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
  // For 123.456, intDigits is 3 and decimals is 12, so "%.12f" gives "123.456000000000", which is
  // trimmed to "123.456". For 0.001234, log10 is about -2.9, so intDigits is -2 and decimals is
  // 17. Whole values of 1e15 and above also arrive here, get 0 decimals and print all their
  // digits.
  int decimals = 15 - intDigits;
  if (decimals < 0) decimals = 0;
  // Only magnitudes below 1e-6 need more than 20 decimals, and the cap cuts their tail.
  if (decimals > 20) decimals = 20;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // A tiny negative value such as -1e-30 prints as a sign followed by zeros, which trims down to
  // "-0".
  if (s == "-0") s = "0";
  return s;
}

// Only space and tab are trimmed; CR and LF stay in place.
std::string_view TrimLeft(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  return t;
}
std::string_view TrimRight(std::string_view t) {
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}
std::string_view Trim(std::string_view t) { return TrimRight(TrimLeft(t)); }

}  // namespace tw
