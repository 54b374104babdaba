/*
 * Writes Kelly stakes into the amount column of bet rows. Each row in scope becomes a ledger entry
 * and is given fair odds and value for the race. Its stake, computed from the fair probability and
 * the shown odds, is clamped and written back only when it differs from the current amount.
 */
#include "bets/ledger/kelly_amounts.h"

#include <algorithm>

#include "analysis/value/fair_odds.h"
#include "analysis/value/kelly.h"
#include "bets/bet_amount.h"
#include "bets/ledger/ledger_rows.h"

namespace tw {

KellyAmountsResult SetKellyAmounts(BetList& list, const RaceValue& value, const RaceId& race,
                                   std::string_view meetingDate, std::int64_t bankroll, double fraction) {
  KellyAmountsResult result;
  bool anyMarked = false;
  // A single mark anywhere limits the command to marked rows; with none, every row is looked at.
  for (std::size_t i = 0; i < list.Size(); ++i) anyMarked = anyMarked || list.At(i).checked || list.At(i).selected;
  for (std::size_t i = 0; i < list.Size(); ++i) {
    BetRow& row = list.At(i);
    if (anyMarked && !row.checked && !row.selected) continue;
    ++result.rows;
    // The entry needs an amount to name the bet; the one it has does not matter here.
    BetRow named = row;
    named.amount = "100";
    std::optional<LedgerEntry> entry = LedgerEntryOf(named, meetingDate);
    if (!entry) continue;
    AddFairValue(*entry, value, race);
    if (!entry->fair || !entry->value || !entry->odds || *entry->fair <= 0) continue;
    const long long stake =
        std::min<long long>(KellyStake(1.0 / *entry->fair, *entry->odds, bankroll, fraction), kMaxBetAmount);
    if (stake < kMinBetAmount) continue;
    const std::string text = std::to_string(stake);
    if (row.amount == text) continue;
    row.amount = text;
    ++result.changed;
  }
  return result;
}

std::string KellyAmountsMessage(const KellyAmountsResult& result) {
  return "ケリー基準: " + std::to_string(result.changed) + "件の金額を変更しました（" + std::to_string(result.rows) +
         "件中）";
}

}  // namespace tw
