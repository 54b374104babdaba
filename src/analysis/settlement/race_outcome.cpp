/*
 * Turns loaded results and win-odds readers into a RaceOutcome. The race id is built from a file
 * header, payout entries are collected per pool from the results reader, and scratches and empty
 * brackets come from the win odds. The RaceState overload only chooses the readers that are
 * flagged as loaded.
 */
#include "analysis/settlement/race_outcome.h"

#include <algorithm>
#include <cstdio>

#include "base/text/numbers.h"
#include "patdata/readers/race.h"

namespace tw {
namespace {

// outcome.payouts[p] is filled from entry p of this array, while settling reads payouts by BetPool
// index, so this order must follow BetPool's.
constexpr std::array<SeiPool, 7> kSeiPools = {SeiPool::Win,  SeiPool::Place,  SeiPool::Bracket, SeiPool::Quinella,
                                              SeiPool::Wide, SeiPool::Exacta, SeiPool::Trio};

template <class Header>
RaceId IdOf(const Header& h) {
  RaceId id;
  char buf[16];
  // Month and day are each cut to two digits: year "2024", month 5 and day 26 give the date
  // "20240526".
  std::snprintf(buf, sizeof buf, "%02lld%02lld", IntegerValue(h.Month()) % 100, IntegerValue(h.Day()) % 100);
  id.date = std::string(Trim(h.Year())) + buf;
  id.venue = std::string(Trim(h.Baba()));
  const long long race = IntegerValue(h.Race());
  // Race numbers outside 1..99 become 0.
  id.race = race >= 1 && race <= 99 ? static_cast<int>(race) : 0;
  return id;
}

}  // namespace

RaceId RaceIdOf(const RaceHeader& header) { return IdOf(header); }
RaceId RaceIdOf(const pWak& wak) { return IdOf(wak); }

RaceOutcome OutcomeOf(const SeiReader* sei, const pWak* wak, int runnerCount) {
  RaceOutcome outcome;
  if (wak) outcome.race = RaceIdOf(*wak);
  if (sei) {
    // When both readers are given, the results header replaces the race id taken from the win
    // odds.
    outcome.race = RaceIdOf(*sei);
    for (std::size_t p = 0; p < kSeiPools.size(); ++p) {
      const SeiPool pool = kSeiPools[p];
      for (int i = 1; i <= sei->PayoutCount(pool); ++i) {
        const std::string combination(Trim(sei->PayoutCombination(pool, i)));
        const std::string field(Trim(sei->PayoutField(pool, i)));
        // Slots that are blank in both combination and payout add no entry.
        if (combination.empty() && field.empty()) continue;
        outcome.payouts[p].push_back(PayoutEntry{CombinationNumbers(combination), field});
      }
    }
    // Only the win pool decides whether results count as present.
    outcome.hasResults = !outcome.payouts[static_cast<std::size_t>(BetPool::Win)].empty();
  }
  if (wak) {
    const int n = std::clamp(runnerCount, 0, pWak::kRunners);
    const std::vector<int> bracket = BracketsOf(n);
    // Both arrays are indexed by bracket 1..8; index 0 is unused.
    std::array<int, 9> running{}, horses{};
    for (int h = 1; h <= n; ++h) {
      const bool out = Trim(wak->Tan(h)) == "ﾄﾘｹｼ";
      if (out) outcome.scratched.insert(h);
      ++horses[static_cast<std::size_t>(bracket[h])];
      if (!out) ++running[static_cast<std::size_t>(bracket[h])];
    }
    for (int b = 1; b <= 8; ++b)
      if (horses[b] > 0 && running[b] == 0) outcome.emptyBrackets.insert(b);
  }
  return outcome;
}

RaceOutcome OutcomeOf(const RaceState& race) {
  return OutcomeOf(race.SeiLoaded && race.CurSei ? race.CurSei.get() : nullptr,
                   race.WakLoaded && race.CurWak ? race.CurWak.get() : nullptr, race.RunnerCount);
}

}  // namespace tw
