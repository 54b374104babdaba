/*
 * Turns odds snapshots into numbers and measures how they moved. PictureOfRace reads a loaded race
 * into an OddsPicture, and the other functions compare two pictures or derive shares from one. Win
 * changes, shares, gaps and concentrations are pure functions of their inputs. AlertWatch keeps a
 * set of alerts already fired, so checking the same pair of pictures again adds nothing.
 * Combination pools are keyed by UnorderedKey, so the same horses given in any order meet under
 * one key when two pictures are compared.
 */
#include "analysis/history/odds_movement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/value/fair_odds.h"

namespace tw {
namespace {

// Every number shown (odds, shares, changes) goes through this one-decimal format, so all of them
// round the same way.
std::string Fixed1(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string Share(double value) { return Fixed1(value) + "%"; }

// Only positive odds are copied, so later share and change computations never divide by zero.
// Entries are rekeyed as unordered, so 11 and 3 are stored under 3-11.
void CopyPool(const RaceValue& value, ValuePool from, std::map<ComboKey, double>& to) {
  for (const ValueEntry& entry : value.Pool(from))
    if (entry.odds && *entry.odds > 0) to[UnorderedKey(entry.first, entry.second, entry.third)] = *entry.odds;
}

}  // namespace

ComboKey UnorderedKey(int a, int b, int c) {
  // A pair is ordered by a swap: (11, 3) and (3, 11) both give {3, 11, 0}.
  if (c == 0) return a < b ? ComboKey{a, b, 0} : ComboKey{b, a, 0};
  // A trio is sorted: (12, 1, 5) gives {1, 5, 12}.
  std::array<int, 3> n = {a, b, c};
  std::sort(n.begin(), n.end());
  return {n[0], n[1], n[2]};
}

std::string ComboText(const ComboKey& key) {
  char text[16];
  // Width 2 pads single digits: {3, 11, 0} gives " 3-11".
  if (key.third > 0)
    std::snprintf(text, sizeof text, "%2d-%2d-%2d", key.first, key.second, key.third);
  else
    std::snprintf(text, sizeof text, "%2d-%2d", key.first, key.second);
  return text;
}

std::optional<double> OddsPicture::Win(int horse) const {
  // Horses are 1-based. Zero, a negative number or one past the last horse gives nothing instead
  // of indexing out of range.
  if (horse < 1 || horse > static_cast<int>(win.size())) return std::nullopt;
  return win[static_cast<std::size_t>(horse - 1)];
}

const std::map<ComboKey, double>& OddsPicture::Pool(MovementPool pool) const {
  switch (pool) {
    case MovementPool::Quinella:
      return quinella;
    case MovementPool::Wide:
      return wide;
    case MovementPool::Trio:
      break;
  }
  // Trio ends here, and so does any value outside the three enumerators.
  return trio;
}

OddsPicture PictureOfRace(const RaceState& race, const std::string& time) {
  OddsPicture picture;
  picture.time = time;
  // RaceValue supplies the runner count, the win odds and the combination pools. Place odds are
  // read straight from the race.
  const RaceValue value = RaceValue::FromRace(race);
  picture.runners = value.RunnerCount();
  for (const WinValue& horse : value.Win()) picture.win.push_back(horse.odds);
  for (int h = 1; h <= picture.runners; ++h) {
    // Without loaded place data each horse gets an absent low and high, so both vectors still hold
    // one entry per runner.
    const bool place = race.WakLoaded && race.CurWak;
    picture.placeLow.push_back(place ? PoolOdds(race.CurWak->FukL(h)) : std::nullopt);
    picture.placeHigh.push_back(place ? PoolOdds(race.CurWak->FukH(h)) : std::nullopt);
  }
  // Quinella and wide both depend on this one flag, so both stay empty when it is not set. Trio
  // depends on its own flag.
  if (race.UmaLoaded) {
    CopyPool(value, ValuePool::UmaRen, picture.quinella);
    CopyPool(value, ValuePool::Wide, picture.wide);
  }
  if (race.Fuk3Loaded) CopyPool(value, ValuePool::UmaFuk3, picture.trio);
  return picture;
}

std::optional<double> PercentChange(std::optional<double> before, std::optional<double> after) {
  // 10 → 8 gives (0.8 - 1) × 100 = -20. Absent or zero odds on either side give nothing rather
  // than a division by zero.
  if (!before || !after || *before <= 0 || *after <= 0) return std::nullopt;
  return (*after / *before - 1.0) * 100.0;
}

// There is one entry per horse of now. A horse beyond the earlier picture's length gets absent
// earlier odds and so no change.
std::vector<WinChange> WinChanges(const OddsPicture& now, const OddsPicture* previous, const OddsPicture* first) {
  std::vector<WinChange> changes;
  for (int h = 1; h <= static_cast<int>(now.win.size()); ++h) {
    WinChange change;
    change.horse = h;
    change.now = now.Win(h);
    if (previous != nullptr) change.previous = previous->Win(h);
    if (first != nullptr) change.first = first->Win(h);
    change.sincePrevious = PercentChange(change.previous, change.now);
    change.sinceFirst = PercentChange(change.first, change.now);
    changes.push_back(change);
  }
  return changes;
}

// 12.46 rounds to 12.5 and shows "+12.5%". -0.04 rounds to -0.0, which compares equal to 0.0 and
// so shows "0.0%".
std::string ChangeText(std::optional<double> percent) {
  if (!percent) return {};
  // Rounded first, so that a change that shows as 0.0 carries no sign.
  const double shown = std::round(*percent * 10.0) / 10.0;
  if (shown == 0.0) return "0.0%";
  return (shown > 0 ? "+" : "") + Fixed1(shown) + "%";
}

// Odds 2.0 and 4.0 give a total of 1/2 + 1/4 = 0.75, so the shares are 66.7 and 33.3 points. A
// horse without odds adds nothing to the total and gets 0, so the result stays aligned with win.
std::vector<double> WinShares(const OddsPicture& picture) {
  double total = 0;
  for (const std::optional<double>& odds : picture.win)
    if (odds && *odds > 0) total += 1.0 / *odds;
  std::vector<double> shares;
  for (const std::optional<double>& odds : picture.win)
    shares.push_back(odds && *odds > 0 && total > 0 ? 100.0 / *odds / total : 0.0);
  return shares;
}

// Unlike WinShares, a combination with non-positive odds is left out of the result rather than
// given 0.
std::map<ComboKey, double> PoolShares(const std::map<ComboKey, double>& pool) {
  double total = 0;
  for (const auto& [key, odds] : pool)
    if (odds > 0) total += 1.0 / odds;
  std::map<ComboKey, double> shares;
  for (const auto& [key, odds] : pool)
    if (odds > 0 && total > 0) shares[key] = 100.0 / odds / total;
  return shares;
}

std::vector<std::size_t> FindGaps(const std::vector<double>& oddsInRankOrder, double ratio) {
  std::vector<std::size_t> gaps;
  // The negated test also makes a NaN ratio find none.
  if (!(ratio > 1.0)) return gaps;
  for (std::size_t r = 1; r < oddsInRankOrder.size(); ++r) {
    const double before = oddsInRankOrder[r - 1];
    // Odds 2.0, 2.4, 6.0 with ratio 2: 2.4 / 2.0 = 1.2 is no gap, but 6.0 / 2.4 = 2.5 is, so rank
    // 2 is returned. A rank whose previous odds are not positive is skipped.
    if (before > 0 && oddsInRankOrder[r] / before >= ratio) gaps.push_back(r);
  }
  return gaps;
}

std::vector<Concentration> FindConcentrations(const std::map<ComboKey, double>& before,
                                              const std::map<ComboKey, double>& after, double ratio) {
  std::vector<Concentration> found;
  if (!(ratio > 1.0)) return found;
  // Shares over the combinations with odds at both times, so that a combination that appeared
  // or went does not move every other share.
  std::map<ComboKey, double> both0, both1;
  // Only keys present in both maps with positive odds on both sides are kept, so s0 and s1 hold
  // the same keys and s1.at cannot miss.
  for (const auto& [key, odds] : before) {
    const auto later = after.find(key);
    if (odds > 0 && later != after.end() && later->second > 0) {
      both0[key] = odds;
      both1[key] = later->second;
    }
  }
  const std::map<ComboKey, double> s0 = PoolShares(both0), s1 = PoolShares(both1);
  for (const auto& [key, share0] : s0) {
    const double share1 = s1.at(key);
    // A share going from 2 % to 5 % is a concentration for ratio 2, since 5 / 2 = 2.5.
    if (share0 > 0 && share1 / share0 >= ratio) found.push_back({key, share0, share1, both0.at(key), both1.at(key)});
  }
  // Every shareBefore here is positive, so the division is defined. The stable sort keeps key
  // order among equal rises.
  std::stable_sort(found.begin(), found.end(), [](const Concentration& a, const Concentration& b) {
    return a.shareAfter / a.shareBefore > b.shareAfter / b.shareBefore;
  });
  return found;
}

// A limit is reached when the change shown to one decimal reaches it: 10 → 8 is a fall of 20 %
// although its floating-point change is a hair under.
static bool Reaches(double amount, double limit) { return amount + 1e-9 >= limit; }

bool AlertWatch::FireOnce(const Alert& alert, const std::string& thing) {
  // The key joins day, race, the later snapshot's time and the thing that moved. insert reports
  // false for a key seen before, which suppresses the repeat.
  const std::string key = alert.day + "|" + alert.raceKey + "|" + alert.time + "|" + thing;
  return fired_.insert(key).second;
}

std::vector<Alert> AlertWatch::Check(const std::string& day, const std::string& raceKey, const OddsPicture& before,
                                     const OddsPicture& now) {
  std::vector<Alert> alerts;
  // Every alert carries now.time, so the same move seen again against a later snapshot is a new
  // alert.
  auto fire = [&](AlertKind kind, const std::string& thing, std::string what, std::string from, std::string to) {
    Alert alert{day, raceKey, now.time, kind, std::move(what), std::move(from), std::move(to)};
    if (FireOnce(alert, thing)) alerts.push_back(std::move(alert));
  };
  // A rule whose limit is 0 or negative is skipped entirely. A change exists only when both odds
  // do, so dereferencing them for the text holds.
  if (rules_.winFallPercent > 0) {
    for (int h = 1; h <= static_cast<int>(now.win.size()); ++h) {
      const std::optional<double> change = PercentChange(before.Win(h), now.Win(h));
      if (change && Reaches(-*change, rules_.winFallPercent))
        fire(AlertKind::WinFall, "win" + std::to_string(h), "単勝 " + std::to_string(h) + "番",
             OddsText(*before.Win(h)), OddsText(*now.Win(h)));
    }
  }
  // Shares are compared by index, so this rule runs only when both pictures have the same number
  // of horses. A horse without odds at either time is skipped.
  if (rules_.shareRisePoints > 0 && before.win.size() == now.win.size()) {
    const std::vector<double> s0 = WinShares(before), s1 = WinShares(now);
    for (std::size_t i = 0; i < s1.size(); ++i) {
      if (s0[i] > 0 && s1[i] > 0 && Reaches(s1[i] - s0[i], rules_.shareRisePoints))
        fire(AlertKind::ShareRise, "share" + std::to_string(i + 1), "単勝支持率 " + std::to_string(i + 1) + "番",
             Share(s0[i]), Share(s1[i]));
    }
  }
  // Quinella is checked before wide. A combination present now but not before is skipped, and one
  // that vanished is never looked at.
  if (rules_.comboFallPercent > 0) {
    const std::pair<MovementPool, AlertKind> pools[] = {{MovementPool::Quinella, AlertKind::QuinellaFall},
                                                        {MovementPool::Wide, AlertKind::WideFall}};
    for (const auto& [pool, kind] : pools) {
      const std::string name = pool == MovementPool::Quinella ? "馬連 " : "ワイド ";
      for (const auto& [key, odds] : now.Pool(pool)) {
        const auto earlier = before.Pool(pool).find(key);
        if (earlier == before.Pool(pool).end()) continue;
        const std::optional<double> change = PercentChange(earlier->second, odds);
        // A fall is the negated change: 20.0 → 15.0 is -25 %, so it fires for any limit up to 25.
        if (change && Reaches(-*change, rules_.comboFallPercent))
          fire(kind, name + ComboText(key), name + ComboText(key), OddsText(earlier->second), OddsText(odds));
      }
    }
  }
  return alerts;
}

std::string OddsText(double odds) { return Fixed1(odds); }

}  // namespace tw
