#pragma once
// Amounts of the bet list by Kelly: each bet of the race on show whose fair odds and value are
// known stakes its fractional-Kelly share of the bankroll, rounded down to 100 yen and held to the
// largest amount a bet can have.
#include <cstdint>
#include <string>
#include <string_view>

#include "bets/bet_list.h"
#include "bets/ledger/ledger.h"

namespace tw {

class RaceValue;

struct KellyAmountsResult {
  int rows = 0;     // the rows the command looked at
  int changed = 0;  // rows whose amount is now their Kelly stake (and was another before)
};

// The rows are the checked or selected ones, or every row when none is marked. A row keeps its
// amount when it is of another race than race (the race value was made for), of a pool without fair
// odds (place), when its odds shown are not a number, when it has no edge at them, or when its stake
// is below 100 yen. The probability is the value snapshot's; the odds are those the row shows.
KellyAmountsResult SetKellyAmounts(BetList& list, const RaceValue& value, const RaceId& race,
                                   std::string_view meetingDate, std::int64_t bankroll, double fraction);

// The status bar's word on it: "ケリー基準: 3件の金額を変更しました（5件中）".
std::string KellyAmountsMessage(const KellyAmountsResult& result);

}  // namespace tw
