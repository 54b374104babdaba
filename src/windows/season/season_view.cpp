/*
 * Turns a season result into what the season window shows. FillSeasonGrid lays out the header
 * columns, then writes one row per venue and a last total row through FillLine. SeasonChartsOf
 * adds each unpacked archive's profit to its race day, which SeasonDayOf takes from the file name
 * or the batch date. A std::map keeps those days in date order and gives a running cumulative,
 * while the venue rates come straight from the summary. SeasonDayLabels and SeasonDayAxisTitle
 * then read those day points to build the chart's day axis.
 */
#include "windows/season/season_view.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "analysis/verification/report_format.h"

namespace tw {
namespace {

void FillLine(GridModel& grid, int row, const SeasonLine& line) {
  grid.SetText(row, kSeasonVenue, line.venue);
  grid.SetText(row, kSeasonRaces, std::to_string(line.races));
  grid.SetText(row, kSeasonHits, std::to_string(line.hits));
  grid.SetText(row, kSeasonPurchase, FormatThousands(line.purchase));
  grid.SetText(row, kSeasonPayout, FormatThousands(line.payout));
  grid.SetText(row, kSeasonHitRate, line.HitRate());
  grid.SetText(row, kSeasonReturnRate, line.ReturnRate());
}

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A zero whole gives 0 rather than a division by zero; otherwise, for example, 3 hits in 12 races
// gives 25.0.
double Percent(std::int64_t part, std::int64_t whole) {
  return whole == 0 ? 0.0 : double(part) / double(whole) * 100.0;
}

bool IsDate(const std::string& day) { return day.size() == 8 && AllDigits(day); }

// "20260103" -> "1/3".
std::string MonthDay(const std::string& day) {
  // Text that is not yyyymmdd passes through unchanged. stoi drops the leading zeros: in
  // "20260103", "01" becomes 1 and "03" becomes 3.
  if (!IsDate(day)) return day;
  return std::to_string(std::stoi(day.substr(4, 2))) + "/" + std::to_string(std::stoi(day.substr(6, 2)));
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
  if (!summary) return;
  // One data row per venue plus one for the total; the first data row is the row right after the
  // fixed header rows.
  grid.SetDataRows(static_cast<int>(summary->venues.size()) + 1);
  int row = grid.FixedRows();
  for (const SeasonLine& line : summary->venues) FillLine(grid, row++, line);
  FillLine(grid, row, summary->total);
}

std::string SeasonDayOf(const SeasonArchive& archive) {
  const std::string& name = archive.file;
  // Twelve characters are eight digits plus ".lzh". The extension is lowercased so ".LZH" also
  // matches, and the digits are the eight characters just before it.
  if (name.size() >= 12) {
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string digits = name.substr(name.size() - 12, 8);
    if (ext == ".lzh" && AllDigits(digits)) return digits;
  }
  return AllDigits(archive.batchDateFile) ? archive.batchDateFile : std::string();
}

std::vector<SeasonAxisLabel> SeasonDayLabels(const std::vector<SeasonDayPoint>& days, std::size_t maxLabels) {
  std::vector<SeasonAxisLabel> labels;
  if (days.empty() || maxLabels == 0) return labels;
  // Ceiling division keeps the labels within maxLabels: 30 days with maxLabels 7 gives step 5, so
  // labels go on days 1, 6, 11, 16, 21 and 26 (positions count from 1).
  const std::size_t step = (days.size() + maxLabels - 1) / maxLabels;
  for (std::size_t i = 0; i < days.size(); i += step) labels.push_back({double(i + 1), MonthDay(days[i].day)});
  return labels;
}

std::string SeasonDayAxisTitle(const std::vector<SeasonDayPoint>& days) {
  std::string first, last;
  for (const SeasonDayPoint& point : days) {
    if (!IsDate(point.day)) continue;
    const std::string year = point.day.substr(0, 4);
    // Four-digit year strings compare in the same order as the years they stand for.
    if (first.empty() || year < first) first = year;
    if (last.empty() || year > last) last = year;
  }
  if (first.empty()) return "開催日";
  return "開催日 (" + first + "年" + (last == first ? std::string() : "〜" + last + "年") + ")";
}

SeasonCharts SeasonChartsOf(const SeasonResult& result) {
  SeasonCharts charts;
  std::map<std::string, std::int64_t> byDay;
  for (const SeasonArchive& a : result.archives) {
    if (!a.error.empty()) continue;
    const std::string day = SeasonDayOf(a);
    if (day.empty()) continue;
    // Several archives of the same day add up into one point. The map's yyyymmdd keys sort in date
    // order for the cumulative pass below.
    byDay[day] += a.line.payout - a.line.purchase;
  }
  std::int64_t cumulative = 0;
  for (const auto& [day, profit] : byDay) {
    cumulative += profit;
    charts.days.push_back({day, profit, cumulative});
  }
  for (const SeasonLine& l : result.summary.venues)
    charts.venues.push_back({l.venue, Percent(l.hits, l.races), Percent(l.payout, l.purchase)});
  return charts;
}

}  // namespace tw
