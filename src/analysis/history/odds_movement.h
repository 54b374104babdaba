#pragma once
// How the odds of a race moved over the morning, computed from its snapshots: each snapshot read
// as numbers (OddsPicture), the change of each horse's win odds since the previous and the first
// snapshot, the win shares, the gaps of a popularity order, the concentrations of a pool and the
// alert rules. Pure computations: a test builds its pictures by hand.
//
// Definitions (the help pages give the same):
//   change %      = (after / before - 1) × 100            (-20: the odds fell by a fifth)
//   share of c    = (1 / odds_c) / Σ_j (1 / odds_j) × 100  over the entries of the pool with odds
//   gap           : in popularity order (odds ascending) the entry of rank r+1 is a gap when
//                   odds_{r+1} / odds_r ≥ ratio: the market sees a step between the two ranks
//   concentration : share_after / share_before ≥ ratio. The money on c is the pool total times its
//                   share, so this says the money on c grew at least `ratio` times as fast as
//                   the pool did between the two snapshots.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "patdata/readers/race.h"

namespace tw {

// A combination of two horses (first < second for the unordered pools) or three (third > 0).
struct ComboKey {
  int first = 0, second = 0, third = 0;
  auto operator<=>(const ComboKey&) const = default;
};
// The key of an unordered combination: its numbers sorted ascending.
ComboKey UnorderedKey(int a, int b, int c = 0);
// " 3-11", " 1- 5-12": the numbers two characters wide, joined by "-".
std::string ComboText(const ComboKey& key);

enum class MovementPool { Quinella, Wide, Trio };

// One snapshot's odds as numbers. A value that is absent had no odds ("", ﾄﾘｹｼ, "----").
struct OddsPicture {
  std::string time;  // "HH:MM", the odds time of the snapshot
  int runners = 0;
  std::vector<std::optional<double>> win;  // by horse - 1
  std::vector<std::optional<double>> placeLow, placeHigh;
  std::map<ComboKey, double> quinella;  // unordered pairs
  std::map<ComboKey, double> wide;      // unordered pairs, the lower end of the range
  std::map<ComboKey, double> trio;      // unordered trios

  std::optional<double> Win(int horse) const;
  const std::map<ComboKey, double>& Pool(MovementPool pool) const;
};

// The odds of a loaded race as numbers, under the given odds time.
OddsPicture PictureOfRace(const RaceState& race, const std::string& time);

// (after / before - 1) × 100; nothing when either is absent or not positive.
std::optional<double> PercentChange(std::optional<double> before, std::optional<double> after);

// How a horse's win odds moved: the odds now, at the previous snapshot and at the first one, and
// the changes in percent.
struct WinChange {
  int horse = 0;
  std::optional<double> now, previous, first;
  std::optional<double> sincePrevious, sinceFirst;
};
// Every horse of `now` against `previous` and `first` (either may be null: no such snapshot).
std::vector<WinChange> WinChanges(const OddsPicture& now, const OddsPicture* previous, const OddsPicture* first);

// The change as the race card shows it: "-12.5%", "+3.0%", "0.0%"; empty when there is none.
std::string ChangeText(std::optional<double> percent);

// Win shares in percent points, by horse - 1 (0 for a horse without odds).
std::vector<double> WinShares(const OddsPicture& picture);
// Shares in percent of a pool's combinations.
std::map<ComboKey, double> PoolShares(const std::map<ComboKey, double>& pool);

// The ranks (0-based, in the order given: odds ascending) whose odds are at least `ratio` times
// those of the rank before. A ratio of 1 or less finds none.
std::vector<std::size_t> FindGaps(const std::vector<double>& oddsInRankOrder, double ratio);

// A combination whose share rose at least `ratio` times between two snapshots.
struct Concentration {
  ComboKey key;
  double shareBefore = 0, shareAfter = 0;  // percent
  double oddsBefore = 0, oddsAfter = 0;
};
// Combinations with odds at both snapshots, largest rise first. A ratio of 1 or less finds none.
std::vector<Concentration> FindConcentrations(const std::map<ComboKey, double>& before,
                                              const std::map<ComboKey, double>& after, double ratio);

// The alert rules; a limit of 0 turns its rule off.
struct AlertRules {
  double winFallPercent = 0;    // a horse's win odds fall by at least X %
  double shareRisePoints = 0;   // a horse's win share rises by at least Y points
  double comboFallPercent = 0;  // a quinella or wide combination falls by at least Z %
};

enum class AlertKind { WinFall, ShareRise, QuinellaFall, WideFall };

struct Alert {
  std::string day;
  std::string raceKey;
  std::string time;  // the later snapshot's odds time
  AlertKind kind = AlertKind::WinFall;
  std::string what;           // "単勝 3番", "単勝支持率 3番", "馬連  3-11", "ワイド  3-11"
  std::string before, after;  // "12.5" → "8.1"; shares "10.2%" → "16.0%"
  bool operator==(const Alert&) const = default;
};

// Fires the rules between two snapshots of a race; each alert once per race, snapshot and thing
// that moved, however often the same pair of snapshots is looked at again.
class AlertWatch {
 public:
  explicit AlertWatch(AlertRules rules = {}) : rules_(rules) {}
  void SetRules(const AlertRules& rules) { rules_ = rules; }
  const AlertRules& Rules() const { return rules_; }

  // The new alerts of `now` against `before`, in horse and combination order.
  std::vector<Alert> Check(const std::string& day, const std::string& raceKey, const OddsPicture& before,
                           const OddsPicture& now);
  std::size_t FiredCount() const { return fired_.size(); }

 private:
  bool FireOnce(const Alert& alert, const std::string& thing);

  AlertRules rules_;
  std::set<std::string> fired_;
};

// An odds value as the windows show it: one decimal ("8.1", "123.4").
std::string OddsText(double odds);

}  // namespace tw
