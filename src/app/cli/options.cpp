/*
 * Builds the CLI11 validators the commands share. Each wraps a lambda that returns an empty string
 * to accept the text, or a message that CLI11 reports as a usage error naming the option.
 */
#include "app/cli/options.h"

#include <charconv>

#include "base/text/utf8.h"

namespace tw::cli {

CLI::Validator WholeNumber(long long low, long long high) {
  const std::string range = std::to_string(low) + " to " + std::to_string(high);
  return CLI::Validator(
      [low, high, range](std::string& text) -> std::string {
        long long value = 0;
        const char* end = text.data() + text.size();
        // Only an optional "-" and digits parse, so "-5" can pass while "+5", " 5" or "5x" are
        // refused because p stops before end.
        auto [p, ec] = std::from_chars(text.data(), end, value);  // decimal only: no blanks, "+" or "0x"
        if (text.empty() || ec != std::errc() || p != end) return "'" + text + "' is not a whole number";
        if (value < low || value > high) return "'" + text + "' is not from " + range;
        // Rewriting the text turns "007" into "7" before CLI11 converts it.
        text = std::to_string(value);
        return "";
      },
      "");
}

CLI::Validator Utf8Name() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (!IsUtf8(text)) return "the name is not UTF-8 text";
        if (HasControlCharacter(text)) return "the name holds a control character";
        return "";
      },
      "");
}

CLI::Validator DateYmd() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        bool ok = text.size() == 8;
        for (char c : text) ok = ok && c >= '0' && c <= '9';
        if (ok) {
          // stoi cannot fail here because all eight characters were checked as digits. The day is
          // not checked against the month, so day 31 passes for any month and month 13 fails.
          const int month = std::stoi(text.substr(4, 2));
          const int day = std::stoi(text.substr(6, 2));
          ok = month >= 1 && month <= 12 && day >= 1 && day <= 31;
        }
        return ok ? "" : "'" + text + "' is not a date yyyymmdd";
      },
      "");
}

}  // namespace tw::cli
