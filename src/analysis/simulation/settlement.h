#pragma once
// Settling a bet from a race's results file: the payouts it lists, and what a bet returns.
//
// A results file lists, per pool, every winning combination with its payout per 100 yen. A pool
// lists more than one when horses dead-heat (two winners of the win pool; both orders of the
// exacta when the first two dead-heat; four wide pairs ...): each listed combination pays its own
// payout. A bet returns the payouts of the listed combinations it names, times amount / 100; in
// the exacta the order counts (first horse first), elsewhere the numbers are compared as a set.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/value/pools.h"

namespace tw {

class SeiReader;

// One winning combination of a pool.
struct Payout {
  BetPool pool = BetPool::Win;
  // Horse numbers (bracket numbers in the bracket quinella), in the file's order (the exacta:
  // first place first); unused places 0.
  std::array<int, 3> numbers{};
  std::int64_t per100 = 0;  // yen paid per 100 yen staked
  bool operator==(const Payout&) const = default;
};

// Every payout of a loaded results file, pool by pool in file order. An entry without a
// combination, or whose combination or payout is not a number, is left out.
std::vector<Payout> PayoutsOf(const SeiReader& results);

// What amount yen on the combination returns (0 when it did not win). numbers: as in Payout;
// outside the exacta their order does not matter.
std::int64_t ReturnOf(const std::vector<Payout>& payouts, BetPool pool, const std::array<int, 3>& numbers,
                      std::int64_t amount);

// The numbers of a combination text of a results file or a bet label ("3", " 3-11", "11> 3",
// " 1- 5-12"): the runs of digits in order, at most three; nullopt when there is none or a
// number is out of 1..18.
std::optional<std::array<int, 3>> CombinationOf(const std::string& text);

}  // namespace tw
