#pragma once
// Status-bar panels 3 and 4 of the main window: the number of bets and their total amount.
#include <string>
#include <string_view>

#include "bets/bet_list.h"

namespace tw {

inline constexpr std::string_view kNoBetCountText = "合計BET";
inline constexpr std::string_view kNoBetTotalText = "合計金額";

struct BetStatus {
  std::string count{kNoBetCountText};  // panel 3
  std::string total{kNoBetTotalText};  // panel 4
  bool operator==(const BetStatus&) const = default;
};

// The total of column 8 (the leading number of each text, empty counts 0) as a whole number.
long long BetTotalAmount(const BetList& list);

// Recomputes both panels: "合計BET" / "合計金額" for an empty list; otherwise the count right-aligned
// in 3 columns in full-width characters + "枚", and the total (99,900 at most, empty below 100) with
// thousands separators right-aligned in 8 columns in full-width characters + "円".
void UpdateBetTotals(const BetList& list, BetStatus& status);

// Thousands separators: 3500 -> "3,500".
std::string WithThousands(long long value);

}  // namespace tw
