/*
 * Builds a batch's verification report. BuildReport scores the table and lays out a 31-column
 * detail grid with one row per record: row r holds record r-1, matching the window's RecordOf. It
 * fills each row by report kind and colours venues and hits. When at least one venue group was
 * scored, it also builds the summary grid (one row per group, then a total) and the six status
 * texts. Wide columns appear only in quinella reports with PAT type 0.
 */
#include "windows/day_verification/verification_report.h"

#include "analysis/verification/report_format.h"
#include "base/text/numbers.h"

namespace tw {
namespace {

constexpr Rgb kAxisHit = 0xFFFF80;
constexpr Rgb kSecondHit = 0x80FFFF;
constexpr Rgb kPickHit = 0xFFC0C0;
constexpr Rgb kResultHit = 0xFFFF80;
constexpr Rgb kPayoutHitText = 0xFF0000;
constexpr Rgb kWidePayoutHitText = 0x0000FF;
constexpr Rgb kTotalRow = 0xE0E0E0;
constexpr Rgb kSummaryHeaderText = 0x0000FF;

const char* const kPointHeaders[8] = {"１点", "２点", "３点", "４点", "５点", "６点", "７点", "８点"};

// Column 0 holds the venue and day, 1 the race, 2 the axis horse, 3..10 eight picks, 11 the
// verdict, 12..29 result and payout pairs, and 30 the race title. A quinella report has three
// quinella pairs and six wide pairs. The other kinds have six pairs at 12..23 and give 24..29 zero
// width.
std::vector<GridColumn> DetailColumns(ReportKind kind) {
  std::vector<GridColumn> cols(31);
  cols[0] = {"馬場", 900, CellAlign::CentreBottom};
  cols[1] = {"発走", 500, CellAlign::CentreBottom};
  cols[2] = {"軸馬", 500, CellAlign::CentreBottom};
  const int pickWidth = kind == ReportKind::Trio ? 1000 : 800;
  for (int k = 0; k < 8; ++k) cols[3 + k] = {kPointHeaders[k], pickWidth, CellAlign::CentreBottom};
  if (kind == ReportKind::Quinella) {
    cols[11] = {"123人気ｵｯｽﾞ 評価", 2000, CellAlign::CentreBottom};
    for (int j = 0; j < 3; ++j) {
      cols[12 + 2 * j] = {"馬連", 800, CellAlign::CentreBottom};
      cols[13 + 2 * j] = {"結果", 1000, CellAlign::RightBottom};
    }
    for (int j = 0; j < 6; ++j) {
      cols[18 + 2 * j] = {"ﾜｲﾄﾞ", 800, CellAlign::CentreBottom};
      cols[19 + 2 * j] = {"結果", 900, CellAlign::RightBottom};
    }
  } else {
    cols[11] = {"評価", 600, CellAlign::CentreBottom};
    const char* combination = kind == ReportKind::Exacta ? "馬単" : "３連複";
    const int combinationWidth = kind == ReportKind::Exacta ? 800 : 1000;
    for (int j = 0; j < 6; ++j) {
      cols[12 + 2 * j] = {combination, combinationWidth, CellAlign::CentreBottom};
      cols[13 + 2 * j] = {"結果", 1000, CellAlign::RightBottom};
    }
    for (int c = 24; c <= 29; ++c) cols[c] = {"", 0, c % 2 == 0 ? CellAlign::CentreBottom : CellAlign::RightBottom};
  }
  cols[30] = {"開催", 3000, CellAlign::LeftBottom};
  return cols;
}

void SetupDetail(GridModel& grid, ReportKind kind, int rows) {
  grid.Setup(DetailColumns(kind), CellAlign::CentreBottom, 10);
  grid.SetDataRows(rows);
  // Row 0 is the header, so the data rows are 1..rows.
  for (int r = 1; r <= rows; ++r) {
    grid.EditCell(r, 0).fontSize = 9;
    grid.EditCell(r, 11).fontSize = 9;
    grid.EditCell(r, 30).fontSize = 10;
  }
}

// A numeric day is padded to two digits: " 3" gives the venue followed by "03日", and "12" gives
// "12日". A non-numeric day is kept as written, and a blank day gives the venue alone.
std::string VenueDayText(const BatchRecord& rec) {
  const std::string_view day = Trim(rec.DayNo);
  if (day.empty()) return rec.Venue;
  const bool numeric = day.find_first_not_of("0123456789") == std::string_view::npos;
  if (!numeric) return rec.Venue + std::string(day) + "日";
  std::string two = std::to_string(IntegerValue(day));
  if (two.size() < 2) two.insert(two.begin(), '0');
  return rec.Venue + two + "日";
}

void FillQuinellaRow(GridModel& grid, int row, const BatchRecord& rec) {
  // Unpredicted races leave their whole row blank, title included.
  if (!rec.Predicted) return;
  const bool bracket = rec.IsBracketRace();
  grid.EditCell(row, 0).text = VenueDayText(rec);
  grid.EditCell(row, 1).text = rec.RaceNo;
  grid.EditCell(row, 2).text = rec.AxisHorse;
  // Bracket races fill six picks and three bracket results, and leave the wide columns empty.
  const int picks = bracket ? 6 : 8;
  for (int k = 0; k < picks; ++k) grid.EditCell(row, 3 + k).text = rec.PickUmaRen[k];
  grid.EditCell(row, 11).text = rec.FavOdds + " " + rec.Verdict;
  if (rec.HasResults) {
    for (int j = 0; j < 3; ++j) {
      grid.EditCell(row, 12 + 2 * j).text = bracket ? rec.ResWakRen[j] : rec.ResUmaRen[j];
      grid.EditCell(row, 13 + 2 * j).text = bracket ? rec.ResWakHaito[j] : rec.ResUmaHaito[j];
    }
    if (!bracket) {
      for (int j = 0; j < 6; ++j) {
        grid.EditCell(row, 18 + 2 * j).text = rec.ResWideRen[j];
        grid.EditCell(row, 19 + 2 * j).text = rec.ResWideHaito[j];
      }
    }
  }
  grid.EditCell(row, 30).text = rec.RaceNo + "R " + rec.RaceTitle;
}

void FillExactaTrioRow(GridModel& grid, int row, const BatchRecord& rec, ReportKind kind) {
  // An exacta or trio row is filled when the race was predicted or has results. Exacta shows six
  // results and trio three.
  if (!rec.Predicted && !rec.HasResults) return;
  const bool exacta = kind == ReportKind::Exacta;
  grid.EditCell(row, 0).text = VenueDayText(rec);
  grid.EditCell(row, 1).text = rec.RaceNo;
  grid.EditCell(row, 2).text = rec.AxisHorse;
  for (int k = 0; k < 8; ++k) grid.EditCell(row, 3 + k).text = exacta ? rec.PickUmaTan[k] : rec.PickUmaFuk3[k];
  grid.EditCell(row, 11).text = rec.Verdict;
  if (rec.HasResults) {
    const int results = exacta ? 6 : 3;
    for (int j = 0; j < results; ++j) {
      grid.EditCell(row, 12 + 2 * j).text = exacta ? rec.ResUmaTan[j] : rec.ResUmaFuk3[j];
      grid.EditCell(row, 13 + 2 * j).text = exacta ? rec.ResUmaTanHaito[j] : rec.ResUmaFuk3Haito[j];
    }
  }
  grid.EditCell(row, 30).text = rec.RaceNo + "R " + rec.RaceTitle;
}

void MarkHit(GridModel& grid, int row, int pick, int result, Rgb payoutText) {
  // A pick of -1 marks no pick cell. The payout sits in the column right after its result.
  if (pick >= 0) grid.EditCell(row, 3 + pick).back = kPickHit;
  grid.EditCell(row, result).back = kResultHit;
  grid.EditCell(row, result + 1).fore = payoutText;
}

// The colours of a scored race: axis and second horse, each hit pick, its result and payout.
void ColourRace(GridModel& grid, int row, const RaceScore& score) {
  if (score.axisHit) grid.EditCell(row, 2).back = kAxisHit;
  // The second horse's hit colours the race-number column.
  if (score.secondHit) grid.EditCell(row, 1).back = kSecondHit;
  for (const PickHit& hit : score.hits) {
    // Wide hits mark only their result pair, never a pick cell.
    if (hit.wide)
      MarkHit(grid, row, -1, 18 + 2 * hit.slot, kWidePayoutHitText);
    else
      MarkHit(grid, row, hit.pick, 12 + 2 * hit.slot, kPayoutHitText);
  }
}

// A rate is written only when its numerator or denominator is nonzero, and never over a zero.
void SetRate(GridCell& cell, std::int64_t numerator, std::int64_t denominator) {
  if (denominator == 0) return;
  // For example, 3 hits over 12 races gives 25.0.
  cell.text = FormatOneDecimal(static_cast<double>(numerator) / static_cast<double>(denominator) * 100.0);
}

void BuildSummary(BatchReport& report, int batchCount, bool wideColumns) {
  GridModel& grid = report.summary;
  grid = EmptySummaryGrid();
  const int groupCount = static_cast<int>(report.groups.size());
  // Group rows are 1..groupCount, and the total row comes right after them.
  grid.SetDataRows(groupCount + 1);
  const ReportTotals& t = report.totals;
  for (int g = 0; g < groupCount; ++g) {
    const VenueGroup& v = report.groups[g];
    const int row = g + 1;
    // Each bet costs 100, computed in 64 bits so large bet counts cannot overflow.
    const std::int64_t purchase = std::int64_t{v.bets} * 100;
    const std::int64_t widePurchase = std::int64_t{v.wideBets} * 100;
    grid.EditCell(row, 0).text = v.venue;
    grid.EditCell(row, 0).back = VenueColour(v.venue);
    grid.EditCell(row, 1).text = FormatThousands(v.pay);
    // A group with neither bets nor payout leaves its purchase, profit and return cells empty.
    if (v.bets != 0 || v.pay != 0) {
      grid.EditCell(row, 2).text = FormatThousands(purchase);
      grid.EditCell(row, 3).text = FormatThousands(v.pay - purchase);
      SetRate(grid.EditCell(row, 5), v.pay, purchase);
    }
    SetRate(grid.EditCell(row, 4), v.hits, v.races);
    SetRate(grid.EditCell(row, 6), v.axisHits, v.races);
    if (wideColumns) {
      grid.EditCell(row, 7).text = FormatThousands(v.widePay);
      grid.EditCell(row, 8).text = FormatThousands(widePurchase);
      grid.EditCell(row, 9).text = FormatThousands(v.widePay - widePurchase);
      SetRate(grid.EditCell(row, 10), v.wideHits, v.races);
      SetRate(grid.EditCell(row, 11), v.widePay, widePurchase);
    }
  }
  const int total = groupCount + 1;
  grid.EditCell(total, 0).text = "合計";
  grid.EditCell(total, 1).text = FormatThousands(t.pay);
  grid.EditCell(total, 2).text = FormatThousands(t.purchase);
  grid.EditCell(total, 3).text = FormatThousands(t.pay - t.purchase);
  SetRate(grid.EditCell(total, 4), t.hits, t.races);
  SetRate(grid.EditCell(total, 5), t.pay, t.purchase);
  // The total's axis rate is taken over every record (batchCount), while the group rows use each
  // group's race count.
  SetRate(grid.EditCell(total, 6), t.axisHits, batchCount);
  if (wideColumns) {
    grid.EditCell(total, 7).text = FormatThousands(t.widePay);
    grid.EditCell(total, 8).text = FormatThousands(t.widePurchase);
    grid.EditCell(total, 9).text = FormatThousands(t.widePay - t.widePurchase);
    SetRate(grid.EditCell(total, 10), t.wideHits, t.races);
    SetRate(grid.EditCell(total, 11), t.widePay, t.widePurchase);
  }
  for (int c = 0; c < grid.ColumnCount(); ++c) grid.EditCell(total, c).back = kTotalRow;

  std::array<std::string, 6>& s = report.status;
  s[0] = "的中額 " + FormatThousands(t.pay);
  s[1] = "購入額 " + FormatThousands(t.purchase);
  s[2] = "利益額 " + FormatThousands(t.pay - t.purchase);
  // A rate whose denominator is zero keeps the plain label from InitialStatusTexts.
  if (t.races != 0) s[3] = "的中率 " + FormatOneDecimal(double(t.hits) / double(t.races) * 100.0) + "%";
  if (t.purchase != 0) s[4] = "回収率 " + FormatOneDecimal(double(t.pay) / double(t.purchase) * 100.0) + "%";
  if (batchCount != 0) s[5] = "軸馬率 " + FormatOneDecimal(double(t.axisHits) / double(batchCount) * 100.0) + "%";
}

}  // namespace

// These are the label-only texts the panels show before any report or when a rate cannot be taken.
std::array<std::string, 6> InitialStatusTexts() { return {"的中額", "購入額", "利益額", "的中率", "回収率", "軸馬率"}; }

// Venues are coloured in pairs. Any other venue gets the button-face colour.
Rgb VenueColour(const std::string& venue) {
  if (venue == "札幌" || venue == "函館") return 0xFFFFC0;
  if (venue == "福島" || venue == "新潟") return 0xE0E0E0;
  if (venue == "東京" || venue == "中山") return 0x80FF80;
  if (venue == "阪神" || venue == "京都") return 0xC0C0FF;
  if (venue == "中京" || venue == "小倉") return 0xFFE0C0;
  return colour::kButtonFace;
}

// A header row with twelve columns and no data rows; headers 1..6 get the header text colour.
GridModel EmptySummaryGrid() {
  GridModel grid;
  grid.Setup({{"開催", 500, CellAlign::CentreBottom},
              {"的中額", 1000, CellAlign::CentreBottom},
              {"購入額", 1000, CellAlign::CentreBottom},
              {"利益額", 1000, CellAlign::CentreBottom},
              {"的中率", 800, CellAlign::CentreBottom},
              {"回収率", 800, CellAlign::CentreBottom},
              {"軸馬率", 800, CellAlign::CentreBottom},
              {"ワ的中", 1000, CellAlign::CentreBottom},
              {"ワ購入", 1000, CellAlign::CentreBottom},
              {"ワ利益", 1000, CellAlign::CentreBottom},
              {"ワ的中", 800, CellAlign::CentreBottom},
              {"ワ回収", 800, CellAlign::CentreBottom}},
             CellAlign::CentreBottom, 9);
  for (int c = 1; c <= 6; ++c) grid.EditCell(0, c).fore = kSummaryHeaderText;
  return grid;
}

BatchReport BuildReport(const BatchTable& table, ReportKind kind, int patType) {
  BatchScore score = ScoreBatch(table, kind);
  BatchReport report;
  report.kind = kind;
  report.status = InitialStatusTexts();
  report.summary = EmptySummaryGrid();
  const int n = table.BatchCount();
  SetupDetail(report.detail, kind, n);

  for (int r = 1; r <= n; ++r) {
    const BatchRecord& rec = table.Records[r - 1];
    if (kind == ReportKind::Quinella)
      FillQuinellaRow(report.detail, r, rec);
    else
      FillExactaTrioRow(report.detail, r, rec, kind);
    const RaceScore& race = score.races[static_cast<std::size_t>(r - 1)];
    // A race with group -1 belongs to no venue group and keeps the default background.
    if (race.group >= 0) report.detail.EditCell(r, 0).back = VenueColour(score.groups[race.group].venue);
    if (race.scored) ColourRace(report.detail, r, race);
  }

  report.groups = std::move(score.groups);
  report.totals = score.totals;
  // Without any group, the summary stays an empty header grid and the status keeps its labels,
  // which Show then leaves as they were.
  if (!report.groups.empty()) BuildSummary(report, n, kind == ReportKind::Quinella && patType == 0);
  return report;
}

BatchReport ShowQuinellaReport(const BatchTable& table, int patType) {
  return BuildReport(table, ReportKind::Quinella, patType);
}

// 0 gives an exacta report and any other value a trio report. patType 0 is passed, but only
// quinella reports use it.
BatchReport ShowExactaTrioReport(const BatchTable& table, int kind) {
  return BuildReport(table, kind == 0 ? ReportKind::Exacta : ReportKind::Trio, 0);
}

}  // namespace tw
