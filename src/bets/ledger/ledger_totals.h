#pragma once
// Totals of the ledger: by day, month, year, pool or venue, the cumulative balance and the CSV
// form. Pure: over entries already read.
//
//   stake     the amounts of the entries that are settled (hit, miss or refund)
//   return    what they returned (a refund returns its amount)
//   profit    return − stake
//   回収率    return ÷ stake
//   的中率    hits ÷ settled entries that were not refunded
//   平均配当  the mean payout per 100 yen of the hits
// Open entries count apart (openBets, openStake): a race without results is neither won nor lost.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bets/ledger/ledger.h"

namespace tw {

enum class LedgerGrouping { Day, Month, Year, Pool, Venue };
std::string_view LedgerGroupingKey(LedgerGrouping g);  // "day", "month", "year", "pool", "venue"
std::optional<LedgerGrouping> LedgerGroupingFromKey(std::string_view key);

struct LedgerTotal {
  std::string key;  // "2024-05-26", "2024-05", "2024", "馬連", "東京"; "合計" for the overall total
  int bets = 0;     // every entry, open ones included
  int settled = 0;
  int refunds = 0;
  int hits = 0;
  int openBets = 0;
  std::int64_t stake = 0;
  std::int64_t returned = 0;
  std::int64_t openStake = 0;
  std::int64_t payoutSum = 0;        // the hits' payouts per 100 yen
  std::vector<std::size_t> entries;  // positions in the entries the totals were made from

  std::int64_t Profit() const { return returned - stake; }
  std::optional<double> ReturnRate() const;     // nothing without stake
  std::optional<double> HitRate() const;        // nothing without a settled, not refunded entry
  std::optional<double> AveragePayout() const;  // nothing without a hit
};

// The group key of an entry.
std::string GroupKey(const LedgerEntry& e, LedgerGrouping g);
// One total per group, in key order (pools in their usual order).
std::vector<LedgerTotal> TotalsBy(const std::vector<LedgerEntry>& entries, LedgerGrouping g);
// All entries as one total, key "合計".
LedgerTotal OverallTotal(const std::vector<LedgerEntry>& entries);

// The balance after each race date with settled entries: the sum of their profits so far.
struct BalancePoint {
  std::string date;  // yyyymmdd
  std::int64_t balance = 0;
};
std::vector<BalancePoint> BalanceSeries(const std::vector<LedgerEntry>& entries);

// The entries as CSV (UTF-8, a header line, CR LF line ends): id, placed, date, venue, race, pool,
// combination, amount, odds, fair, value, destination, target, status, return, payout, settled.
std::string LedgerCsv(const std::vector<LedgerEntry>& entries);

// "81.5%" with one decimal; "-" when there is no rate.
std::string PercentText(const std::optional<double>& rate);

}  // namespace tw
