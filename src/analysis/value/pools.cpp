/*
 * Maps each bet pool to its English name, Japanese caption, payout rate and count of numbers, and
 * converts between bet pools and value pools. BetPoolNamed and ValuePoolOf invert the forward maps
 * by searching every pool, so each mapping lives in one switch. ValuePoolOf gives nullopt for Win
 * and Place, which no value pool maps to.
 */
#include "analysis/value/pools.h"

namespace tw {

std::string_view BetPoolName(BetPool pool) {
  switch (pool) {
    case BetPool::Win:
      return "win";
    case BetPool::Place:
      return "place";
    case BetPool::BracketQuinella:
      return "bracketQuinella";
    case BetPool::Quinella:
      return "quinella";
    case BetPool::Wide:
      return "wide";
    case BetPool::Exacta:
      return "exacta";
    case BetPool::Trio:
      return "trio";
  }
  // This is reached only for a value outside the enumerators.
  return {};
}

std::optional<BetPool> BetPoolNamed(std::string_view name) {
  for (BetPool pool : kBetPools)
    if (BetPoolName(pool) == name) return pool;
  return std::nullopt;
}

std::string_view BetPoolCaption(BetPool pool) {
  switch (pool) {
    case BetPool::Win:
      return "単勝";
    case BetPool::Place:
      return "複勝";
    case BetPool::BracketQuinella:
      return "枠連";
    case BetPool::Quinella:
      return "馬連";
    case BetPool::Wide:
      return "ワイド";
    case BetPool::Exacta:
      return "馬単";
    case BetPool::Trio:
      return "３連複";
  }
  return {};
}

double PayoutRate(BetPool pool) {
  switch (pool) {
    case BetPool::Win:
    case BetPool::Place:
      return 0.80;
    case BetPool::BracketQuinella:
    case BetPool::Quinella:
    case BetPool::Wide:
      return 0.775;
    case BetPool::Exacta:
    case BetPool::Trio:
      return 0.75;
  }
  // Zero for a value outside the enumerators.
  return 0;
}

BetPool BetPoolOf(ValuePool pool) {
  switch (pool) {
    case ValuePool::WakRen:
      return BetPool::BracketQuinella;
    case ValuePool::UmaRen:
      return BetPool::Quinella;
    case ValuePool::Wide:
      return BetPool::Wide;
    case ValuePool::UmaTan:
      return BetPool::Exacta;
    case ValuePool::UmaFuk3:
      return BetPool::Trio;
  }
  // This is a fallback for a value outside the enumerators.
  return BetPool::Quinella;
}

std::optional<ValuePool> ValuePoolOf(BetPool pool) {
  for (ValuePool v : kValuePools)
    if (BetPoolOf(v) == pool) return v;
  return std::nullopt;
}

int NumbersIn(BetPool pool) {
  if (pool == BetPool::Win || pool == BetPool::Place) return 1;
  // Bracket quinella names two brackets, which count as numbers here.
  return pool == BetPool::Trio ? 3 : 2;
}

bool OrderMatters(BetPool pool) { return pool == BetPool::Exacta; }

}  // namespace tw
