/*
 * Scores a batch table against the published results for one report kind. ScoreBatch walks the
 * records in order and opens a venue group whenever the venue changes on a record with day mark
 * "1". ScoreRace counts races, axis hits, bets, hits and payouts into the race's group. TotalsOf
 * then sums the groups, turning bets into 100-yen purchases.
 */
#include "analysis/verification/verification_score.h"

#include "analysis/prediction/prediction_model.h"
#include "analysis/verification/report_format.h"
#include "base/text/numbers.h"

namespace tw {
namespace {

// Does the result combination hold the horse? Pair results are tested on their first and last two
// characters, trios also on characters 4-5.
bool ResultHolds(const std::string& result, const std::string& horse2, bool trio) {
  if (result.empty()) return false;
  // horse2 is the right-aligned two-character horse number, so " 3" matches a result that begins
  // or ends with " 3".
  if (FirstChars(result, 2) == horse2 || LastChars(result, 2) == horse2) return true;
  return trio && MidChars(result, 4, 2) == horse2;
}

bool BracketResultHolds(const std::string& result, const std::string& horse) {
  if (result.empty() || horse.empty()) return false;
  return FirstChars(result, 1) == horse || LastChars(result, 1) == horse;
}

// Scores one race that has picks and results; counters go to g.
void ScoreRace(RaceScore& score, const BatchRecord& rec, ReportKind kind, VenueGroup& g) {
  g.races += 1;

  // In the quinella report, bracket races are scored on bracket pairs only, and the horse-pair
  // code below is not reached for them.
  if (kind == ReportKind::Quinella && rec.IsBracketRace()) {
    for (int k = 0; k < 3; ++k) {
      if (BracketResultHolds(rec.ResWakRen[k], rec.AxisHorse)) {
        score.axisHit = true;
        // Counted per result slot, so an axis found in two of the three slots adds two.
        g.axisHits += 1;
      }
      if (BracketResultHolds(rec.ResWakRen[k], rec.SecondHorse)) score.secondHit = true;
    }
    for (int k = 0; k < 8; ++k) {
      const std::string& p = rec.PickWakRen[k];
      if (p.empty()) continue;
      g.bets += 1;
      for (int j = 0; j < 3; ++j) {
        if (rec.ResWakRen[j] != p) continue;
        score.hits.push_back({k, j, false});
        g.hits += 1;
        // Each of the three result slots that equals the pick adds one hit and its payout; a pick
        // that matches no slot is a bet with no return.
        g.pay += static_cast<std::int32_t>(PayoutValue(rec.ResWakHaito[j]));
      }
    }
    return;
  }

  const std::string axis = RightAlign2(rec.AxisHorse);
  const std::string second = RightAlign2(rec.SecondHorse);
  const bool trio = kind == ReportKind::Trio;
  for (int k = 0; k < 3; ++k) {
    const std::string& result = kind == ReportKind::Quinella ? rec.ResUmaRen[k]
                                : kind == ReportKind::Exacta ? rec.ResUmaTan[k]
                                                             : rec.ResUmaFuk3[k];
    if (ResultHolds(result, axis, trio)) {
      score.axisHit = true;
      g.axisHits += 1;
    }
    if (ResultHolds(result, second, trio)) score.secondHit = true;
  }

  for (int k = 0; k < 8; ++k) {
    const std::string& p = kind == ReportKind::Quinella ? rec.PickUmaRen[k]
                           : kind == ReportKind::Exacta ? rec.PickUmaTan[k]
                                                        : rec.PickUmaFuk3[k];
    if (p.empty()) continue;
    g.bets += 1;
    if (kind == ReportKind::Quinella) {
      // Every quinella pick is also counted as a wide bet and checked against all six wide
      // results; wide hits carry pick index -1 and the wide flag.
      g.wideBets += 1;
      for (int j = 0; j < 3; ++j) {
        if (rec.ResUmaRen[j] != p) continue;
        score.hits.push_back({k, j, false});
        g.hits += 1;
        g.pay += static_cast<std::int32_t>(PayoutValue(rec.ResUmaHaito[j]));
      }
      for (int j = 0; j < 6; ++j) {
        if (rec.ResWideRen[j] != p) continue;
        score.hits.push_back({-1, j, true});
        g.wideHits += 1;
        g.widePay += static_cast<std::int32_t>(PayoutValue(rec.ResWideHaito[j]));
      }
    } else if (kind == ReportKind::Exacta) {
      for (int j = 0; j < 6; ++j) {
        // Exacta picks are compared through SameExacta against six result slots, not by plain text
        // equality.
        if (!SameExacta(p, rec.ResUmaTan[j])) continue;
        score.hits.push_back({k, j, false});
        g.hits += 1;
        g.pay += static_cast<std::int32_t>(PayoutValue(rec.ResUmaTanHaito[j]));
      }
    } else {
      for (int j = 0; j < 3; ++j) {
        if (rec.ResUmaFuk3[j] != p) continue;
        score.hits.push_back({k, j, false});
        g.hits += 1;
        g.pay += static_cast<std::int32_t>(PayoutValue(rec.ResUmaFuk3Haito[j]));
      }
    }
  }
}

ReportTotals TotalsOf(const std::vector<VenueGroup>& groups) {
  ReportTotals t;
  for (const VenueGroup& v : groups) {
    t.pay += v.pay;
    t.purchase += std::int64_t{v.bets} * 100;
    t.hits += v.hits;
    t.races += v.races;
    t.axisHits += v.axisHits;
    t.widePay += v.widePay;
    t.widePurchase += std::int64_t{v.wideBets} * 100;
    t.wideHits += v.wideHits;
  }
  return t;
}

}  // namespace

BatchScore ScoreBatch(const BatchTable& table, ReportKind kind) {
  BatchScore score;
  score.kind = kind;
  const int n = table.BatchCount();
  score.races.resize(static_cast<std::size_t>(n));
  for (int r = 0; r < n; ++r) {
    const BatchRecord& rec = table.Records[r];
    // A record with a day mark other than "1" never opens a group, so it joins the current group
    // even when its venue differs.
    if ((score.groups.empty() || rec.Venue != score.groups.back().venue) && rec.DayMark == "1")
      score.groups.push_back(VenueGroup{rec.Venue});
    RaceScore& race = score.races[static_cast<std::size_t>(r)];
    race.group = static_cast<int>(score.groups.size()) - 1;
    // Races that lack either picks or results keep scored false and count in no total.
    if (rec.Predicted && rec.HasResults) {
      // A race before the first group is scored too (its hits show) but counts in no group.
      VenueGroup scratch;
      race.scored = true;
      // group is -1 for records before the first group; their counters go into a throwaway group,
      // so they add nothing to the totals.
      ScoreRace(race, rec, kind, race.group >= 0 ? score.groups.back() : scratch);
    }
  }
  score.totals = TotalsOf(score.groups);
  return score;
}

}  // namespace tw
