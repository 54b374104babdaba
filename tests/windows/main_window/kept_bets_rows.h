#pragma once
// The bets the keeping helper adds, one at a time, and the keeping tests expect back.
#include <string>

#include "bets/bet_row.h"
#include "bets/bet_types.h"

namespace tw {

inline const BetRace kKeptRace{"東京", "11", "東京 05年 12月 04日 5回 2日"};

// Bet i (from 0): 単勝 on horse i % 18 + 1.
inline std::string KeptHorse(int i) { return std::to_string(i % 18 + 1); }

}  // namespace tw
