#include "analysis/simulation/simulator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "analysis/prediction/prediction_model.h"
#include "analysis/value/fair_odds.h"
#include "analysis/value/kelly.h"
#include "analysis/verification/season.h"
#include "base/text/numbers.h"
#include "patdata/combination/combination.h"
#include "patdata/readers/race.h"
#include "platform/progress.h"

namespace tw {
namespace {

struct Offer {
  std::array<int, 3> numbers{};
  std::string label;
  std::optional<double> odds;
  double p = 0;
};

std::vector<Offer> OffersOf(BetPool pool, const RaceValue& value, const RaceState& race) {
  std::vector<Offer> offers;
  if (pool == BetPool::Win || pool == BetPool::Place) {
    for (const WinValue& w : value.Win()) {
      Offer o;
      o.numbers = {w.horse, 0, 0};
      o.label = Horse2(w.horse);
      if (pool == BetPool::Win) {
        o.odds = w.odds;
        o.p = w.p;
      } else {
        o.odds = PoolOdds(race.CurWak->FukL(w.horse));
        o.p = w.place;
      }
      offers.push_back(std::move(o));
    }
    return offers;
  }
  for (const ValueEntry& e : value.Pool(*ValuePoolOf(pool)))
    offers.push_back({{e.first, e.second, e.third}, e.combination, e.odds, e.p});
  return offers;
}

// Whether every number of the combination carries one of the rule's marks (a bracket: through
// one of its horses).
bool Marked(BetPool pool, const std::array<int, 3>& numbers, const std::vector<bool>& marked, int runners) {
  for (int k = 0; k < NumbersIn(pool); ++k) {
    const int x = numbers[static_cast<std::size_t>(k)];
    bool any = false;
    if (pool == BetPool::BracketQuinella) {
      for (int h = 1; h <= runners && h < static_cast<int>(marked.size()); ++h)
        if (marked[h] && BracketOf(h, runners) == x) any = true;
    } else {
      any = x >= 1 && x < static_cast<int>(marked.size()) && marked[x];
    }
    if (!any) return false;
  }
  return true;
}

std::int64_t Hundreds(std::int64_t yen) { return yen / 100 * 100; }

std::int64_t StakeOf(const SimulationRule& rule, const SimCandidate& c, std::int64_t balance) {
  switch (rule.stake) {
    case StakeKind::Flat:
      return rule.amount;
    case StakeKind::EqualReturn: {
      // The fewest hundreds of yen whose return reaches the aim; odds have one decimal.
      const std::int64_t odds10 = static_cast<std::int64_t>(std::llround(c.odds * 10));
      if (odds10 <= 0) return 0;
      const std::int64_t per100 = odds10 * 10;  // return of 100 yen, in yen
      return std::max<std::int64_t>(1, (rule.amount + per100 - 1) / per100) * 100;
    }
    case StakeKind::Kelly:
      return KellyStake(c.p, c.odds, balance, rule.kellyFraction);
  }
  return 0;
}

void Count(SimTotals& t, const SimBet& bet, const SimCandidate& c) {
  ++t.bets;
  t.stake += bet.amount;
  t.payout += bet.payout;
  if (bet.payout > 0) {
    ++t.hits;
    t.sumPer100 += static_cast<double>(c.per100);
    ++t.averageBase;
  }
}

}  // namespace

std::optional<SimRace> SimulateRace(const SimulationRule& rule, const RaceState& race, const PredictionModel* model) {
  if (!race.WakLoaded || !race.SeiLoaded || !race.CurWak || !race.CurSei) return std::nullopt;
  SimRace out;
  out.runners = race.RunnerCount;
  out.venue = std::string(Trim(race.CurWak->Baba()));
  out.date = race.CurWak->DateFile();
  out.race = static_cast<int>(IntegerValue(race.CurWak->Race()));
  if (!rule.runners.Contains(out.runners)) return std::nullopt;
  if (!rule.venues.empty() && std::find(rule.venues.begin(), rule.venues.end(), out.venue) == rule.venues.end())
    return std::nullopt;

  std::vector<bool> marked(19, false);
  if (!rule.marks.empty() && model)
    for (int i = 1; i <= model->PickCount() && i <= PredictionModel::kListSize; ++i)
      if (std::find(rule.marks.begin(), rule.marks.end(), i) != rule.marks.end()) {
        const int h = model->Uma(i);
        if (h >= 1 && h <= 18) marked[static_cast<std::size_t>(h)] = true;
      }

  const std::vector<Payout> payouts = PayoutsOf(*race.CurSei);
  const RaceValue value = RaceValue::FromRace(race, rule.fair);
  for (BetPool pool : rule.pools) {
    const std::vector<Offer> offers = OffersOf(pool, value, race);
    for (const Offer& o : offers) {
      if (!o.odds || o.p <= 0) continue;
      int rank = 1;
      for (const Offer& other : offers)
        if (other.odds && *other.odds < *o.odds) ++rank;
      const double v = *o.odds * o.p;
      if (rule.minValue && v < *rule.minValue) continue;
      if (!rule.odds.Contains(*o.odds) || !rule.popularity.Contains(rank)) continue;
      if (!rule.marks.empty() && (!model || !Marked(pool, o.numbers, marked, out.runners))) continue;
      SimCandidate c;
      c.pool = pool;
      c.numbers = o.numbers;
      c.combination = o.label;
      c.odds = *o.odds;
      c.p = o.p;
      c.value = v;
      c.popularity = rank;
      c.per100 = SettleBet(payouts, pool, o.numbers, 100);
      out.candidates.push_back(std::move(c));
    }
  }
  return out;
}

SimReport StakeRaces(const SimulationRule& rule, std::vector<SimRace> races) {
  std::stable_sort(races.begin(), races.end(), [](const SimRace& a, const SimRace& b) {
    return a.date != b.date ? a.date < b.date : a.race < b.race;
  });
  SimReport report;
  report.rule = rule;
  report.racesRun = static_cast<std::int64_t>(races.size());
  std::int64_t balance = rule.bankroll, peak = rule.bankroll, losing = 0;
  for (const SimRace& race : races) {
    const std::int64_t before = balance;
    std::int64_t spent = 0;
    std::vector<std::pair<SimBet, const SimCandidate*>> placed;
    for (const SimCandidate& c : race.candidates) {
      std::int64_t amount = Hundreds(StakeOf(rule, c, before));
      if (rule.raceCap > 0) amount = std::min(amount, Hundreds(rule.raceCap - spent));
      if (amount <= 0) continue;
      spent += amount;
      SimBet bet;
      bet.date = race.date;
      bet.venue = race.venue;
      bet.race = race.race;
      bet.pool = c.pool;
      bet.combination = c.combination;
      bet.odds = c.odds;
      bet.p = c.p;
      bet.value = c.value;
      bet.popularity = c.popularity;
      bet.amount = amount;
      bet.payout = c.per100 * amount / 100;
      placed.emplace_back(std::move(bet), &c);
    }
    if (placed.empty()) continue;
    const std::string month = race.date.substr(0, 4) + "-" + race.date.substr(4, 2);
    ++report.total.races;
    ++report.byMonth[month].races;
    std::vector<BetPool> poolsOfRace;
    for (auto& [bet, c] : placed) {
      balance += bet.payout - bet.amount;
      bet.balance = balance;
      Count(report.total, bet, *c);
      Count(report.byMonth[month], bet, *c);
      Count(report.byPool[bet.pool], bet, *c);
      if (std::find(poolsOfRace.begin(), poolsOfRace.end(), bet.pool) == poolsOfRace.end())
        poolsOfRace.push_back(bet.pool);
      losing = bet.payout > 0 ? 0 : losing + 1;
      report.longestLosingRun = std::max(report.longestLosingRun, losing);
      report.bets.push_back(std::move(bet));
    }
    for (BetPool pool : poolsOfRace) ++report.byPool[pool].races;
    peak = std::max(peak, balance);
    report.maxDrawdown = std::max(report.maxDrawdown, peak - balance);
    report.balance.push_back({race.date, race.venue, race.race, balance});
  }
  return report;
}

SimReport RunSimulation(const SimulationRule& rule, BatchRunner& runner, const std::string& folder,
                        const ArchiveExtractor& extract, Progress* progress, const std::function<bool()>& stop) {
  std::string error;
  const std::vector<std::string> files = ArchivesIn(folder, &error);
  if (!error.empty()) throw std::runtime_error(error);
  std::vector<SimRace> races;
  runner.SetRaceHook([&](const RaceState& race, const PredictionModel* model) {
    if (std::optional<SimRace> r = SimulateRace(rule, race, model)) races.push_back(std::move(*r));
  });
  if (progress) {
    progress->Open();
    progress->SetMaximum(static_cast<int>(files.size()));
    progress->SetLabel("処理中");
  }
  std::vector<std::string> errors;
  bool stopped = false;
  int done = 0;
  for (const std::string& file : files) {
    if (stop && stop()) {
      stopped = true;
      break;
    }
    const ArchiveResult unpacked = RunBatchFromArchiveFile(runner, rule.model, file, extract);
    if (!unpacked.ok)
      errors.push_back(std::filesystem::path(file).filename().string() + ": " +
                       (unpacked.error.empty() ? std::string("cannot be unpacked") : unpacked.error));
    if (progress) progress->SetValue(++done);
  }
  runner.SetRaceHook({});
  if (progress) progress->Close();
  SimReport report = StakeRaces(rule, std::move(races));
  report.errors = std::move(errors);
  report.stopped = stopped;
  return report;
}

}  // namespace tw
