#pragma once
// Fair odds and value of every combination of a race, from its win pool alone.
//
// The win probabilities come from the win odds (1/odds normalised over the horses with odds), the
// combination probabilities from the Harville model or the discounted Harville model
// (value/harville.h), as the caller chooses. For each combination:
//   fair  = 1 / p                 (absent when p is 0)
//   value = pool odds × p         (the expected return per yen staked; above 1 is an overlay;
//                                  absent when p is 0 or the pool has no odds for it)
//
// The odds windows use it like this:
//   const RaceValue value = RaceValue::FromRace(state);          // once per load of the race
//   const ValueEntry* e = value.Find(ValuePool::UmaRen, 3, 11);  // a cell's combination
//   if (e) { cell.background = ValueTint(e->value); tip = odds / fair / value of *e; }
//   for (const ValueEntry* best : value.BestOverlays(ValuePool::UmaRen, 3)) ...  // status bar
//
// A RaceValue is a snapshot: it copies what it needs and keeps no reference to the race.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/ranking/odds_source.h"
#include "analysis/value/harville.h"
#include "patdata/combination/combination.h"
#include "patdata/readers/race.h"

namespace tw {

// The pools with a combination odds file, named as the prediction models name their bet lists.
enum class ValuePool {
  WakRen,   // bracket quinella: two brackets, either order, the same bracket included
  UmaRen,   // quinella: two horses first and second, either order
  Wide,     // wide: two horses both among the first three
  UmaTan,   // exacta: first horse first, second horse second
  UmaFuk3,  // trio: three horses the first three, any order
};
inline constexpr std::array<ValuePool, 5> kValuePools = {ValuePool::WakRen, ValuePool::UmaRen, ValuePool::Wide,
                                                         ValuePool::UmaTan, ValuePool::UmaFuk3};
// The pool's English name, as `tarnwick-cli value` prints it: "bracketQuinella", "quinella", "wide",
// "exacta", "trio".
std::string_view ValuePoolName(ValuePool pool);

// A horse of the win pool.
struct WinValue {
  int horse = 0;
  std::optional<double> odds;  // the win odds; absent when the text is not a positive number
  double p = 0;                // win probability; 0 without odds
  double place = 0;            // probability of a place the place pool pays (PlaceProbability)
};

// One combination of a pool.
struct ValueEntry {
  // Label as the prediction models write it, horse numbers right-aligned in two characters:
  // bracket quinella "1-8" (the smaller bracket first), quinella and wide " 3-11" (the smaller
  // horse first), exacta "11> 3" (first place first), trio " 1- 5-12" (ascending).
  std::string combination;
  // The numbers in the label's order (brackets for WakRen, horses otherwise); third is 0 outside
  // the trio pool.
  int first = 0, second = 0, third = 0;
  std::optional<double> odds;   // the pool's odds (wide: the lower end of the range); absent when none
  double p = 0;                 // probability that the combination wins (wide: that it pays)
  std::optional<double> fair;   // 1 / p; absent when p is 0
  std::optional<double> value;  // odds × p; absent when p is 0 or odds are absent
};

// Reads one odds text of the PAT files: blanks around it are ignored; a positive number written in
// digits with at most one decimal point is the odds. Anything else ("", "ﾄﾘｹｼ", "------", "0.0",
// "12a") has no odds.
std::optional<double> PoolOdds(std::string_view text);

class RaceValue {
 public:
  // An empty race: no runners, every pool empty.
  RaceValue() = default;

  // The loaded race: RunnerCount (limited to 0..18) and the odds of the current readers. Odds of a
  // pool whose file was not loaded are absent; the probabilities need only the win odds.
  static RaceValue FromRace(const RaceState& race, const FinishModelChoice& model = {});
  // The same from any odds source, for a field of runnerCount horses (limited to 0..18).
  static RaceValue FromOdds(const OddsSource& odds, int runnerCount, const FinishModelChoice& model = {});

  int RunnerCount() const { return runnerCount_; }
  // The model the probabilities come from.
  const FinishModelChoice& Model() const { return model_; }
  // Horses 1..RunnerCount in number order.
  const std::vector<WinValue>& Win() const { return win_; }

  // Every combination of the pool that exists in the field, in the order of the odds files:
  //   UmaRen, Wide: all pairs of horses 1..n; UmaTan: all ordered pairs; UmaFuk3: all trios (empty
  //   below 3 runners, and so is Wide); WakRen: the bracket pairs that hold at least one pair of
  //   horses of the field (a bracket with a single horse has no same-bracket pair).
  // Horses without win odds are part of the field: their combinations have p = 0.
  const std::vector<ValueEntry>& Pool(ValuePool pool) const;

  // The entry of a combination, or nullptr when the field has none. a, b (and c for UmaFuk3; c is
  // ignored elsewhere) are horse numbers, or bracket numbers 1..8 for WakRen. UmaTan: a first, b
  // second; the other pools take the numbers in any order.
  const ValueEntry* Find(ValuePool pool, int a, int b, int c = 0) const;

  // The overlays of a pool (value above 1), highest value first (equal values in pool order), at
  // most count of them.
  std::vector<const ValueEntry*> BestOverlays(ValuePool pool, std::size_t count) const;

 private:
  int runnerCount_ = 0;
  FinishModelChoice model_;
  std::vector<WinValue> win_;
  std::array<std::vector<ValueEntry>, 5> pools_;
  std::array<std::int16_t, 37> bracketSlot_{};  // BracketPairIndex -> position + 1 in WakRen; 0 none
  TrioOffsets trioOffsets_;
};

}  // namespace tw
