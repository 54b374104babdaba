/*
 * Builds a snapshot of fair odds and value for every pool of one race. FromOdds turns the win odds
 * into win probabilities, runs the chosen finish model, then walks bracket pairs, horse pairs,
 * ordered pairs and trios, pairing each probability with the pool's parsed odds through Entry.
 * Each pool keeps odds-file order, so Find can map a combination to a 1-based position with the
 * same index functions; brackets use a side table instead.
 */
#include "analysis/value/fair_odds.h"

#include <algorithm>
#include <cstdint>

#include "analysis/prediction/prediction_model.h"
#include "analysis/ranking/race_odds_source.h"
#include "analysis/value/harville.h"
#include "base/text/numbers.h"

namespace tw {
namespace {

constexpr int kMaxRunners = 18;

std::size_t Slot(ValuePool pool) { return static_cast<std::size_t>(pool); }

// Fair odds and value need p above 0, so a horse without odds never looks like an overlay.
// Example: p = 0.25 with odds 5.0 gives fair 4.0 and value 1.25.
ValueEntry Entry(std::string label, int first, int second, int third, std::optional<double> odds, double p) {
  ValueEntry e;
  e.combination = std::move(label);
  e.first = first;
  e.second = second;
  e.third = third;
  e.odds = odds;
  e.p = p;
  if (p > 0) {
    e.fair = 1.0 / p;
    if (odds) e.value = *odds * p;
  }
  return e;
}

bool InField(int h, int n) { return h >= 1 && h <= n; }

}  // namespace

std::string_view ValuePoolName(ValuePool pool) {
  switch (pool) {
    case ValuePool::WakRen:
      return "bracketQuinella";
    case ValuePool::UmaRen:
      return "quinella";
    case ValuePool::Wide:
      return "wide";
    case ValuePool::UmaTan:
      return "exacta";
    case ValuePool::UmaFuk3:
      return "trio";
  }
  return {};
}

std::optional<double> PoolOdds(std::string_view text) {
  // Digits and at most one point: the digits as one whole number over a power of ten, which is the
  // correctly rounded value while both are exact (up to 15 digits), as strtod would give.
  const std::string_view t = Trim(text);
  std::uint64_t digits = 0;
  int count = 0, decimals = 0;
  bool point = false;
  for (char c : t) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      // Fifteen digits keep the whole number exact in a double and keep decimals inside kPowers.
      // Example: " 12.5 " gives digits 125 and decimals 1, so 12.5; a second point fails in the
      // else branch.
      if (++count > 15) return std::nullopt;
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      if (point) ++decimals;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;  // no digits, or zero
  static constexpr std::array<double, 16> kPowers = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  return static_cast<double>(digits) / kPowers[static_cast<std::size_t>(decimals)];
}

RaceValue RaceValue::FromRace(const RaceState& race, const FinishModelChoice& model) {
  return FromOdds(RaceOddsSource(race), race.RunnerCount, model);
}

RaceValue RaceValue::FromOdds(const OddsSource& source, int runnerCount, const FinishModelChoice& model) {
  RaceValue r;
  r.model_ = model;
  // A negative count gives an empty race.
  const int n = std::clamp(runnerCount, 0, kMaxRunners);
  r.runnerCount_ = n;
  bool built = true;
  BuildTrioOffsets(r.trioOffsets_, n, built);

  // Index 0 stays unused, so horse h sits at winOdds[h]. Win odds are read only when WakLoaded
  // reports true; otherwise every probability is 0.
  std::vector<std::optional<double>> winOdds(static_cast<std::size_t>(n + 1));
  if (source.WakLoaded())
    for (int h = 1; h <= n; ++h) winOdds[h] = PoolOdds(source.WinOdds(h));
  const FinishProbabilities f = ModelProbabilities(WinProbabilities(winOdds), model);
  // Only horses with a positive probability count as starters, so horses without odds cannot push
  // the field past the 7-runner limit that PlaceProbability uses.
  const int starters = static_cast<int>(std::count_if(f.win.begin(), f.win.end(), [](double p) { return p > 0; }));
  for (int h = 1; h <= n; ++h) r.win_.push_back({h, winOdds[h], f.win[h], PlaceProbability(f, h, starters)});

  // Bracket quinella: every pair of horses of the two brackets.
  std::array<double, 37> bracketP{};
  std::array<bool, 37> bracketExists{};
  // Each horse pair adds its quinella probability to its two brackets' pair. A same-bracket pair
  // is marked only when that bracket holds two horses.
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) {
      const int k = BracketPairIndex(BracketOf(i, n), BracketOf(j, n));
      bracketExists[k] = true;
      bracketP[k] += f.Quinella(i, j);
    }
  auto& wak = r.pools_[Slot(ValuePool::WakRen)];
  // Keeping b at least a puts the smaller bracket first. bracketSlot_ stores position + 1, so 0
  // means absent.
  for (int a = 1; a <= 8; ++a)
    for (int b = a; b <= 8; ++b) {
      const int k = BracketPairIndex(a, b);
      if (!bracketExists[k]) continue;
      const std::optional<double> odds = source.WakLoaded() ? PoolOdds(source.BracketOdds(k)) : std::nullopt;
      wak.push_back(Entry(std::to_string(a) + "-" + std::to_string(b), a, b, 0, odds, bracketP[k]));
      r.bracketSlot_[k] = static_cast<std::int16_t>(wak.size());
    }

