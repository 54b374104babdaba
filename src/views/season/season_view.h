#pragma once
// What the season window shows of a season result: the summary grid (per venue and in total) and
// the series of its two charts.
#include <cstdint>
#include <string>
#include <vector>

#include "prediction/batch/season.h"
#include "views/grid/grid_model.h"

namespace tw {

// Columns of the summary grid.
enum SeasonColumn { kSeasonVenue, kSeasonRaces, kSeasonHits, kSeasonPurchase, kSeasonPayout, kSeasonHitRate,
                    kSeasonReturnRate, kSeasonColumnCount };

// Lays out the summary grid (one header row) and fills one row per venue in the order of the
// summary, then the total ("合計"): races, hits, bought and returned yen, hit rate and return rate
// as SeasonLine gives them. No data row without a result.
void FillSeasonGrid(GridModel& grid, const SeasonSummary* summary);

struct SeasonDayPoint {
  std::string day;             // yyyymmdd
  std::int64_t profit = 0;     // the day's payout - purchase, yen
  std::int64_t cumulative = 0; // the season's profit up to and with this day
};

struct SeasonVenueRates {
  std::string venue;
  double hitRate = 0;     // %
  double returnRate = 0;  // %
};

struct SeasonCharts {
  std::vector<SeasonDayPoint> days;       // race days in date order
  std::vector<SeasonVenueRates> venues;   // in the summary's venue order
};

// The race day of an archive: the eight digits before ".lzh" in its name (venue + yyyymmdd +
// ".lzh"), otherwise its BatchDateFile; empty when neither names one.
std::string SeasonDayOf(const SeasonArchive& archive);

// The chart series of a result. Archives that could not be unpacked add nothing; the last
// cumulative profit equals the total's payout - purchase when every archive names its day.
SeasonCharts SeasonChartsOf(const SeasonResult& result);

}  // namespace tw
