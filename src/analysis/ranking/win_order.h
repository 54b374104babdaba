#pragma once
// The win-popularity order of the runners: lowest win odds first.
#include <array>
#include <cstdint>

#include "analysis/ranking/odds_source.h"
#include "analysis/ranking/sort_table.h"

namespace tw {

struct WinOrder {
  static constexpr int kMaxRunners = 18;
  // Indexed 1..18 (index 0 unused). Entry k is the horse with the k-th lowest win odds.
  std::array<std::int16_t, kMaxRunners + 1> WinOrderHorse{};
  // Entry k: the win-odds value of WinOrderHorse(k), a number, or the trimmed odds text of a
  // horse without win odds (e.g. "ﾄﾘｹｼ" or an empty text).
  std::array<SortValue, kMaxRunners + 1> WinOrderOdds{};
};

// Fills order from the win odds of horses 1..n with SortTable::SortAscending: the key of a horse
// is the numeric value of its win odds, or the trimmed odds text when that value is 0, so every
// horse without win odds ranks behind all others. Empties the sort table and the order first;
// positions above n stay 0 / empty. Does nothing and returns false when the win odds are not
// loaded (order and table keep their contents). n is limited to 1..18.
bool BuildWinOrder(const OddsSource& odds, int n, SortTable& table, WinOrder& order);

}  // namespace tw
