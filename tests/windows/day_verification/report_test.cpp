/*
 * Tests the two day-verification reports built from a BatchTable. ShowQuinellaReport and
 * ShowExactaTrioReport turn each record into a row of a 31-column detail grid and colour picks,
 * axis and second horse that appear in the published results. They group the counted races by
 * venue and fill a summary grid and six status texts from the group totals. PairRace gives one
 * fully filled 12-runner record, and the other cases change a few of its fields to get a bracket
 * race, a dead heat, or an unpredicted or unpublished race. The report_format number helpers are
 * tested first because the summary texts are built with them.
 */
#include <gtest/gtest.h>

#include "analysis/verification/report_format.h"
#include "windows/day_verification/verification_report.h"

namespace tw {
namespace {

// A 12-runner race with picks and published results.
BatchRecord PairRace(const std::string& venue, const std::string& raceNo) {
  // Its DayMark "1" lets it open a venue group. Its results hold one quinella, three wide pairs,
  // one exacta and one trio, so each report kind finds a hit.
  BatchRecord r;
  r.Stored = true;
  r.DayMark = "1";
  r.Runners = 12;
  r.Venue = venue;
  r.DayNo = "8";
  r.RaceNo = raceNo;
  r.RaceTitle = "サラ系３歳未勝利";
  r.Predicted = true;
  r.AxisHorse = "3";
  r.SecondHorse = "7";
  r.Verdict = "順当";
  r.FavOdds = " 2.1  3.4  5.6";
  r.PickUmaRen = {" 3- 7", " 3- 5", " 1- 3", " 3-10", " 5- 7", " 1- 7", " 7-10", " 1- 5"};
  r.PickUmaTan = {" 3> 7", " 3> 5", " 3> 1", " 3>10", " 7> 5", " 7> 1", " 7>10", " 7> 3"};
  r.PickUmaFuk3 = {" 3- 5- 7", " 1- 3- 7", " 3- 7-10", "", "", "", "", ""};
  r.HasResults = true;
  r.ResUmaRen = {" 3- 5", "", ""};
  r.ResUmaHaito = {"1,230", "", ""};
  r.ResWideRen = {" 3- 5", " 5- 9", " 3- 9", "", "", ""};
  r.ResWideHaito = {"420", "1,010", "880", "", "", ""};
  r.ResUmaTan = {" 5> 3", "", "", "", "", ""};
  r.ResUmaTanHaito = {"2,950", "", "", "", "", ""};
  r.ResUmaFuk3 = {" 3- 5- 9", "", ""};
  r.ResUmaFuk3Haito = {"4,400", "", ""};
  return r;
}

// Eight runners make this a bracket race. The quinella report then matches bracket picks against
// ResWakRen and ignores wide results, and the two quinella picks give two bets.
BatchRecord BracketRace() {
  BatchRecord r = PairRace("東京", " 2");
  r.Runners = 8;
  r.PickUmaRen = {" 3- 7", " 3- 5", "", "", "", "", "", ""};
  r.PickWakRen = {"3-7", "3-5", "", "", "", "", "", ""};
  r.ResWakRen = {"3-5", "", ""};
  r.ResWakHaito = {"650", "", ""};
  return r;
}

// FormatOneDecimal rounds 12.25 up to 12.3. PayoutValue drops commas and reads an empty text as 0.
// MidChars counts from 1, so from position 4 it takes 2 characters of " 3- 5- 9" and gets " 5".
TEST(ReportFormat, NumberForms) {
  EXPECT_EQ(FormatThousands(0), "0");
  EXPECT_EQ(FormatThousands(1234567), "1,234,567");
  EXPECT_EQ(FormatThousands(-1200), "-1,200");
  EXPECT_EQ(FormatOneDecimal(150.0), "150.0");
  EXPECT_EQ(FormatOneDecimal(12.25), "12.3");
  EXPECT_EQ(FormatOneDecimal(100.0 / 3.0), "33.3");
  EXPECT_EQ(RightAlign2("3"), " 3");
  EXPECT_EQ(RightAlign2("12"), "12");
  EXPECT_EQ(PayoutValue("12,340"), 12340);
  EXPECT_EQ(PayoutValue(""), 0);
  EXPECT_EQ(MidChars(" 3- 5- 9", 4, 2), " 5");
}

TEST(QuinellaReport, PairRaceRowAndHits) {
  BatchTable table;
  table.Records.push_back(PairRace("東京", "11"));
  BatchReport rep = ShowQuinellaReport(table, 0);
  const GridModel& g = rep.detail;
  ASSERT_EQ(g.ColumnCount(), 31);
  ASSERT_EQ(g.RowCount(), 2);
  // The header of column 11 names both parts of that column: the favourite odds and the verdict.
  EXPECT_EQ(g.Cell(0, 11).text, "123人気ｵｯｽﾞ 評価");
  EXPECT_EQ(g.Column(30).width, 3000);
  EXPECT_EQ(g.Column(13).align, CellAlign::RightBottom);
  // Column 0 joins the venue with the zero-padded DayNo and takes the venue's colour.
  EXPECT_EQ(g.Cell(1, 0).text, "東京08日");
  EXPECT_EQ(g.Cell(1, 0).back, 0x80FF80u);
  EXPECT_EQ(g.Cell(1, 0).fontSize, 9);
  EXPECT_EQ(g.Cell(1, 30).fontSize, 10);
  EXPECT_EQ(g.Cell(1, 1).text, "11");
  EXPECT_EQ(g.Cell(1, 3).text, " 3- 7");
  EXPECT_EQ(g.Cell(1, 10).text, " 1- 5");
  // Column 11 joins FavOdds and the verdict with one blank.
  EXPECT_EQ(g.Cell(1, 11).text, " 2.1  3.4  5.6 順当");
  EXPECT_EQ(g.Cell(1, 12).text, " 3- 5");
  EXPECT_EQ(g.Cell(1, 13).text, "1,230");
  EXPECT_EQ(g.Cell(1, 20).text, " 5- 9");
  EXPECT_EQ(g.Cell(1, 30).text, "11R サラ系３歳未勝利");
  // Axis 3 is in the quinella result; second horse 7 is not.
  EXPECT_EQ(g.Cell(1, 2).back, 0xFFFF80u);
  EXPECT_EQ(g.Cell(1, 1).back, colour::kWhite);
  // Pick 2 (" 3- 5") hit the quinella and the first wide result.
  EXPECT_EQ(g.Cell(1, 4).back, 0xFFC0C0u);
  EXPECT_EQ(g.Cell(1, 3).back, colour::kWhite);
  EXPECT_EQ(g.Cell(1, 12).back, 0xFFFF80u);
  EXPECT_EQ(g.Cell(1, 13).fore, 0xFF0000u);
  EXPECT_EQ(g.Cell(1, 18).back, 0xFFFF80u);
  EXPECT_EQ(g.Cell(1, 19).fore, 0x0000FFu);
  EXPECT_EQ(g.Cell(1, 20).back, colour::kWhite);

  // bets counts all eight non-empty picks, though only one of them hit.
  ASSERT_EQ(rep.groups.size(), 1u);
  const VenueGroup& v = rep.groups[0];
  EXPECT_EQ(v.races, 1);
  EXPECT_EQ(v.axisHits, 1);
  EXPECT_EQ(v.hits, 1);
  EXPECT_EQ(v.bets, 8);
  EXPECT_EQ(v.pay, 1230);
  EXPECT_EQ(v.wideHits, 1);
  EXPECT_EQ(v.widePay, 420);

  const GridModel& s = rep.summary;
  ASSERT_EQ(s.RowCount(), 3);
  EXPECT_EQ(s.Cell(0, 1).fore, 0x0000FFu);
  EXPECT_EQ(s.Cell(1, 0).text, "東京");
  EXPECT_EQ(s.Cell(1, 0).back, 0x80FF80u);
  EXPECT_EQ(s.Cell(1, 1).text, "1,230");
  // Each bet costs 100, so 8 bets make 800. Profit is 1,230 - 800 = 430, and recovery is 1230/800
  // = 153.75%, shown as 153.8. The wide columns give 420 - 800 = -380 and 420/800 = 52.5%.
  EXPECT_EQ(s.Cell(1, 2).text, "800");
  EXPECT_EQ(s.Cell(1, 3).text, "430");
  EXPECT_EQ(s.Cell(1, 4).text, "100.0");
  EXPECT_EQ(s.Cell(1, 5).text, "153.8");
  EXPECT_EQ(s.Cell(1, 6).text, "100.0");
  EXPECT_EQ(s.Cell(1, 7).text, "420");
  EXPECT_EQ(s.Cell(1, 9).text, "-380");
  EXPECT_EQ(s.Cell(1, 11).text, "52.5");
  EXPECT_EQ(s.Cell(2, 0).text, "合計");
  EXPECT_EQ(s.Cell(2, 5).back, 0xE0E0E0u);
  EXPECT_EQ(rep.status[0], "的中額 1,230");
  EXPECT_EQ(rep.status[1], "購入額 800");
  EXPECT_EQ(rep.status[2], "利益額 430");
  EXPECT_EQ(rep.status[3], "的中率 100.0%");
  EXPECT_EQ(rep.status[4], "回収率 153.8%");
  EXPECT_EQ(rep.status[5], "軸馬率 100.0%");
}

TEST(QuinellaReport, WideColumnsOnlyForPatTypeZero) {
  BatchTable table;
  table.Records.push_back(PairRace("東京", "11"));
  // Any kind other than 0 leaves the wide summary columns 7 to 11 blank in both the venue row and
  // the total row.
  BatchReport rep = ShowQuinellaReport(table, 1);
  for (int c = 7; c <= 11; ++c) {
    EXPECT_EQ(rep.summary.Cell(1, c).text, "") << c;
    EXPECT_EQ(rep.summary.Cell(2, c).text, "") << c;
  }
  EXPECT_EQ(rep.detail.Cell(1, 18).back, 0xFFFF80u);  // the hit is still coloured
}

TEST(QuinellaReport, BracketRaceComparesBracketsAndSkipsWide) {
  BatchTable table;
  table.Records.push_back(BracketRace());
  BatchReport rep = ShowQuinellaReport(table, 0);
  const GridModel& g = rep.detail;
  // Column 3 still shows the quinella pick text, while columns 12 and 13 show the bracket result
  // and its payout. Pick 2, "3-5", matches that result, so column 4 is marked.
  EXPECT_EQ(g.Cell(1, 3).text, " 3- 7");
  EXPECT_EQ(g.Cell(1, 12).text, "3-5");
  EXPECT_EQ(g.Cell(1, 13).text, "650");
  EXPECT_EQ(g.Cell(1, 18).text, "");  // no wide columns in a bracket race
  EXPECT_EQ(g.Cell(1, 4).back, 0xFFC0C0u);
  EXPECT_EQ(g.Cell(1, 2).back, 0xFFFF80u);  // axis 3 is in bracket result 3-5
  const VenueGroup& v = rep.groups.at(0);
  EXPECT_EQ(v.bets, 2);
  EXPECT_EQ(v.wideBets, 0);
  EXPECT_EQ(v.hits, 1);
  EXPECT_EQ(v.pay, 650);
  EXPECT_EQ(v.wideHits, 0);
  // The wide amounts of a group are written even without wide bets; only the rate over a zero
  // purchase stays empty.
  const GridModel& s = rep.summary;
  EXPECT_EQ(s.Cell(1, 7).text, "0");
  EXPECT_EQ(s.Cell(1, 8).text, "0");
  EXPECT_EQ(s.Cell(1, 9).text, "0");
  EXPECT_EQ(s.Cell(1, 10).text, "0.0");
  EXPECT_EQ(s.Cell(1, 11).text, "");
}

TEST(QuinellaReport, NineRunnersWithScratchIsABracketRace) {
  BatchRecord r = BracketRace();
  r.Runners = 9;
  r.NineScratch = true;
  // Nine runners count as a bracket race only when NineScratch is set; BracketRace's eight runners
  // do so without it.
  EXPECT_TRUE(r.IsBracketRace());
  r.NineScratch = false;
  EXPECT_FALSE(r.IsBracketRace());
}

TEST(QuinellaReport, DeadHeatCountsBothPayouts) {
  BatchRecord r = PairRace("京都", " 5");
  r.ResUmaRen = {" 3- 5", " 3- 7", ""};
  r.ResUmaHaito = {"1,230", "980", ""};
  BatchTable table;
  table.Records.push_back(r);
  // Each result is matched on its own. Pick 1 " 3- 7" hits result 2 and pick 2 " 3- 5" hits result
  // 1, so there are 2 hits and pay is 1,230 + 980 = 2,210. Column 0 shows the 京都 venue colour.
  BatchReport rep = ShowQuinellaReport(table, 0);
  EXPECT_EQ(rep.groups.at(0).hits, 2);
  EXPECT_EQ(rep.groups.at(0).pay, 2210);
  EXPECT_EQ(rep.detail.Cell(1, 3).back, 0xFFC0C0u);
  EXPECT_EQ(rep.detail.Cell(1, 4).back, 0xFFC0C0u);
  EXPECT_EQ(rep.detail.Cell(1, 1).back, 0x80FFFFu);  // second horse 7 in result 2
  EXPECT_EQ(rep.detail.Cell(1, 0).back, 0xC0C0FFu);
}

TEST(QuinellaReport, UnpredictedAndUnpublishedRaces) {
  BatchTable table;
  BatchRecord unpredicted = PairRace("東京", " 1");
  unpredicted.Predicted = false;
  BatchRecord pending = PairRace("東京", " 2");
  pending.HasResults = false;
  table.Records = {unpredicted, pending};
  BatchReport rep = ShowQuinellaReport(table, 0);
  // The unpredicted record's row is blank in every column but keeps its venue colour. The
  // unpublished record shows its picks and no results. Neither one counts as a race.
  for (int c = 0; c < 31; ++c) EXPECT_EQ(rep.detail.Cell(1, c).text, "") << c;
  EXPECT_EQ(rep.detail.Cell(1, 0).back, 0x80FF80u);
  EXPECT_EQ(rep.detail.Cell(2, 3).text, " 3- 7");
  EXPECT_EQ(rep.detail.Cell(2, 12).text, "");
  ASSERT_EQ(rep.groups.size(), 1u);
  EXPECT_EQ(rep.groups[0].races, 0);
  EXPECT_EQ(rep.groups[0].bets, 0);
  EXPECT_EQ(rep.summary.Cell(1, 2).text, "");  // no bets, no pay: purchase not written
  EXPECT_EQ(rep.summary.Cell(1, 4).text, "");  // no races: no rate
  EXPECT_EQ(rep.status[3], "的中率");
  // With zero races the hit-rate status keeps only its caption, while the axis rate still prints
  // as 0.0%.
  EXPECT_EQ(rep.status[5], "軸馬率 0.0%");
}

TEST(QuinellaReport, GroupsOpenOnNewVenuesOfTheFirstDay) {
  BatchTable table;
  // A record with DayMark "2" before any group is open is skipped. A DayMark "1" record of a new
  // venue opens a group, and the later 東京 record with DayMark "2" still joins the open group. The
  // summary then has a header, two venue rows and a total row. The total axis rate is 3 axis hits
  // over 4 records, which is 75.0.
  BatchRecord early = PairRace("中山", " 1");
  early.DayMark = "2";  // before the first group: not counted
  table.Records = {early, PairRace("東京", " 1"), PairRace("東京", " 2"), PairRace("札幌", " 1")};
  table.Records[2].DayMark = "2";
  BatchReport rep = ShowQuinellaReport(table, 0);
  ASSERT_EQ(rep.groups.size(), 2u);
  EXPECT_EQ(rep.groups[0].venue, "東京");
  EXPECT_EQ(rep.groups[0].races, 2);
  EXPECT_EQ(rep.groups[1].venue, "札幌");
  EXPECT_EQ(rep.groups[1].races, 1);
  // The skipped record keeps a white venue cell.
  EXPECT_EQ(rep.detail.Cell(1, 0).back, colour::kWhite);
  EXPECT_EQ(rep.detail.Cell(4, 0).back, 0xFFFFC0u);
  EXPECT_EQ(rep.summary.RowCount(), 4);
  EXPECT_EQ(rep.totals.races, 3);
  // Axis rate of the total divides by every record of the batch.
  EXPECT_EQ(rep.summary.Cell(3, 6).text, "75.0");
}

TEST(QuinellaReport, NoGroupLeavesSummaryAndStatus) {
  BatchTable table;
  BatchRecord r = PairRace("東京", " 1");
  r.DayMark = "2";
  table.Records = {r};
  BatchReport rep = ShowQuinellaReport(table, 0);
  // Without any group the summary keeps only its header row, and the status texts stay at their
  // initial values.
  EXPECT_TRUE(rep.groups.empty());
  EXPECT_EQ(rep.summary.RowCount(), 1);
  EXPECT_EQ(rep.status, InitialStatusTexts());
}

TEST(QuinellaReport, EmptyBatchShowsHeaderOnly) {
  // An empty batch still lays out all 31 columns with only the header row.
  BatchReport rep = ShowQuinellaReport(BatchTable{}, 0);
  EXPECT_EQ(rep.detail.RowCount(), 1);
  EXPECT_EQ(rep.detail.ColumnCount(), 31);
  EXPECT_EQ(rep.summary.RowCount(), 1);
}

TEST(ExactaTrioReport, ExactaRowsAndHits) {
  BatchRecord r = PairRace("阪神", "10");
  r.ResUmaTan = {" 3> 7", " 3> 5", "", "", "", ""};
  r.ResUmaTanHaito = {"3,100", "2,000", "", "", "", ""};
  BatchTable table;
  table.Records = {r};
  BatchReport rep = ShowExactaTrioReport(table, 0);
  const GridModel& g = rep.detail;
  // In this report column 11 holds only the verdict and narrows to 600, and columns 24 to 29 are
  // hidden at width 0.
  EXPECT_EQ(g.Cell(0, 11).text, "評価");
  EXPECT_EQ(g.Column(11).width, 600);
  EXPECT_EQ(g.Cell(0, 12).text, "馬単");
  EXPECT_EQ(g.Cell(0, 24).text, "");
  EXPECT_EQ(g.Column(24).width, 0);
  // The hidden columns keep the alignments of the quinella report's wide columns.
  for (int c = 24; c <= 29; ++c)
    EXPECT_EQ(g.Column(c).align, c % 2 == 0 ? CellAlign::CentreBottom : CellAlign::RightBottom) << c;
  EXPECT_EQ(g.Cell(1, 11).text, "順当");
  EXPECT_EQ(g.Cell(1, 3).text, " 3> 7");
  EXPECT_EQ(g.Cell(1, 14).text, " 3> 5");
  EXPECT_EQ(g.Cell(1, 3).back, 0xFFC0C0u);
  EXPECT_EQ(g.Cell(1, 4).back, 0xFFC0C0u);
  EXPECT_EQ(g.Cell(1, 15).fore, 0xFF0000u);
  EXPECT_EQ(g.Cell(1, 2).back, 0xFFFF80u);
  const VenueGroup& v = rep.groups.at(0);
  EXPECT_EQ(v.bets, 8);
  // Results " 3> 7" and " 3> 5" match picks 1 and 2, so pay is 3,100 + 2,000 = 5,100. axisHits
  // becomes 2 here, against 1 in the quinella test, which had a single result.
  EXPECT_EQ(v.hits, 2);
  EXPECT_EQ(v.pay, 5100);
  EXPECT_EQ(v.axisHits, 2);
  EXPECT_EQ(rep.summary.Cell(1, 7).text, "");  // no wide columns outside the quinella report
}

TEST(ExactaTrioReport, ExactaResultsWrittenWithADashStillHit) {
  BatchRecord r = PairRace("阪神", "10");
  r.ResUmaTan = {" 7- 3", " 3- 7", "", "", "", ""};
  r.ResUmaTanHaito = {"3,100", "2,000", "", "", "", ""};
  BatchTable table;
  table.Records = {r};
  BatchReport rep = ShowExactaTrioReport(table, 0);
  // Pick 1 " 3> 7" is result 2, pick 8 " 7> 3" result 1; pick 2 " 3> 5" is no result.
  EXPECT_EQ(rep.groups.at(0).hits, 2);
  EXPECT_EQ(rep.groups.at(0).pay, 5100);
  // Pick 8 sits in column 10. Result cells 12 and 14 are marked, and column 16, the empty third
  // result, stays white.
  EXPECT_EQ(rep.detail.Cell(1, 3).back, 0xFFC0C0u);
  EXPECT_EQ(rep.detail.Cell(1, 10).back, 0xFFC0C0u);
  EXPECT_EQ(rep.detail.Cell(1, 4).back, colour::kWhite);
  EXPECT_EQ(rep.detail.Cell(1, 12).back, 0xFFFF80u);
  EXPECT_EQ(rep.detail.Cell(1, 14).back, 0xFFFF80u);
  EXPECT_EQ(rep.detail.Cell(1, 16).back, colour::kWhite);
}

TEST(ExactaTrioReport, TrioAxisTestsEveryPosition) {
  BatchRecord r = PairRace("小倉", " 4");
  r.AxisHorse = "5";
  r.SecondHorse = "9";
  r.PickUmaFuk3 = {" 3- 5- 9", " 1- 3- 5", "", "", "", "", "", ""};
  BatchTable table;
  table.Records = {r};
  // Kind 1 makes this the trio report. Picks come from PickUmaFuk3, and the first column widens to
  // 1000. With two non-empty picks the purchase is 200, and a pay of 4,400 over 200 gives 2200.0%.
  BatchReport rep = ShowExactaTrioReport(table, 1);
  const GridModel& g = rep.detail;
  EXPECT_EQ(g.Cell(0, 12).text, "３連複");
  EXPECT_EQ(g.Column(3).width, 1000);
  EXPECT_EQ(g.Cell(1, 2).back, 0xFFFF80u);  // 5 is the middle horse of " 3- 5- 9"
  EXPECT_EQ(g.Cell(1, 1).back, 0x80FFFFu);  // 9 the last
  EXPECT_EQ(g.Cell(1, 3).back, 0xFFC0C0u);
  EXPECT_EQ(g.Cell(1, 12).back, 0xFFFF80u);
  EXPECT_EQ(rep.groups.at(0).bets, 2);
  EXPECT_EQ(rep.groups.at(0).pay, 4400);
  EXPECT_EQ(rep.summary.Cell(1, 0).back, 0xFFE0C0u);
  EXPECT_EQ(rep.status[4], "回収率 2200.0%");
}

TEST(ExactaTrioReport, ResultsWithoutPredictionStillShowARow) {
  BatchRecord r = PairRace("東京", " 3");
  r.Predicted = false;
  r.AxisHorse.clear();
  r.Verdict.clear();
  for (auto& p : r.PickUmaTan) p.clear();
  BatchTable table;
  table.Records = {r};
  BatchReport rep = ShowExactaTrioReport(table, 0);
  // The row still shows its race number and the exacta result, although the record is not counted
  // as a race.
  EXPECT_EQ(rep.detail.Cell(1, 12).text, " 5> 3");
  EXPECT_EQ(rep.detail.Cell(1, 1).text, " 3");
  EXPECT_EQ(rep.groups.at(0).races, 0);
}

TEST(VenueColours, Table) {
  // A venue missing from the table gets the button-face colour. RgbText writes upper-case hex
  // after a #.
  EXPECT_EQ(VenueColour("函館"), 0xFFFFC0u);
  EXPECT_EQ(VenueColour("新潟"), 0xE0E0E0u);
  EXPECT_EQ(VenueColour("中山"), 0x80FF80u);
  EXPECT_EQ(VenueColour("京都"), 0xC0C0FFu);
  EXPECT_EQ(VenueColour("中京"), 0xFFE0C0u);
  EXPECT_EQ(VenueColour("ロンドン"), colour::kButtonFace);
  EXPECT_EQ(RgbText(0xFFC0C0), "#FFC0C0");
}

}  // namespace
}  // namespace tw
