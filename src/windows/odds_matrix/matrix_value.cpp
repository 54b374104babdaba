#include "windows/odds_matrix/matrix_value.h"

#include <memory>
#include <string>

#include "analysis/value/fair_odds.h"
#include "analysis/value/value_tint.h"

namespace tw {
namespace {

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
    print += std::to_string(reinterpret_cast<std::uintptr_t>(p));
    print += loaded ? '+' : '-';
  };
  reader(race.CurWak.get(), race.WakLoaded);
  reader(race.CurUma.get(), race.UmaLoaded);
  reader(race.CurTan.get(), race.TanLoaded);
  reader(race.CurFuk3.get(), race.Fuk3Loaded);
  if (race.CurWak && race.WakLoaded) {
    print += race.CurWak->GetOddsTime();
    for (int i = 1; i <= race.RunnerCount && i <= 18; ++i) print += race.CurWak->Tan(i);
  }
  if (race.CurUma && race.UmaLoaded) print += race.CurUma->GetOddsTime();
  if (race.CurTan && race.TanLoaded) print += race.CurTan->GetOddsTime();
  if (race.CurFuk3 && race.Fuk3Loaded) print += race.CurFuk3->GetOddsTime();
  return print;
}

struct Cache {
  std::string fingerprint;
  RaceValue value;
  bool made = false;
};

}  // namespace

CellValueLookup MatrixValueLookup(OddsMatrixKind kind, const RaceState& race) {
  auto cache = std::make_shared<Cache>();
  const ValuePool pool = PoolOf(kind);
  return [cache, pool, &race](int a, int b, int c) -> std::optional<CellValue> {
    std::string print = Fingerprint(race);
    if (!cache->made || print != cache->fingerprint) {
      cache->value = RaceValue::FromRace(race);
      cache->fingerprint = std::move(print);
      cache->made = true;
    }
    const ValueEntry* entry = cache->value.Find(pool, a, b, c);
    if (entry == nullptr) return std::nullopt;
    return CellValue{entry->p, entry->fair, entry->value, ValueTint(entry->value)};
  };
}

}  // namespace tw
