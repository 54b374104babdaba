/*
 * Runs a betting rule over a season of races. For each loaded race, SimulateRace turns the win
 * odds into model probabilities and lists each combination of the rule's pools through OffersOf.
 * It keeps the ones that pass the value, odds, mark and popularity conditions, each with what 100
 * yen on it returned. RunSimulation collects these races through the batch runner's race hook over
 * each archive. Only afterwards does StakeRaces order the races and stake them one after another,
 * because Kelly stakes and the per-race cap depend on the balance and on what the race has already
 * spent.
 */
#include "analysis/simulation/simulator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "analysis/prediction/prediction_model.h"
#include "analysis/ranking/race_odds_source.h"
#include "analysis/value/fair_odds.h"
#include "analysis/value/kelly.h"
#include "analysis/verification/season.h"
#include "base/text/numbers.h"
#include "patdata/combination/combination.h"
#include "patdata/readers/race.h"
#include "platform/progress.h"

namespace tw {
namespace {

// A combination of a pool with its odds and probability; its label is made only for a candidate.
struct Offer {
  std::array<int, 3> numbers{};
  // Stays empty when the pool's odds file was not loaded. Such an offer is never a candidate and
  // does not count in popularity ranks.
  std::optional<double> odds;
  double p = 0;
};

// The combinations of the pool that exist in the field, as RaceValue lists them, with the pool's
// odds (absent when its file was not loaded) and the model's probabilities.
std::vector<Offer> OffersOf(BetPool pool, const FinishProbabilities& f, const RaceState& race, int starters) {
  const RaceOddsSource source(race);
  const int n = f.n;
  std::vector<Offer> offers;
  switch (pool) {
    case BetPool::Win:
    case BetPool::Place:
      for (int h = 1; h <= n; ++h) {
        Offer o;
        o.numbers = {h, 0, 0};
        // Place odds are the low end (FukL) of the place range.
        if (source.WakLoaded()) o.odds = PoolOdds(pool == BetPool::Win ? race.CurWak->Tan(h) : race.CurWak->FukL(h));
        // Place probability depends on how many horses actually start, so starters is passed
        // rather than the field size n.
        o.p = pool == BetPool::Win ? f.win[static_cast<std::size_t>(h)] : PlaceProbability(f, h, starters);
        offers.push_back(o);
      }
      break;
    case BetPool::BracketQuinella: {
      std::array<double, 37> bracketP{};
      std::array<bool, 37> exists{};
      for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) {
          // The probability of a bracket pair is the sum of the quinella probabilities of every
          // horse pair that falls into it.
          const int k = BracketPairIndex(BracketOf(i, n), BracketOf(j, n));
          // Marks only those bracket pairs that some horse pair fills. A same-bracket pair such as
          // 3-3 is therefore offered only when that bracket holds two horses.
          exists[static_cast<std::size_t>(k)] = true;
          bracketP[static_cast<std::size_t>(k)] += f.Quinella(i, j);
        }
      for (int a = 1; a <= 8; ++a)
        for (int b = a; b <= 8; ++b) {
          const int k = BracketPairIndex(a, b);
          if (!exists[static_cast<std::size_t>(k)]) continue;
          Offer o;
          o.numbers = {a, b, 0};
          if (source.WakLoaded()) o.odds = PoolOdds(source.BracketOdds(k));
          o.p = bracketP[static_cast<std::size_t>(k)];
          offers.push_back(o);
        }
      break;
    }
    case BetPool::Quinella:
    case BetPool::Wide:
      // A wide bet pays on any two of the first three, so there is no wide pool with fewer than
      // three horses.
      if (pool == BetPool::Wide && n < 3) break;
      for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) {
          Offer o;
          o.numbers = {i, j, 0};
          const int k = PairIndex(i, j, n);
          if (source.UmaLoaded())
            o.odds = PoolOdds(pool == BetPool::Quinella ? source.QuinellaOdds(k) : source.WideLow(k));
          o.p = pool == BetPool::Quinella ? f.Quinella(i, j) : f.Wide(i, j);
          offers.push_back(o);
        }
      break;
    // Both orders of each pair are offered, because the exacta pays on the order.
    case BetPool::Exacta:
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
          if (i == j) continue;
          Offer o;
          o.numbers = {i, j, 0};
          if (source.TanLoaded()) o.odds = PoolOdds(source.ExactaOdds(ExactaIndex(i, j, n)));
          o.p = f.Exacta(i, j);
          offers.push_back(o);
        }
      break;
    case BetPool::Trio: {
      // t counts the triples in the i<j<k order that the loops take, and f.trio is read by that
      // running index.
      std::size_t t = 0;
      for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
          for (int k = j + 1; k <= n; ++k, ++t) {
            Offer o;
            o.numbers = {i, j, k};
            if (source.Fuk3Loaded()) o.odds = PoolOdds(source.TrioOdds(i, j, k, n));
            o.p = f.trio[t];
            offers.push_back(o);
          }
      break;
    }
  }
  return offers;
}

