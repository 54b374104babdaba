#pragma once
// The seven pools of a race as bets and payouts name them, and the share of each pool that JRA pays
// back (its published payout rate; the rest is the takeout). Fair odds are measured against a pool
// that pays everything back; the rate says how far below fair a pool's odds sit on average.
#include <array>
#include <optional>
#include <string_view>

#include "analysis/value/fair_odds.h"

namespace tw {

enum class BetPool {
  Win,              // 単勝
  Place,            // 複勝
  BracketQuinella,  // 枠連
  Quinella,         // 馬連
  Wide,             // ワイド
  Exacta,           // 馬単
  Trio,             // ３連複
};
inline constexpr std::array<BetPool, 7> kBetPools = {BetPool::Win,      BetPool::Place, BetPool::BracketQuinella,
                                                     BetPool::Quinella, BetPool::Wide,  BetPool::Exacta,
                                                     BetPool::Trio};

// "win", "place", "bracketQuinella", "quinella", "wide", "exacta", "trio".
std::string_view BetPoolName(BetPool pool);
std::optional<BetPool> BetPoolNamed(std::string_view name);
// 単勝, 複勝, 枠連, 馬連, ワイド, 馬単, ３連複.
std::string_view BetPoolCaption(BetPool pool);

// The share of the pool paid back: win and place 0.80; bracket quinella, quinella and wide 0.775;
// exacta and trio 0.75.
double PayoutRate(BetPool pool);

// The bet pool of a value pool, and back (nullopt for win and place).
BetPool BetPoolOf(ValuePool pool);
std::optional<ValuePool> ValuePoolOf(BetPool pool);

// Horses (or brackets) a combination of the pool names: 1 for win and place, 3 for trio, 2 else.
int NumbersIn(BetPool pool);
// Whether the order of the numbers matters (exacta only).
bool OrderMatters(BetPool pool);

}  // namespace tw
