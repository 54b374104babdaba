#pragma once
// The amount of one bet, the one rule for every place that takes or writes one (the amount box, the
// amount menu, the bet file, tarnwick-cli): JRA sells tickets in units of 100 yen, and the bet
// file's six-digit field holds at most 999,900 yen, so an amount is whole hundreds from 100 to
// 999,900.
#include <optional>
#include <string>
#include <string_view>

namespace tw {

inline constexpr long long kBetAmountUnit = 100;
inline constexpr long long kMinBetAmount = 100;
inline constexpr long long kMaxBetAmount = 999900;

// The rule in words, for the messages that refuse an amount.
inline constexpr std::string_view kBetAmountRuleText = "金額は100円単位で、100円から999,900円までです。";

// The amount a text names when it is one that is sold: digits only (half-width or full-width, blanks
// around them allowed), whole hundreds, within the limits. Nothing for anything else ("10", "150",
// "1,000", "", "1000000").
std::optional<long long> SoldAmount(std::string_view text);

// The amount a finished entry of the amount box gives: the typed yen (digits only, half-width or
// full-width, blanks around them allowed) with a fraction of a hundred cut off ("2550" gives 2500),
// when that is an amount that is sold. Nothing for anything else ("10", "abc", "1000000"): the
// entry is refused.
std::optional<long long> FinishedAmount(std::string_view typed);

}  // namespace tw