// The label of a combination as the value tables write it.
std::string LabelOf(BetPool pool, const std::array<int, 3>& x) {
  switch (pool) {
    case BetPool::Win:
    case BetPool::Place:
      return Horse2(x[0]);
    case BetPool::BracketQuinella:
      return std::to_string(x[0]) + "-" + std::to_string(x[1]);
    case BetPool::Quinella:
    case BetPool::Wide:
      return QuinellaText(x[0], x[1]);
    case BetPool::Exacta:
      return ExactaText(x[0], x[1]);
    case BetPool::Trio:
      return TrioText(x[0], x[1], x[2]);
  }
  return {};
}

// Whether every number of the combination carries one of the rule's marks (a bracket: through
// one of its horses).
bool Marked(BetPool pool, const std::array<int, 3>& numbers, const std::vector<bool>& marked, int runners) {
  // Only the pool's NumbersIn places are checked, so the zero padding of a win or quinella
  // combination is never looked up.
  for (int k = 0; k < NumbersIn(pool); ++k) {
    const int x = numbers[static_cast<std::size_t>(k)];
    bool any = false;
    if (pool == BetPool::BracketQuinella) {
      // A bracket counts as marked when any marked horse of the field falls into it.
      for (int h = 1; h <= runners && h < static_cast<int>(marked.size()); ++h)
        if (marked[h] && BracketOf(h, runners) == x) any = true;
    } else {
      any = x >= 1 && x < static_cast<int>(marked.size()) && marked[x];
    }
    if (!any) return false;
  }
  return true;
}

// Floors to whole hundreds: 1,250 yen becomes 1,200.
std::int64_t Hundreds(std::int64_t yen) { return yen / 100 * 100; }

std::int64_t StakeOf(const SimulationRule& rule, const SimCandidate& c, std::int64_t balance) {
  switch (rule.stake) {
    case StakeKind::Flat:
      return rule.amount;
    case StakeKind::EqualReturn: {
      // The fewest hundreds of yen whose return reaches the aim; odds have one decimal.
      const std::int64_t odds10 = static_cast<std::int64_t>(std::llround(c.odds * 10));
      // Odds that round to 0.0 would divide by zero, so no stake is made.
      if (odds10 <= 0) return 0;
      const std::int64_t per100 = odds10 * 10;  // return of 100 yen, in yen
      return std::max<std::int64_t>(1, (rule.amount + per100 - 1) / per100) * 100;
    }
    case StakeKind::Kelly:
      // balance is the balance before the race, so every bet of a race is sized from the same
      // bankroll.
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
    // averageBase grows with each hit, so AveragePayout is the mean per-100 payout over the hits
    // only.
    ++t.averageBase;
  }
}

}  // namespace