  const std::size_t pairs = static_cast<std::size_t>(n * (n - 1) / 2);
  auto& quinella = r.pools_[Slot(ValuePool::UmaRen)];
  auto& wide = r.pools_[Slot(ValuePool::Wide)];
  quinella.reserve(pairs);
  // Below three runners the wide pool stays empty.
  if (n >= 3) wide.reserve(pairs);
  const bool uma = source.UmaLoaded();
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) {
      const int k = PairIndex(i, j, n);
      const std::string label = QuinellaText(i, j);
      quinella.push_back(
          Entry(label, i, j, 0, uma ? PoolOdds(source.QuinellaOdds(k)) : std::nullopt, f.Quinella(i, j)));
      if (n >= 3) wide.push_back(Entry(label, i, j, 0, uma ? PoolOdds(source.WideLow(k)) : std::nullopt, f.Wide(i, j)));
    }

  auto& exacta = r.pools_[Slot(ValuePool::UmaTan)];
  exacta.reserve(2 * pairs);
  const bool tan = source.TanLoaded();
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      if (i == j) continue;
      exacta.push_back(Entry(ExactaText(i, j), i, j, 0,
                             tan ? PoolOdds(source.ExactaOdds(ExactaIndex(i, j, n))) : std::nullopt, f.Exacta(i, j)));
    }

  auto& trio = r.pools_[Slot(ValuePool::UmaFuk3)];
  trio.reserve(f.trio.size());
  const bool fuk3 = source.Fuk3Loaded();
  // t walks f.trio in the same ascending order the model fills it, so f.trio[t] belongs to trio
  // i-j-k.
  std::size_t t = 0;
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j)
      for (int k = j + 1; k <= n; ++k, ++t)
        trio.push_back(
            Entry(TrioText(i, j, k), i, j, k, fuk3 ? PoolOdds(source.TrioOdds(i, j, k, n)) : std::nullopt, f.trio[t]));
  return r;
}

const std::vector<ValueEntry>& RaceValue::Pool(ValuePool pool) const { return pools_[Slot(pool)]; }

const ValueEntry* RaceValue::Find(ValuePool pool, int a, int b, int c) const {
  const std::vector<ValueEntry>& entries = Pool(pool);
  const int n = runnerCount_;
  int index = 0;  // 1-based position in the pool
  switch (pool) {
    case ValuePool::WakRen:
      if (a >= 1 && a <= 8 && b >= 1 && b <= 8) index = bracketSlot_[BracketPairIndex(a, b)];
      break;
    case ValuePool::UmaRen:
    case ValuePool::Wide:
      if (InField(a, n) && InField(b, n)) index = PairIndex(a, b, n);
      break;
    case ValuePool::UmaTan:
      if (InField(a, n) && InField(b, n)) index = ExactaIndex(a, b, n);
      break;
    case ValuePool::UmaFuk3:
      index = TrioIndex(trioOffsets_, a, b, c, n);
      break;
  }
  // This catches an index left at 0 for out-of-field numbers or an absent bracket pair, and any
  // position past the pool's end.
  if (index < 1 || index > static_cast<int>(entries.size())) return nullptr;
  return &entries[static_cast<std::size_t>(index - 1)];
}

std::vector<const ValueEntry*> RaceValue::BestOverlays(ValuePool pool, std::size_t count) const {
  std::vector<const ValueEntry*> overlays;
  for (const ValueEntry& e : Pool(pool))
    if (e.value && *e.value > 1.0) overlays.push_back(&e);
  // The stable sort keeps equal values in pool order before the list is cut to count.
  std::stable_sort(overlays.begin(), overlays.end(),
                   [](const ValueEntry* x, const ValueEntry* y) { return *x->value > *y->value; });
  if (overlays.size() > count) overlays.resize(count);
  return overlays;
}

}  // namespace tw
