/*
 * Turns the race's fair-odds valuation into values for the cells of the matrix windows.
 * MatrixValueLookup returns a closure that asks for the basis on each call and fingerprints the
 * race. It recomputes RaceValue::FromRace only when the fingerprint or the finish model differs
 * from the cached one, and every copy of the closure shares that cache. A cell's entry then gets
 * its tint and, for an overlay whose odds are known, a Kelly stake from the bankroll and fraction
 * of that call's basis.
 */
#include "windows/odds_matrix/matrix_value.h"

#include <cstdio>
#include <memory>
#include <string>

#include "analysis/value/fair_odds.h"
#include "analysis/value/kelly.h"
#include "analysis/value/pools.h"
#include "analysis/value/value_tint.h"

namespace tw {
namespace {

// Maps a matrix to the pool its cells are valued in; the return after the switch covers a value
// outside the five kinds.
ValuePool PoolOf(OddsMatrixKind kind) {
  switch (kind) {
    case OddsMatrixKind::BracketQuinella:
      return ValuePool::WakRen;
    case OddsMatrixKind::Quinella:
      return ValuePool::UmaRen;
    case OddsMatrixKind::Wide:
      return ValuePool::Wide;
    case OddsMatrixKind::Exacta:
      return ValuePool::UmaTan;
    case OddsMatrixKind::Trio:
      return ValuePool::UmaFuk3;
  }
  return ValuePool::UmaRen;
}

// What the fair odds were computed from: the readers, their flags, the win odds and the odds
// times. A reload that changes any odds changes at least one of them.
std::string Fingerprint(const RaceState& race) {
  std::string print = std::to_string(race.RunnerCount);
  auto reader = [&](const void* p, bool loaded) {
    print += '|';
    // The reader's address stands for its identity, so a race loaded into new readers gives other
    // numbers even with the same odds time.
    print += std::to_string(reinterpret_cast<std::uintptr_t>(p));
    print += loaded ? '+' : '-';
  };
  reader(race.CurWak.get(), race.WakLoaded);
  reader(race.CurUma.get(), race.UmaLoaded);
  reader(race.CurTan.get(), race.TanLoaded);
  reader(race.CurFuk3.get(), race.Fuk3Loaded);
  // The win odds come from the bracket reader's Tan(1..RunnerCount, at most 18), so a change of
  // any win odds changes the print even when the odds time stays the same.
  if (race.CurWak && race.WakLoaded) {
    print += race.CurWak->GetOddsTime();
    for (int i = 1; i <= race.RunnerCount && i <= 18; ++i) print += race.CurWak->Tan(i);
  }
  if (race.CurUma && race.UmaLoaded) print += race.CurUma->GetOddsTime();
  if (race.CurTan && race.TanLoaded) print += race.CurTan->GetOddsTime();
  if (race.CurFuk3 && race.Fuk3Loaded) print += race.CurFuk3->GetOddsTime();
  return print;
}

// The state that one lookup closure keeps across calls; made stays false until the first lookup
// forces the first computation.
struct Cache {
  std::string fingerprint;
  FinishModelChoice model;
  RaceValue value;
  bool made = false;
};

// Formats x by a printf format into at most 31 characters.
std::string Decimal(double x, const char* format) {
  char text[32];
  std::snprintf(text, sizeof text, format, x);
  return text;
}

}  // namespace

ValueBasis ValueBasisOf(const Settings& settings) {
  ValueBasis basis;
  // FairModel 1 picks the discounted model with the settings' gamma and delta; any other value
  // picks plain Harville.
  basis.model.model = settings.FairModel == 1 ? FinishModel::Discounted : FinishModel::Harville;
  basis.model.gamma = settings.Gamma;
  basis.model.delta = settings.Delta;
  basis.bankroll = settings.Bankroll;
  basis.kellyFraction = settings.KellyFraction;
  return basis;
}

std::string ValueBasisText(OddsMatrixKind kind, const ValueBasis& basis) {
  std::string text =
      basis.model.model == FinishModel::Discounted
          ? "割引Harville γ" + Decimal(basis.model.gamma, "%.2f") + " δ" + Decimal(basis.model.delta, "%.2f")
          : std::string("Harville");
  // 80%, 77.5%, 75%: one decimal only where there is one.
  const double rate = PayoutRate(BetPoolOf(PoolOf(kind))) * 100;
  // Drops a trailing ".0", so 80.0 becomes "80" and 77.5 stays as it is; the size check keeps a
  // bare ".0" whole.
  std::string percent = Decimal(rate, "%.1f");
  if (percent.size() > 2 && percent.compare(percent.size() - 2, 2, ".0") == 0) percent.resize(percent.size() - 2);
  return text + "  払戻率 " + percent + "%";
}

CellValueLookup MatrixValueLookup(OddsMatrixKind kind, const RaceState& race, std::function<ValueBasis()> basisOf) {
  auto cache = std::make_shared<Cache>();
  const ValuePool pool = PoolOf(kind);
  return [cache, pool, &race, basisOf](int a, int b, int c) -> std::optional<CellValue> {
    // Without a basis function the default ValueBasis is used: a default-constructed model and a
    // bankroll of 0.
    const ValueBasis basis = basisOf ? basisOf() : ValueBasis{};
    std::string print = Fingerprint(race);
    // Bankroll and Kelly fraction are not part of the cache key; they only enter the stake below,
    // which is computed on every call.
    if (!cache->made || print != cache->fingerprint || !(basis.model == cache->model)) {
      cache->value = RaceValue::FromRace(race, basis.model);
      cache->fingerprint = std::move(print);
      cache->model = basis.model;
      cache->made = true;
    }
    const ValueEntry* entry = cache->value.Find(pool, a, b, c);
    if (entry == nullptr) return std::nullopt;
    CellValue v{entry->p, entry->fair, entry->value, ValueTint(entry->value)};
    // A stake is offered only for an overlay (value above 1) whose odds are known, and only when
    // KellyStake gives more than 0.
    if (entry->odds && entry->value && *entry->value > 1.0) {
      const std::int64_t stake = KellyStake(entry->p, *entry->odds, basis.bankroll, basis.kellyFraction);
      if (stake > 0) v.kellyStake = stake;
    }
    return v;
  };
}

}  // namespace tw
