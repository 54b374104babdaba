/*
 * Builds the win-popularity order by writing each horse's odds key and number into the shared sort
 * table, sorting ascending on the key, and then reading rows 1..n back into the order.
 */
#include "analysis/ranking/win_order.h"

#include <algorithm>
#include <string>

#include "base/text/numbers.h"

namespace tw {

bool BuildWinOrder(const OddsSource& odds, int n, SortTable& table, WinOrder& order) {
  if (!odds.WakLoaded()) return false;
  table.Clear();
  order = WinOrder{};
  n = std::clamp(n, 0, WinOrder::kMaxRunners);
  for (int horse = 1; horse <= n; ++horse) {
    order.WinOrderOdds[static_cast<std::size_t>(horse)] = SortValue(std::string());
    const std::string text = odds.WinOdds(horse);
    const double value = NumericValue(text);
    // A numeric value of 0 becomes a text key; since every number sorts below every text, horses
    // without win odds fall behind all priced ones.
    table.At(horse, 1) = value != 0 ? SortValue(value) : SortValue(std::string(Trim(text)));
    table.At(horse, 2) = SortValue(static_cast<double>(horse));
  }
  table.SortAscending(n, 1, 2);
  for (int k = 1; k <= n; ++k) {
    order.WinOrderOdds[static_cast<std::size_t>(k)] = table.At(k, 1);
    order.WinOrderHorse[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(table.At(k, 2).Number());
  }
  return true;
}

}  // namespace tw
