#pragma once
// Kelly stakes. A bet that returns odds yen per yen staked (the stake included) and wins with
// probability p grows a bankroll fastest, in the long run, when it stakes the share
//   f* = (p · odds − 1) / (odds − 1)
// of the bankroll (Kelly 1956). Fractional Kelly stakes a part of that (a quarter, a half), which
// gives up a little growth for much smaller swings, and forgives a p that is a little too high.
#include <cstdint>

namespace tw {

// f*; 0 when the bet has no edge (p · odds ≤ 1), when odds ≤ 1 or p is not in (0, 1].
double KellyFraction(double p, double odds);

// fraction × f* × bankroll in yen, rounded down to a multiple of 100 yen (the smallest unit a bet
// can have); 0 without an edge, with a bankroll or fraction that is not positive.
std::int64_t KellyStake(double p, double odds, std::int64_t bankroll, double fraction);

}  // namespace tw
