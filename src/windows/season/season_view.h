#pragma once
// What the season window shows of a season result: the summary grid (per venue and in total) and
// the series of its two charts.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/verification/season.h"
#include "windows/grid/grid_model.h"

namespace tw {

// Columns of the summary grid.
enum SeasonColumn {
  kSeasonVenue,
  kSeasonRaces,
  kSeasonHits,
  kSeasonPurchase,
  kSeasonPayout,
  kSeasonHitRate,
  kSeasonReturnRate,
  kSeasonColumnCount
};

// Lays out the summary grid (one header row) and fills one row per venue in the order of the
// summary, then the total ("合計"): races, hits, bought and returned yen (with thousands
// separators: "12,300"), hit rate and return rate as SeasonLine gives them. No data row without a
// result.
void FillSeasonGrid(GridModel& grid, const SeasonSummary* summary);

struct SeasonDayPoint {
  std::string day;              // yyyymmdd
  std::int64_t profit = 0;      // the day's payout - purchase, yen
  std::int64_t cumulative = 0;  // the season's profit up to and with this day
};

struct SeasonVenueRates {
  std::string venue;
  double hitRate = 0;     // %
  double returnRate = 0;  // %
};

struct SeasonCharts {
  std::vector<SeasonDayPoint> days;      // race days in date order
  std::vector<SeasonVenueRates> venues;  // in the summary's venue order
};

// The race day of an archive: the eight digits before ".lzh" in its name (venue + yyyymmdd +
// ".lzh"), otherwise its BatchDateFile; empty when neither names one.
std::string SeasonDayOf(const SeasonArchive& archive);

// A label of the profit chart's day axis: the race day at position (the days count from 1).
struct SeasonAxisLabel {
  double position = 0;
  std::string text;  // "1/3": month/day
};

// The labels of the day axis: every race day while there are at most maxLabels, otherwise every
// n-th day from the first, n as small as keeps them to maxLabels. A day that is not yyyymmdd shows
// as it is.
std::vector<SeasonAxisLabel> SeasonDayLabels(const std::vector<SeasonDayPoint>& days, std::size_t maxLabels);
// The day axis' title with the years it covers: "開催日 (2026年)", "開催日 (2025年〜2026年)";
// "開催日" without days.
std::string SeasonDayAxisTitle(const std::vector<SeasonDayPoint>& days);

// The chart series of a result. Archives that could not be unpacked add nothing; the last
// cumulative profit equals the total's payout - purchase when every archive names its day.
SeasonCharts SeasonChartsOf(const SeasonResult& result);

}  // namespace tw
