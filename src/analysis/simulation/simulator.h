#pragma once
// The rule simulator: a betting rule run over a season of saved-odds archives, with the last odds
// of each archive and the payouts of its results files.
//
// The season is read the way the season backtest reads it (RunBatchFromArchiveFile over every
// archive of the folder, each race loaded and predicted by the rule's model); each race with
// results gives the combinations the rule's conditions let through, with what 100 yen on each
// returned. The stakes are set afterwards, race by race in the order the races were run (date,
// race number, venue), because a Kelly stake depends on the bankroll that the earlier races left.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "analysis/simulation/rule.h"
#include "analysis/simulation/settlement.h"
#include "analysis/verification/archive_batch.h"

namespace tw {

class Progress;
class PredictionModel;
struct RaceState;

// A combination the rule's conditions let through in one race.
struct SimCandidate {
  BetPool pool = BetPool::Win;
  std::array<int, 3> numbers{};  // as in Payout
  double odds = 0;               // the pool's odds (place and wide: the low end)
  double p = 0;                  // the model's probability that it pays
  double value = 0;              // odds × p
  int popularity = 0;            // rank of its odds in the pool, 1 the lowest
  std::int64_t per100 = 0;       // what 100 yen on it returned
};

// A race of the season that had results and passed the race conditions (runners, venue).
struct SimRace {
  std::string date;   // yyyymmdd
  std::string venue;  // 東京 ...
  int race = 0;       // 1..12
  int runners = 0;
  std::vector<SimCandidate> candidates;
};

// The combinations of a loaded race that the rule lets through (not yet staked), or nothing when
// the race has no results or fails a race condition. model: the race's prediction (nullptr: none,
// then a rule with marks takes no combination).
std::optional<SimRace> SimulateRace(const SimulationRule& rule, const RaceState& race, const PredictionModel* model);

// One staked bet.
struct SimBet {
  std::string date, venue;
  int race = 0;
  BetPool pool = BetPool::Win;
  std::string combination;  // as the value tables label it ("3", " 3-11", "11> 3", " 1- 5-12")
  double odds = 0, p = 0, value = 0;
  int popularity = 0;
  std::int64_t amount = 0;   // yen
  std::int64_t payout = 0;   // yen returned (0: lost)
  std::int64_t balance = 0;  // the balance after it: bankroll + every return − every stake so far
};

// Totals of a group of bets.
struct SimTotals {
  std::int64_t races = 0;  // races with at least one bet (the whole report: races run)
  std::int64_t bets = 0, hits = 0;
  std::int64_t stake = 0, payout = 0;                                                 // yen
  double HitRate() const { return bets ? double(hits) / double(bets) : 0.0; }         // hits / bets
  double ReturnRate() const { return stake ? double(payout) / double(stake) : 0.0; }  // payout / stake
  // The mean payout per 100 yen of the bets that hit.
  double AveragePayout() const { return averageBase ? sumPer100 / double(averageBase) : 0.0; }
  double sumPer100 = 0;
  std::int64_t averageBase = 0;
};

// A point of the balance chart: the balance after a race with bets.
struct SimPoint {
  std::string date, venue;
  int race = 0;
  std::int64_t balance = 0;
};

struct SimReport {
  SimulationRule rule;
  std::int64_t racesRun = 0;  // races with results that passed the race conditions
  SimTotals total;
  std::int64_t maxDrawdown = 0;              // the deepest fall of the balance from an earlier high, yen
  std::int64_t longestLosingRun = 0;         // the most bets in a row that returned nothing
  std::map<std::string, SimTotals> byMonth;  // "yyyy-mm"
  std::map<BetPool, SimTotals> byPool;
  std::vector<SimPoint> balance;
  std::vector<SimBet> bets;
  // Archives that could not be unpacked: "file: why".
  std::vector<std::string> errors;
  bool stopped = false;
};

// Stakes the races (any order: they are put in run order first) and sums them up.
SimReport StakeRaces(const SimulationRule& rule, std::vector<SimRace> races);

// The whole simulation over every ".lzh" archive of folder, read with runner and extract as the
// season backtest reads them. An archive that cannot be unpacked is listed in errors and adds
// nothing. progress and stop as for RunSeason. A folder that cannot be read throws
// std::runtime_error.
SimReport RunSimulation(const SimulationRule& rule, BatchRunner& runner, const std::string& folder,
                        const ArchiveExtractor& extract, Progress* progress, const std::function<bool()>& stop = {});

}  // namespace tw
