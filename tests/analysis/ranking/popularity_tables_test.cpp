// The axis-horse, box and popularity-order tables as table data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/ranking/popularity_tables.h"
#include "fake_odds.h"
#include "patdata/combination/combination.h"

namespace tw {
namespace {

using test::FakeOdds;
using Outcome = PopularityView::Outcome;

// The nine texts of one row.
std::vector<std::string> RowTexts(const PopularityTable& table, int row) {
  // Row 0 is the header, and data rows start at 1.
  std::vector<std::string> texts;
  for (int column = 0; column < PopularityTable::kColumns; ++column) texts.push_back(table.Text(row, column));
  return texts;
}

using Row = std::vector<std::string>;

TEST(SetupPopularityHeader, NineHeadersAndNoDataRows) {
  PopularityTable table;
  // Four data rows and a header text are set first, so the expectations show that the setup resets
  // both.
  table.SetDataRows(4);
  table.Cell(0, 0).text = "人気";
  SetupPopularityHeader(table);
  EXPECT_EQ(table.DataRows(), 0);
  // The columns hold the horse number, then bracket, quinella, exacta, wide low and wide high
  // odds, then the bracket, quinella and exacta labels.
  EXPECT_EQ(RowTexts(table, 0), (Row{"馬番", "枠連", "馬連", "馬単", "ﾜｲﾄﾞL", "ﾜｲﾄﾞH", "枠連", "馬連", "馬単"}));
}

TEST(CollectMarkedHorses, InDisplayOrderAndConsumesTheMarks) {
  std::vector<RaceCardMark> card = {{4, true}, {1, false}, {3, true}, {2, true}, {5, true}};
  // Only the first four card rows are read, one per runner. The marked horses come back in card
  // order, and their marks are cleared.
  EXPECT_EQ(CollectMarkedHorses(card, 4), (std::vector<std::int16_t>{4, 3, 2}));
  for (int row = 0; row < 4; ++row) EXPECT_FALSE(card[row].marked);
  EXPECT_TRUE(card[4].marked);  // beyond the field: not read, not cleared
}

// Four runners (brackets are horse numbers), all pair odds loaded.
FakeOdds FourRunners() {
  // Every text names its kind and pair: "q" for quinella, "l" and "h" for wide low and high, "w"
  // for bracket, and "e" for exacta in that order. A cell therefore shows where it was read from.
  // Only horse 1 has win odds.
  FakeOdds odds(4);
  odds.SetWin(1, "   2.0");
  for (int a = 1; a <= 4; ++a)
    for (int b = a + 1; b <= 4; ++b) {
      const std::string pair = std::to_string(a) + std::to_string(b);
      odds.SetQuinella(a, b, "  q" + pair, "  l" + pair, "  h" + pair);
      odds.SetBracket(a, b, " w" + pair);
      odds.SetExacta(a, b, "  e" + pair);
      odds.SetExacta(b, a, "  e" + std::to_string(b) + std::to_string(a));
    }
  return odds;
}

TEST(ShowAxisView, RowsFollowTheRaceCardAndTheAxisRowShowsOnlyItsNumber) {
  const FakeOdds odds = FourRunners();
  // The card order is 3, 2, 4, 1, so data row r shows the r-th card entry and axis horse 2 sits on
  // row 2.
  const std::vector<std::int16_t> card = {3, 2, 4, 1};
  std::int16_t axis = 2;
  const PopularityView view = ShowAxisView(odds, 4, axis, card);
  ASSERT_EQ(view.outcome, Outcome::Shown);
  EXPECT_FALSE(view.lastError.has_value());
  ASSERT_EQ(view.table.DataRows(), 4);
  EXPECT_EQ(view.table.Text(0, 0), "馬番");
  // In this view the bracket odds get one trailing blank. The exacta odds and the exacta label
  // read axis first, as in "02-03".
  EXPECT_EQ(RowTexts(view.table, 1), (Row{"3", " w23 ", "  q23", "  e23", "  l23", "  h23", "2-3", "02-03", "02-03"}));
  EXPECT_EQ(RowTexts(view.table, 2), (Row{"2", "", "", "", "", "", "", "", ""}));
  // Axis first in the exacta; the quinella label has the smaller number first.
  EXPECT_EQ(RowTexts(view.table, 4), (Row{"1", " w12 ", "  q12", "  e21", "  l12", "  h12", "1-2", "01-02", "02-01"}));
  // Column 0 in the horse colours, the axis row included.
  EXPECT_EQ(view.table.Cell(1, 0).back, HorseBackColor(3, 4));
  EXPECT_EQ(view.table.Cell(1, 0).fore, kCellWhite);  // bracket 3 is red with white text
  EXPECT_EQ(view.table.Cell(2, 0).back, HorseBackColor(2, 4));
  // The odds cells stay white; only column 0 takes the horse colours.
  EXPECT_EQ(view.table.Cell(1, 2).back, kCellWhite);
}

TEST(ShowAxisView, WithoutExactaOddsColumnEightJoinsTheTwoNumbers) {
  FakeOdds odds(12);
  // Only one quinella is set, with the pair given as 12 and 3.
  odds.SetQuinella(12, 3, "  45.6");
  std::vector<std::int16_t> card;
  for (int h = 1; h <= 12; ++h) card.push_back(static_cast<std::int16_t>(h));
  std::int16_t axis = 12;
  const PopularityView view = ShowAxisView(odds, 12, axis, card);
  ASSERT_EQ(view.outcome, Outcome::Shown);
  // Row 3 gets the quinella odds, its label, and the exacta label with the axis first, even though
  // no exacta odds are loaded.
  EXPECT_EQ(RowTexts(view.table, 3), (Row{"3", "", "  45.6", "", "", "", "", "03-12", "12-03"}));
  // Column 8 of the axis row stays empty.
  EXPECT_EQ(view.table.Text(12, 8), "");
}

TEST(ShowAxisView, BracketOnlyUsesTheBracketsOfTheDraw) {
  // Ten runners: horses 9 and 10 share bracket 8.
  FakeOdds odds(10);
  odds.SetBracket(8, 8, "  33.3");
  odds.SetBracket(1, 8, "   7.7");
  std::vector<std::int16_t> card;
  for (int h = 1; h <= 10; ++h) card.push_back(static_cast<std::int16_t>(h));
  std::int16_t axis = 9;
  const PopularityView view = ShowAxisView(odds, 10, axis, card);
  ASSERT_EQ(view.outcome, Outcome::Shown);
  // Horses 9 and 10 share bracket 8, so axis 9's row for horse 10 shows the 8-8 bracket odds, and
  // horse 1's row shows 1-8.
  EXPECT_EQ(RowTexts(view.table, 10), (Row{"10", "  33.3 ", "", "", "", "", "8-8", "", ""}));
  EXPECT_EQ(RowTexts(view.table, 1), (Row{"1", "   7.7 ", "", "", "", "", "1-8", "", ""}));
  EXPECT_EQ(RowTexts(view.table, 9), (Row{"9", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(view.table.Cell(10, 0).back, kCellWhite);  // more than 8 runners: no colours
}

TEST(ShowAxisView, BracketOnlySmallFieldColoursAllButTheAxisRow) {
  FakeOdds odds(5);
  odds.SetBracket(1, 2, "   3.0");
  const std::vector<std::int16_t> card = {1, 2, 3, 4, 5};
  std::int16_t axis = 1;
  const PopularityView view = ShowAxisView(odds, 5, axis, card);
  // With bracket odds only, the axis row loses its colour while the other rows of a field of eight
  // or fewer keep theirs.
  EXPECT_EQ(view.table.Cell(2, 0).back, HorseBackColor(2, 5));
  EXPECT_EQ(view.table.Cell(1, 0).back, kCellWhite);
}

TEST(ShowAxisView, AxisZeroIsTakenAsOneAndWrittenBack) {
  const FakeOdds odds = FourRunners();
  const std::vector<std::int16_t> card = {1, 2, 3, 4};
  // The axis is passed by reference, so the replacement of 0 by 1 is seen by the caller.
  std::int16_t axis = 0;
  const PopularityView view = ShowAxisView(odds, 4, axis, card);
  EXPECT_EQ(axis, 1);
  // Row 1 is now the axis row, so its quinella cell is empty, and row 2 shows pair 1-2.
  EXPECT_EQ(view.table.Text(1, 2), "");
  EXPECT_EQ(view.table.Text(2, 2), "  q12");
}

TEST(ShowAxisView, NothingWithoutRaceCardRowsOrWithoutQuinellaAndWinOdds) {
  const FakeOdds odds = FourRunners();
  std::int16_t axis = 1;
  // An empty race card gives NotShown even with every kind of pair odds loaded.
  EXPECT_EQ(ShowAxisView(odds, 4, axis, {}).outcome, Outcome::NotShown);
  FakeOdds exactaOnly(3);
  // Exacta odds alone are not enough; quinella or win odds must be loaded.
  exactaOnly.SetExacta(1, 2, "   5.0");
  const std::vector<std::int16_t> card = {1, 2, 3};
  EXPECT_EQ(ShowAxisView(exactaOnly, 3, axis, card).outcome, Outcome::NotShown);
}

TEST(ShowAxisView, AxisOutsideTheFieldLeavesCellsEmptyAndReportsIt) {
  const FakeOdds odds = FourRunners();
  const std::vector<std::int16_t> card = {1, 2, 3, 4};
  // Axis 7 lies outside a four-runner field. The table is still shown, every cell from column 1 to
  // 7 is empty, and lastError carries number 9.
  std::int16_t axis = 7;
  const PopularityView view = ShowAxisView(odds, 4, axis, card);
  ASSERT_EQ(view.outcome, Outcome::Shown);
  ASSERT_TRUE(view.lastError.has_value());
  EXPECT_EQ(view.lastError->number, 9);
  for (int row = 1; row <= 4; ++row)
    for (int column : {1, 2, 3, 4, 5, 6, 7}) EXPECT_EQ(view.table.Text(row, column), "");
}

// Ten runners; race card in display order 8, 7, 2, 1, 3..6, 9, 10 with 8, 7 and 2 marked.
std::vector<RaceCardMark> MarkedCard() {
  std::vector<RaceCardMark> card = {{8, true}, {7, true}, {2, true}, {1, false}};
  for (int h : {3, 4, 5, 6, 9, 10}) card.push_back({static_cast<std::int16_t>(h), false});
  return card;
}

TEST(ShowBoxView, PassesSkipIndependentlyAndBracketPairsRepeat) {
  FakeOdds odds(10);
  // Marked horses 8, 7 and 2 give three pairs in card order: 8-7, 8-2 and 7-2.
  odds.SetQuinella(7, 8, "  12.0", "   3.1", "   3.9");
  odds.SetQuinella(2, 8, "      ");  // no odds: skipped
  odds.SetQuinella(2, 7, "  30.0", "   6.0", "   7.5");
  odds.SetBracket(7, 7, "  40.0");  // horses 7 and 8 share bracket 7
  odds.SetBracket(2, 7, "  15.0");
  std::vector<RaceCardMark> card = MarkedCard();
  const PopularityView view = ShowBoxView(odds, 10, card);
  ASSERT_EQ(view.outcome, Outcome::Shown);
  ASSERT_EQ(view.table.DataRows(), 3);
  // The box view's header begins with "No", and column 0 numbers the rows.
  EXPECT_EQ(view.table.Text(0, 0), "No");
  // The quinella pass drops 8-2 and fills only rows 1 and 2. The bracket pass keeps all three
  // pairs, and 8-2 and 7-2 both map to bracket pair 2-7, so row 3 has bracket odds only.
  EXPECT_EQ(RowTexts(view.table, 1), (Row{"1", "  40.0", "  12.0", "", "   3.1", "   3.9", "7-7", "07-08", ""}));
  EXPECT_EQ(RowTexts(view.table, 2), (Row{"2", "  15.0", "  30.0", "", "   6.0", "   7.5", "2-7", "02-07", ""}));
  EXPECT_EQ(RowTexts(view.table, 3), (Row{"3", "  15.0", "", "", "", "", "2-7", "", ""}));
  // Once the table is shown, every mark on the card is cleared.
  for (const RaceCardMark& row : card) EXPECT_FALSE(row.marked);
}

TEST(ShowBoxView, OneMarkedHorseShowsNoTableAndClearsTheMark) {
  FakeOdds odds(4);
  odds.SetQuinella(1, 2, "   5.0");
  std::vector<RaceCardMark> card = {{1, false}, {2, true}, {3, false}, {4, false}};
  const PopularityView view = ShowBoxView(odds, 4, card);
  // A single marked horse makes no pair, so the outcome is TooFewMarked, and the mark is still
  // cleared.
  EXPECT_EQ(view.outcome, Outcome::TooFewMarked);
  EXPECT_FALSE(card[1].marked);
}

TEST(ShowBoxView, WithoutQuinellaAndWinOddsNothingHappensAndMarksStay) {
  FakeOdds odds(4);
  odds.SetExacta(1, 2, "   5.0");
  std::vector<RaceCardMark> card = {{1, true}, {2, true}, {3, false}, {4, false}};
  // Unlike TooFewMarked, NotShown leaves both marks set.
  EXPECT_EQ(ShowBoxView(odds, 4, card).outcome, Outcome::NotShown);
  EXPECT_TRUE(card[0].marked);
  EXPECT_TRUE(card[1].marked);
}

TEST(ShowPopularityView, QuinellaBasedRanksEveryPairByQuinellaOdds) {
  FakeOdds odds(4);
  // Only pair 1-2 has wide texts; the other pairs default to empty.
  odds.SetQuinella(1, 2, "   9.0", "   2.0", "   2.5");
  odds.SetQuinella(1, 3, "   3.0");
  odds.SetQuinella(1, 4, "      ");  // no odds: last
  odds.SetQuinella(2, 3, "  12.0");
  odds.SetQuinella(2, 4, "   3.0");
  odds.SetQuinella(3, 4, "  25.0");
  odds.SetBracket(1, 2, "   8.8");
  const PopularityView view = ShowPopularityView(odds, 4);
  ASSERT_EQ(view.outcome, Outcome::Shown);
  EXPECT_FALSE(view.exactaBased);
  ASSERT_EQ(view.table.DataRows(), 6);
  EXPECT_EQ(view.table.Text(0, 0), "人気");
  std::vector<std::string> labels, ranks;
  for (int row = 1; row <= 6; ++row) {
    labels.push_back(view.table.Text(row, 7));
    ranks.push_back(view.table.Text(row, 0));
  }
  // Rows sort by quinella odds, lowest first. 1-3 and 2-4 tie at 3.0 and 1-3 stays ahead, and the
  // blank 1-4 comes last.
  EXPECT_EQ(labels, (Row{"01-03", "02-04", "01-02", "02-03", "03-04", "01-04"}));
  EXPECT_EQ(ranks, (Row{"1", "2", "3", "4", "5", "6"}));
  // Row 3 is pair 1-2, with the only bracket odds and the only wide texts. Its exacta cells are
  // empty because no exacta odds are loaded.
  EXPECT_EQ(RowTexts(view.table, 3), (Row{"3", "   8.8", "   9.0", "", "   2.0", "   2.5", "1-2", "01-02", ""}));
  EXPECT_EQ(view.table.Text(1, 6), "1-3");  // bracket of each horse of the pair
}

TEST(ShowPopularityView, ExactaBasedListsEveryOrderedPairWithItsPairOdds) {
  FakeOdds odds(3);
  const char* exacta[][3] = {{"1", "2", "  20.0"}, {"1", "3", "   4.0"}, {"2", "1", "  10.0"},
                             {"2", "3", "   7.0"}, {"3", "1", "   6.0"}, {"3", "2", "  30.0"}};
  for (const auto& e : exacta) odds.SetExacta(std::stoi(e[0]), std::stoi(e[1]), e[2]);
  odds.SetQuinella(1, 3, "   2.2", "   1.1", "   1.3");
  odds.SetBracket(1, 3, "   2.0");
  const PopularityView view = ShowPopularityView(odds, 3);
  ASSERT_EQ(view.outcome, Outcome::Shown);
  // Loaded exacta odds make the view exacta-based. All six ordered pairs are listed, sorted from
  // 4.0 for 1-3 up to 30.0 for 3-2.
  EXPECT_TRUE(view.exactaBased);
  ASSERT_EQ(view.table.DataRows(), 6);
  std::vector<std::string> labels;
  for (int row = 1; row <= 6; ++row) labels.push_back(view.table.Text(row, 8));
  EXPECT_EQ(labels, (Row{"01-03", "03-01", "02-03", "02-01", "01-02", "03-02"}));
  // Row 2 is exacta 3-1. Its bracket, quinella and wide odds and its quinella label are those of
  // the unordered pair 1-3.
  EXPECT_EQ(RowTexts(view.table, 2),
            (Row{"2", "   2.0", "   2.2", "   6.0", "   1.1", "   1.3", "1-3", "01-03", "03-01"}));
  EXPECT_FALSE(view.lastError.has_value());
}

TEST(ShowPopularityView, ExactaBasedWithoutQuinellaOddsLeavesThoseCellsEmptyAndReportsIt) {
  FakeOdds odds(3);
  odds.SetExacta(2, 1, "   3.0");
  odds.SetBracket(1, 2, "   4.0");
  const PopularityView view = ShowPopularityView(odds, 3);
  ASSERT_EQ(view.outcome, Outcome::Shown);
  ASSERT_EQ(view.table.DataRows(), 6);
  // Row 1 is exacta 2-1 at 3.0. The 1-2 bracket odds fill column 1, while the quinella cells and
  // the quinella label stay empty.
  EXPECT_EQ(RowTexts(view.table, 1), (Row{"1", "   4.0", "", "   3.0", "", "", "1-2", "", "02-01"}));
  ASSERT_TRUE(view.lastError.has_value());
  // Number 53 reports the missing quinella odds, and the table is still shown.
  EXPECT_EQ(view.lastError->number, 53);
}

TEST(ShowPopularityView, WinFileOnlyListsBracketPairsWithOdds) {
  FakeOdds odds(4);
  odds.SetBracket(1, 2, "   5.0");
  odds.SetBracket(3, 3, "   2.0");
  odds.SetBracket(1, 4, "  12.0");
  odds.SetBracket(2, 2, "      ");
  const PopularityView view = ShowPopularityView(odds, 4);
  ASSERT_EQ(view.outcome, Outcome::Shown);
  // Only bracket pairs with a number are listed. The blank 2-2 text is dropped, and the three that
  // remain sort lowest first.
  ASSERT_EQ(view.table.DataRows(), 3);
  // Unlike the axis view, the bracket column here gets no trailing blank.
  EXPECT_EQ(RowTexts(view.table, 1), (Row{"1", "   2.0", "", "", "", "", "3-3", "", ""}));
  EXPECT_EQ(RowTexts(view.table, 2), (Row{"2", "   5.0", "", "", "", "", "1-2", "", ""}));
  EXPECT_EQ(RowTexts(view.table, 3), (Row{"3", "  12.0", "", "", "", "", "1-4", "", ""}));
}

TEST(ShowPopularityView, NothingWithoutOdds) {
  FakeOdds odds(4);
  // With no kind of odds loaded, the outcome is NotShown.
  EXPECT_EQ(ShowPopularityView(odds, 4).outcome, Outcome::NotShown);
}

TEST(PopularityTable, SortRowsMovesWholeRowsWithTheirColours) {
  PopularityTable table;
  table.SetDataRows(3);
  // Column 3 holds a scratch text and two odds. The sort puts 9.5 ahead of 10.5 and the scratch
  // text last.
  const char* odds[] = {"  ﾄﾘｹｼ", "  10.5", "   9.5"};
  for (int row = 1; row <= 3; ++row) {
    table.Cell(row, 0).text = std::to_string(row);
    // Each row gets its own back colour, so the checks show that the colours move with the row.
    table.Cell(row, 0).back = 0x000100 * static_cast<std::uint32_t>(row);
    table.Cell(row, 3).text = odds[row - 1];
  }
  table.SortRows(3);
  EXPECT_EQ(table.Text(1, 0), "3");
  EXPECT_EQ(table.Cell(1, 0).back, 0x000300u);
  EXPECT_EQ(table.Text(2, 0), "2");
  EXPECT_EQ(table.Text(3, 0), "1");
  EXPECT_EQ(table.Text(0, 0), "馬番");  // the header row stays
}

}  // namespace
}  // namespace tw
