/*
 * Works out ledger totals, the running balance and the CSV export from a vector of entries already
 * read, without touching the ledger file. Add is the one place that sorts an entry into open or
 * settled counts, and TotalsBy and OverallTotal both go through it. Grouping by pool uses a fixed
 * array walked in kBetPools order, and every other grouping uses a string-keyed map, so groups
 * come out in key order. The rate methods of LedgerTotal give no value when their divisor is zero.
 */
#include "bets/ledger/ledger_totals.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace tw {
namespace {

// A refused entry counts as open like an unsettled one: it adds to openStake but to neither stake
// nor return.
void Add(LedgerTotal& t, const LedgerEntry& e, std::size_t index) {
  ++t.bets;
  t.entries.push_back(index);
  switch (e.status) {
    case SettleStatus::Open:
    case SettleStatus::Refused:
      ++t.openBets;
      t.openStake += e.amount;
      return;
    case SettleStatus::Hit:
      ++t.hits;
      t.payoutSum += e.payoutPer100;
      break;
    // A refund still adds its amount to stake and its returnYen to returned below, so it affects
    // the return rate but not the hit rate.
    case SettleStatus::Refund:
      ++t.refunds;
      break;
    case SettleStatus::Miss:
      break;
  }
  ++t.settled;
  t.stake += e.amount;
  t.returned += e.returnYen;
}

// No value gives an empty CSV field rather than "0".
std::string Number(const std::optional<double>& v, int decimals) {
  if (!v) return "";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, *v);
  return buf;
}

// A CSV field: quoted when it holds a comma, quote or line break.
std::string Field(const std::string& text) {
  // Doubling each quote inside the quoted field follows CSV: a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string_view LedgerGroupingKey(LedgerGrouping g) {
  switch (g) {
    case LedgerGrouping::Day:
      return "day";
    case LedgerGrouping::Month:
      return "month";
    case LedgerGrouping::Year:
      return "year";
    case LedgerGrouping::Pool:
      return "pool";
    case LedgerGrouping::Venue:
      return "venue";
  }
  // Reached only for a value outside the enumerators; it falls back to "day".
  return "day";
}

std::optional<LedgerGrouping> LedgerGroupingFromKey(std::string_view key) {
  // The match is exact and case-sensitive: "Day" gives nothing.
  for (LedgerGrouping g :
       {LedgerGrouping::Day, LedgerGrouping::Month, LedgerGrouping::Year, LedgerGrouping::Pool, LedgerGrouping::Venue})
    if (LedgerGroupingKey(g) == key) return g;
  return std::nullopt;
}

std::optional<double> LedgerTotal::ReturnRate() const {
  if (stake <= 0) return std::nullopt;
  // Example: returned 8150 against stake 10000 gives 0.815.
  return static_cast<double>(returned) / static_cast<double>(stake);
}

std::optional<double> LedgerTotal::HitRate() const {
  // Example: 10 settled with 2 refunds and 3 hits gives 3 / 8 = 0.375.
  const int decided = settled - refunds;
  if (decided <= 0) return std::nullopt;
  return static_cast<double>(hits) / decided;
}

std::optional<double> LedgerTotal::AveragePayout() const {
  if (hits <= 0) return std::nullopt;
  return static_cast<double>(payoutSum) / hits;
}

std::string GroupKey(const LedgerEntry& e, LedgerGrouping g) {
  const std::string& d = e.race.date;
  switch (g) {
    case LedgerGrouping::Day:
      // An 8-character date turns into "2024-05-26", whose string order is also date order; any
      // other length is kept as it is.
      return d.size() == 8 ? d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2) : d;
    case LedgerGrouping::Month:
      return d.size() >= 6 ? d.substr(0, 4) + "-" + d.substr(4, 2) : d;
    case LedgerGrouping::Year:
      return d.substr(0, 4);
    case LedgerGrouping::Pool:
      return std::string(BetListPoolName(e.pool));
    case LedgerGrouping::Venue:
      return e.race.venue;
  }
  return d;
}

