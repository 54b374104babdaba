#pragma once
// Number and text forms used by the verification reports and exports.
#include <cstdint>
#include <string>
#include <string_view>

namespace tw {

// "#,##0": thousands separators, no decimals ("-1,234" for negatives).
std::string FormatThousands(std::int64_t value);
// "0.0": one decimal, halves rounded away from zero.
std::string FormatOneDecimal(double value);
// A text right-aligned in two characters ("3" becomes " 3"); longer texts stay as they are.
std::string RightAlign2(std::string_view text);
// The whole-yen value of a payout text such as "1,230" (thousands separators ignored).
std::int64_t PayoutValue(std::string_view text);
// The first / last `count` characters (code points) of a text.
std::string FirstChars(std::string_view text, std::size_t count);
std::string LastChars(std::string_view text, std::size_t count);
// Characters from position `start` (1-based), `count` of them.
std::string MidChars(std::string_view text, std::size_t start, std::size_t count);

}  // namespace tw
