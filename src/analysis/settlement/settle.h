#pragma once
// Settling one bet against a race's results: the one rule every part of the program uses, the
// ledger of real bets and the simulator of betting rules alike. Pure: no files, no clock.
//
// A bet is settled only by the results of its own race:
//   - no results yet (RaceOutcome::hasResults false, or the pool carries no payout block): open;
//   - results of another race, or a payout field of the bet's pool that is not a number: refused,
//     nothing is settled and the message says why;
//   - a bet naming a scratched horse (or, in the bracket pool, a bracket all of whose horses were
//     scratched) is refunded: its return is its amount;
//   - otherwise it is a hit when a payout entry of its pool names its combination, else a miss.
//     Win, place, bracket quinella, quinella, wide and trio take the numbers in any order; exacta
//     only in order (first horse first). A dead heat gives a pool two (or more) payout entries; the
//     bet is paid by the entry that names it. return = payout per 100 yen × amount / 100.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/value/pools.h"

namespace tw {

// The pools (BetPool, NumbersIn, BetPoolName ...) are those of analysis/value/pools.h.
// The pool's name as the bet list writes it: 単勝 複勝 枠連 馬連 ﾜｲﾄﾞ 馬単 ３連複.
std::string_view BetListPoolName(BetPool pool);

// A race as bets and results name it.
struct RaceId {
  std::string date;   // yyyymmdd
  std::string venue;  // "東京"
  int race = 0;       // 1..12
  bool operator==(const RaceId&) const = default;
  // "20240526 東京 11R"
  std::string Text() const;
};

// One payout entry of a results file: the numbers as written (horses, or brackets for the
// bracket pool) and the payout field unchanged.
struct PayoutEntry {
  std::vector<int> numbers;
  std::string field;
};

// What the files say of a race after it was run.
struct RaceOutcome {
  RaceId race;
  bool hasResults = false;  // a results file with at least one win payout
  // Per pool (indexed by BetPool): the payout entries; an empty vector for a pool the results
  // file does not carry.
  std::array<std::vector<PayoutEntry>, 7> payouts;
  std::set<int> scratched;      // horse numbers
  std::set<int> emptyBrackets;  // brackets all of whose horses were scratched
};

struct SettleBet {
  RaceId race;
  BetPool pool = BetPool::Win;
  std::array<int, 3> numbers{};  // NumbersIn(pool) of them; exacta: first place first
  std::int64_t amount = 0;       // yen
};

enum class SettleStatus { Open, Hit, Miss, Refund, Refused };
// "open", "hit", "miss", "refund", "refused".
std::string_view SettleStatusKey(SettleStatus status);

struct Settlement {
  SettleStatus status = SettleStatus::Open;
  std::int64_t returnYen = 0;     // Hit: payout × amount / 100; Refund: the amount; else 0
  std::int64_t payoutPer100 = 0;  // Hit: the payout per 100 yen
  std::string message;            // Refused: why, in Japanese
};

// The payout of a field: digits with optional thousands separators and blanks around them;
// nothing for any other text (an empty field included).
std::optional<std::int64_t> PayoutYen(std::string_view field);

// The numbers of a combination as a results file or a bet line writes them ("03-11", " 1- 5-12",
// "1-8", "11"): the runs of ASCII digits, in order.
std::vector<int> CombinationNumbers(std::string_view text);

// Settles a bet against the outcome of a race; outcome null means no results are known.
Settlement Settle(const SettleBet& bet, const RaceOutcome* outcome);

// The bracket of each horse 1..runners in JRA's fixed assignment (index 0 unused): up to eight
// runners one horse per bracket; beyond that the later brackets take the extra horses.
std::vector<int> BracketsOf(int runners);

}  // namespace tw