std::vector<LedgerTotal> TotalsBy(const std::vector<LedgerEntry>& entries, LedgerGrouping g) {
  std::vector<LedgerTotal> out;
  if (g == LedgerGrouping::Pool) {
    // Each entry's pool value is used directly as the array index.
    std::array<LedgerTotal, 7> pools;
    for (std::size_t i = 0; i < entries.size(); ++i)
      Add(pools[static_cast<std::size_t>(entries[i].pool)], entries[i], i);
    for (BetPool pool : kBetPools) {
      LedgerTotal& t = pools[static_cast<std::size_t>(pool)];
      // Pools with no entries give no total, so the output has only the pools that were bet.
      if (t.bets == 0) continue;
      t.key = std::string(BetListPoolName(pool));
      out.push_back(std::move(t));
    }
    return out;
  }
  std::map<std::string, LedgerTotal> groups;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string key = GroupKey(entries[i], g);
    // operator[] creates the group on its first entry; the key is copied into the total so that it
    // survives the move below.
    LedgerTotal& t = groups[key];
    t.key = key;
    Add(t, entries[i], i);
  }
  for (auto& [key, t] : groups) out.push_back(std::move(t));
  return out;
}

LedgerTotal OverallTotal(const std::vector<LedgerEntry>& entries) {
  LedgerTotal t;
  t.key = "合計";
  for (std::size_t i = 0; i < entries.size(); ++i) Add(t, entries[i], i);
  return t;
}

std::vector<BalancePoint> BalanceSeries(const std::vector<LedgerEntry>& entries) {
  std::map<std::string, std::int64_t> byDate;
  for (const LedgerEntry& e : entries) {
    // Only settled entries move the balance, the same split Add uses for stake.
    if (e.status == SettleStatus::Open || e.status == SettleStatus::Refused) continue;
    byDate[e.race.date] += e.returnYen - e.amount;
  }
  std::vector<BalancePoint> out;
  std::int64_t balance = 0;
  // The map walks dates in string order, which is date order for yyyymmdd; example: -1000 on
  // 20240525 and +3000 on 20240526 give balances -1000 and 2000.
  for (const auto& [date, profit] : byDate) {
    balance += profit;
    out.push_back({date, balance});
  }
  return out;
}

std::string LedgerCsv(const std::vector<LedgerEntry>& entries) {
  std::string out =
      "id,placed,date,venue,race,pool,combination,amount,odds,fair,value,destination,target,status,return,payout,"
      "settled\r\n";
  for (const LedgerEntry& e : entries) {
    // The fields follow the header's order; odds, fair and value are printed with 1, 2 and 3
    // decimals.
    const std::string fields[] = {std::to_string(e.id),
                                  e.placedAt,
                                  e.race.date,
                                  e.race.venue,
                                  std::to_string(e.race.race),
                                  std::string(BetListPoolName(e.pool)),
                                  e.Combination(),
                                  std::to_string(e.amount),
                                  Number(e.odds, 1),
                                  Number(e.fair, 2),
                                  Number(e.value, 3),
                                  std::string(LedgerDestinationKey(e.destination)),
                                  e.target,
                                  std::string(SettleStatusKey(e.status)),
                                  std::to_string(e.returnYen),
                                  std::to_string(e.payoutPer100),
                                  e.settledAt};
    bool first = true;
    for (const std::string& f : fields) {
      if (!first) out += ',';
      first = false;
      out += Field(f);
    }
    out += "\r\n";
  }
  return out;
}

std::string PercentText(const std::optional<double>& rate) {
  if (!rate) return "-";
  char buf[32];
  // Example: 0.815 gives "81.5%".
  std::snprintf(buf, sizeof buf, "%.1f%%", *rate * 100.0);
  return buf;
}

}  // namespace tw