std::optional<SimRace> SimulateRace(const SimulationRule& rule, const RaceState& race, const PredictionModel* model) {
  // A race needs both its odds and its results loaded. Otherwise there is nothing to price or to
  // settle.
  if (!race.WakLoaded || !race.SeiLoaded || !race.CurWak || !race.CurSei) return std::nullopt;
  SimRace out;
  out.runners = race.RunnerCount;
  out.venue = std::string(Trim(race.CurWak->Baba()));
  out.date = race.CurWak->DateFile();
  out.race = static_cast<int>(IntegerValue(race.CurWak->Race()));
  // The race conditions are checked first, so a race that fails them costs no probability work.
  if (!rule.runners.Contains(out.runners)) return std::nullopt;
  if (!rule.venues.empty() && std::find(rule.venues.begin(), rule.venues.end(), out.venue) == rule.venues.end())
    return std::nullopt;

  // Indexed by horse number 1..18; slot 0 is unused.
  std::vector<bool> marked(19, false);
  if (!rule.marks.empty() && model)
    for (int i = 1; i <= model->PickCount() && i <= PredictionModel::kListSize; ++i)
      if (std::find(rule.marks.begin(), rule.marks.end(), i) != rule.marks.end()) {
        const int h = model->Uma(i);
        if (h >= 1 && h <= 18) marked[static_cast<std::size_t>(h)] = true;
      }

  const std::vector<Payout> payouts = PayoutsOf(*race.CurSei);
  // The clamp keeps the win-odds vector, which is indexed by horse number, within 0..18.
  const int n = std::clamp(out.runners, 0, 18);
  std::vector<std::optional<double>> winOdds(static_cast<std::size_t>(n + 1));
  for (int h = 1; h <= n; ++h) winOdds[static_cast<std::size_t>(h)] = PoolOdds(race.CurWak->Tan(h));
  const FinishProbabilities f = ModelProbabilities(WinProbabilities(winOdds), rule.fair);
  // Horses with no positive win probability are not counted as starters.
  const int starters = static_cast<int>(std::count_if(f.win.begin(), f.win.end(), [](double p) { return p > 0; }));
  for (BetPool pool : rule.pools) {
    const std::vector<Offer> offers = OffersOf(pool, f, race, starters);
    // The popularity rank, 1 + the number of the pool's odds below it: counted for the first few
    // combinations that get that far, from the sorted odds after that (a rule with only a
    // popularity condition asks it of every combination).
    std::vector<double> sorted;
    int asked = 0;
    // Ties share a rank. For odds {2.0, 3.5, 3.5, 8.0}, both 3.5s rank 2 and 8.0 ranks 4. After 32
    // direct scans, the rank comes from a sorted copy made once, and lower_bound counts the same
    // strictly-lower odds.
    auto rankOf = [&](double odds) {
      if (++asked <= 32) {
        int rank = 1;
        for (const Offer& other : offers)
          if (other.odds && *other.odds < odds) ++rank;
        return rank;
      }
      if (sorted.empty()) {
        for (const Offer& other : offers)
          if (other.odds) sorted.push_back(*other.odds);
        std::sort(sorted.begin(), sorted.end());
      }
      return 1 + static_cast<int>(std::lower_bound(sorted.begin(), sorted.end(), odds) - sorted.begin());
    };
    for (const Offer& o : offers) {
      // An offer without odds or with no chance of paying is skipped before its value is taken.
      if (!o.odds || o.p <= 0) continue;
      const double v = *o.odds * o.p;
      if (rule.minValue && v < *rule.minValue) continue;
      if (!rule.odds.Contains(*o.odds)) continue;
      if (!rule.marks.empty() && (!model || !Marked(pool, o.numbers, marked, out.runners))) continue;
      // The rank is asked last among the conditions, so only offers that passed the cheaper tests
      // reach rankOf.
      const int rank = rankOf(*o.odds);
      if (!rule.popularity.Contains(rank)) continue;
      SimCandidate c;
      c.pool = pool;
      c.numbers = o.numbers;
      c.odds = *o.odds;
      c.p = o.p;
      c.value = v;
      c.popularity = rank;
      // This is what 100 yen returned, settled now while the race's results are at hand.
      // StakeRaces scales it to the stake later.
      c.per100 = ReturnOf(payouts, pool, o.numbers, 100);
      out.candidates.push_back(std::move(c));
    }
  }
  return out;
}

SimReport StakeRaces(const SimulationRule& rule, std::vector<SimRace> races) {
  // Sorts by date, then race number. Races with the same date and number keep the order they
  // arrived in, because the sort is stable.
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
    // The pointer refers into races, which is not changed while the races are staked, so it stays
    // valid.
    std::vector<std::pair<SimBet, const SimCandidate*>> placed;
    for (const SimCandidate& c : race.candidates) {
      std::int64_t amount = Hundreds(StakeOf(rule, c, before));
      // What is left of the cap is floored to hundreds. With a cap of 1,000 yen, bets of 400, 400
      // and 400 become 400, 400 and 200.
      if (rule.raceCap > 0) amount = std::min(amount, Hundreds(rule.raceCap - spent));
      if (amount <= 0) continue;
      spent += amount;
      SimBet bet;
      bet.date = race.date;
      bet.venue = race.venue;
      bet.race = race.race;
      bet.pool = c.pool;
      bet.combination = LabelOf(c.pool, c.numbers);
      bet.odds = c.odds;
      bet.p = c.p;
      bet.value = c.value;
      bet.popularity = c.popularity;
      bet.amount = amount;
      bet.payout = c.per100 * amount / 100;
      placed.emplace_back(std::move(bet), &c);
    }
    // A race with no bets adds nothing: no race count, no balance point, and the losing run is
    // unchanged.
    if (placed.empty()) continue;
    // A date such as 20240315 falls in month "2024-03".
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
      // The losing run carries across races and is reset by any bet that returns something.
      losing = bet.payout > 0 ? 0 : losing + 1;
      report.longestLosingRun = std::max(report.longestLosingRun, losing);
      report.bets.push_back(std::move(bet));
    }
    // A pool's race count grows once per race, however many bets the race placed in that pool.
    for (BetPool pool : poolsOfRace) ++report.byPool[pool].races;
    peak = std::max(peak, balance);
    // The peak starts at the bankroll. After 100000 rises to 104000 and then falls to 97000, the
    // drawdown is 7000.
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
  // The hook captures races and rule by reference. It is cleared at 546, before they go out of
  // scope.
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
    // Stop is checked before each archive, so the archive being read is always finished and its
    // races still count.
    if (stop && stop()) {
      stopped = true;
      break;
    }
    const ArchiveResult unpacked = RunBatchFromArchiveFile(runner, rule.model, file, extract);
    // An archive that cannot be unpacked is reported by file name. It adds no races, and the
    // season goes on.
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
