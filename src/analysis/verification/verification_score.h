#pragma once
// How the picks of a batch scored against the results: which numbers of each race hit, and the
// counters of each venue group with their totals. The verification window draws its grids from
// this (colours of the hits, figures of the groups); the season adds up the groups.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/verification/batch_table.h"

namespace tw {

enum class ReportKind { Quinella = 0, Exacta = 1, Trio = 2 };

// Counters of one venue group, for the report's own bet type (quinella or bracket quinella in the
// quinella report, exacta or trio in the others) and, in the quinella report, for wide.
struct VenueGroup {
  std::string venue;
  std::int32_t races = 0;
  std::int32_t axisHits = 0;
  std::int32_t hits = 0;
  std::int32_t bets = 0;
  std::int32_t pay = 0;
  std::int32_t wideHits = 0;
  std::int32_t wideBets = 0;
  std::int32_t widePay = 0;
};

struct ReportTotals {
  std::int64_t pay = 0, purchase = 0, hits = 0, races = 0, axisHits = 0;
  std::int64_t widePay = 0, widePurchase = 0, wideHits = 0;
};

// One hit of a race: a pick (0..7) that equals a result, or in the quinella report also a wide
// result (pick -1) that equals a pick. slot is the result's place: 0..2 (or 0..5 for exacta) among
// the results of the report's own bet type, 0..5 among the wide results.
struct PickHit {
  int pick = -1;
  int slot = 0;
  bool wide = false;
};

struct RaceScore {
  int group = -1;          // index of the race's venue group; -1 before the first day's first race
  bool scored = false;     // predicted and with results (scored even when in no group)
  bool axisHit = false;    // the axis horse (or its bracket) is in a result
  bool secondHit = false;  // so is the second horse
  std::vector<PickHit> hits;
};

struct BatchScore {
  ReportKind kind = ReportKind::Quinella;
  std::vector<RaceScore> races;  // one per record of the table, in its order
  std::vector<VenueGroup> groups;
  ReportTotals totals;
};

// Scores every record of the table. A new venue group starts at each first race of a day
// (DayMark "1") whose venue differs from the group before.
BatchScore ScoreBatch(const BatchTable& table, ReportKind kind);

}  // namespace tw
