/*
 * Settles one bet. Settle checks the outcome's race, refunds bets on scratched horses or empty
 * brackets, validates every payout field of the bet's pool and then looks for an entry that names
 * the bet. The helpers parse payout fields and combination texts and assign brackets.
 * CombinationNumbers produces the PayoutEntry numbers that Names compares with the bet.
 */
#include "analysis/settlement/settle.h"

#include <algorithm>

namespace tw {
namespace {

// Indexed by BetPool value.
constexpr std::array<std::string_view, 7> kNames = {"単勝", "複勝", "枠連", "馬連", "ﾜｲﾄﾞ", "馬単", "３連複"};

std::size_t Index(BetPool pool) { return static_cast<std::size_t>(pool); }

// Whether an entry names the bet's combination.
bool Names(const PayoutEntry& entry, const SettleBet& bet) {
  const int n = NumbersIn(bet.pool);
  // An entry with a different count of numbers never matches, including the empty vector from an
  // unparsable combination.
  if (static_cast<int>(entry.numbers.size()) != n) return false;
  std::vector<int> wanted(bet.numbers.begin(), bet.numbers.begin() + n);
  std::vector<int> have = entry.numbers;
  // Only exacta keeps order; the other pools compare sorted numbers, so 5-3 matches 3-5.
  if (bet.pool != BetPool::Exacta) {
    std::sort(wanted.begin(), wanted.end());
    std::sort(have.begin(), have.end());
  }
  return wanted == have;
}

Settlement Refused(std::string message) {
  Settlement s;
  s.status = SettleStatus::Refused;
  s.message = std::move(message);
  return s;
}

}  // namespace

std::string_view BetListPoolName(BetPool pool) { return kNames[Index(pool)]; }

std::string RaceId::Text() const { return date + " " + venue + " " + std::to_string(race) + "R"; }

std::string_view SettleStatusKey(SettleStatus status) {
  switch (status) {
    case SettleStatus::Open:
      return "open";
    case SettleStatus::Hit:
      return "hit";
    case SettleStatus::Miss:
      return "miss";
    case SettleStatus::Refund:
      return "refund";
    case SettleStatus::Refused:
      return "refused";
  }
  // Reached only for a value outside the enumerators.
  return "open";
}

std::optional<std::int64_t> PayoutYen(std::string_view field) {
  while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
  while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
  // A leading or trailing comma rejects the field: ",100" and "100," fail, while "1,234" gives
  // 1234.
  if (field.empty() || field.front() == ',' || field.back() == ',') return std::nullopt;
  std::int64_t value = 0;
  for (char c : field) {
    if (c == ',') continue;
    if (c < '0' || c > '9') return std::nullopt;
    // The bound is checked before multiplying, so the value stays well within int64.
    if (value > 100'000'000'000LL) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::vector<int> CombinationNumbers(std::string_view text) {
  std::vector<int> out;
  int value = 0;
  bool inNumber = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      value = inNumber ? value * 10 + (c - '0') : c - '0';
      inNumber = true;
      // A run of more than two digits empties the whole result, and an empty result matches no
      // bet.
      if (value > 99) return {};
    } else if (inNumber) {
      out.push_back(value);
      inNumber = false;
    }
  }
  if (inNumber) out.push_back(value);
  return out;
}

std::vector<int> BracketsOf(int runners) {
  std::vector<int> bracket(static_cast<std::size_t>(std::max(runners, 0)) + 1, 0);
  if (runners <= 8) {
    for (int h = 1; h <= runners; ++h) bracket[h] = h;
    return bracket;
  }
  const int base = runners / 8, extra = runners % 8;
  int horse = 1;
  for (int b = 1; b <= 8; ++b) {
    // The last `extra` brackets take one more horse each. With 10 runners, base is 1 and extra is
    // 2: brackets 1..6 hold horses 1..6, bracket 7 holds horses 7-8 and bracket 8 holds horses
    // 9-10.
    const int size = base + (b > 8 - extra ? 1 : 0);
    for (int k = 0; k < size && horse <= runners; ++k) bracket[horse++] = b;
  }
  return bracket;
}

Settlement Settle(const SettleBet& bet, const RaceOutcome* outcome) {
  Settlement s;
  if (!outcome) return s;
  if (!(outcome->race == bet.race))
    return Refused("結果ファイルは別のレース（" + outcome->race.Text() + "）のものです。" + bet.race.Text() +
                   " の買目は精算していません。");
  // The race matches but has no win payout, so the bet stays open.
  if (!outcome->hasResults) return s;

  const int n = NumbersIn(bet.pool);
  for (int k = 0; k < n; ++k) {
    const int number = bet.numbers[static_cast<std::size_t>(k)];
    // Bracket quinella bets are checked against brackets, all others against horses.
    const bool out = bet.pool == BetPool::BracketQuinella ? outcome->emptyBrackets.count(number) > 0
                                                          : outcome->scratched.count(number) > 0;
    if (out) {
      s.status = SettleStatus::Refund;
      s.returnYen = bet.amount;
      return s;
    }
  }

  const std::vector<PayoutEntry>& entries = outcome->payouts[Index(bet.pool)];
  if (entries.empty()) return s;
  // Every entry is validated before any is matched, so one non-numeric field refuses even a bet
  // that another entry would pay.
  for (const PayoutEntry& entry : entries) {
    if (!PayoutYen(entry.field))
      return Refused(bet.race.Text() + " の" + std::string(BetListPoolName(bet.pool)) + "の払戻「" + entry.field +
                     "」が数字ではありません。精算していません。");
  }
  for (const PayoutEntry& entry : entries) {
    if (!Names(entry, bet)) continue;
    s.status = SettleStatus::Hit;
    s.payoutPer100 = *PayoutYen(entry.field);
    // A payout of 350 per 100 yen on 300 yen returns 350 × 300 / 100 = 1050 yen.
    s.returnYen = s.payoutPer100 * bet.amount / 100;
    return s;
  }
  s.status = SettleStatus::Miss;
  return s;
}

}  // namespace tw
