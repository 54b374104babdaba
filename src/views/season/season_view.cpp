/*
 * Turns a season result into what its window shows. FillSeasonGrid lays out and fills the summary
 * grid, and SeasonDayOf finds the race day of one archive. SeasonChartsOf uses those days to sum
 * profit per day, and takes the hit and return rates per venue for the two charts.
 */
#include "views/season/season_view.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace tw {
namespace {

void FillLine(GridModel& grid, int row, const SeasonLine& line) {
  grid.SetText(row, kSeasonVenue, line.venue);
  grid.SetText(row, kSeasonRaces, std::to_string(line.races));
  grid.SetText(row, kSeasonHits, std::to_string(line.hits));
  grid.SetText(row, kSeasonPurchase, std::to_string(line.purchase));
  grid.SetText(row, kSeasonPayout, std::to_string(line.payout));
  grid.SetText(row, kSeasonHitRate, line.HitRate());
  grid.SetText(row, kSeasonReturnRate, line.ReturnRate());
}

bool AllDigits(const std::string& s) {
  // An empty string is not all digits, so an empty BatchDateFile gives no day.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

double Percent(std::int64_t part, std::int64_t whole) {
  // A zero whole gives 0% instead of a division by zero, e.g. for a venue with no purchases.
  return whole == 0 ? 0.0 : double(part) / double(whole) * 100.0;
}

}  // namespace

void FillSeasonGrid(GridModel& grid, const SeasonSummary* summary) {
  GridUpdate update(grid);
  std::vector<GridColumn> columns = {
      {"場", 900, CellAlign::LeftBottom},       {"レース数", 900, CellAlign::RightBottom},
      {"的中数", 900, CellAlign::RightBottom},  {"購入額", 1200, CellAlign::RightBottom},
      {"払戻額", 1200, CellAlign::RightBottom}, {"的中率", 900, CellAlign::RightBottom},
      {"回収率", 900, CellAlign::RightBottom}};
  grid.Setup(columns, CellAlign::CentreBottom, 9.0);
  grid.SetFixedColumns(1);
  // Without a summary the grid keeps its header row and columns but gets no data rows.
  if (!summary) return;
  // There is one row per venue plus one for the total.
  grid.SetDataRows(static_cast<int>(summary->venues.size()) + 1);
  int row = grid.FixedRows();
  for (const SeasonLine& line : summary->venues) FillLine(grid, row++, line);
  FillLine(grid, row, summary->total);
}

std::string SeasonDayOf(const SeasonArchive& archive) {
  const std::string& name = archive.file;
  // At least 12 characters are needed for eight digits plus ".lzh": "TK20240512.lzh" gives ".lzh"
  // and "20240512".
  if (name.size() >= 12) {
    std::string ext = name.substr(name.size() - 4);
    // The extension is lower-cased, so ".LZH" matches too.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string digits = name.substr(name.size() - 12, 8);
    if (ext == ".lzh" && AllDigits(digits)) return digits;
  }
  return AllDigits(archive.batchDateFile) ? archive.batchDateFile : std::string();
}

SeasonCharts SeasonChartsOf(const SeasonResult& result) {
  SeasonCharts charts;
  // A map keyed by yyyymmdd text iterates in date order, and archives of the same day add into one
  // point.
  std::map<std::string, std::int64_t> byDay;
  for (const SeasonArchive& a : result.archives) {
    // Archives with an error add nothing to the days.
    if (!a.error.empty()) continue;
    const std::string day = SeasonDayOf(a);
    if (day.empty()) continue;
    byDay[day] += a.line.payout - a.line.purchase;
  }
  std::int64_t cumulative = 0;
  for (const auto& [day, profit] : byDay) {
    // This is a running total: profits 500 and -200 give cumulative 500, then 300.
    cumulative += profit;
    charts.days.push_back({day, profit, cumulative});
  }
  for (const SeasonLine& l : result.summary.venues)
    charts.venues.push_back({l.venue, Percent(l.hits, l.races), Percent(l.payout, l.purchase)});
  return charts;
}

}  // namespace tw
