// Summed-odds rankings of brackets and horses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/ranking/rankings.h"
#include "fake_odds.h"

namespace tw {
namespace {

using test::FakeOdds;

// Reads column 1 of rows 1..count, where the rankings leave the summed odds, as numbers.
std::vector<double> Sums(const SortTable& table, int count) {
  std::vector<double> sums;
  for (int row = 1; row <= count; ++row) sums.push_back(table.At(row, 1).Number());
  return sums;
}

using Order = std::vector<std::int16_t>;

// Horse 2 sums 5 + 8 + 9999 = 10012 and horse 4 sums 20 + 9999 + 30 = 10049, so the blank pair
// puts both behind horses 1 (35) and 3 (48).
TEST(RankHorsesByQuinella, SumsPairOddsWithPenaltyForMissingOdds) {
  FakeOdds odds(4);
  odds.SetQuinella(1, 2, "   5.0");
  odds.SetQuinella(1, 3, "  10.0");
  odds.SetQuinella(1, 4, "  20.0");
  odds.SetQuinella(2, 3, "   8.0");
  odds.SetQuinella(2, 4, "      ");  // no odds: 9999
  odds.SetQuinella(3, 4, "  30.0");
  SortTable table;
  ASSERT_TRUE(RankHorsesByQuinella(odds, 4, table));
  EXPECT_EQ(RankedNumbers(table, 4), (Order{1, 3, 2, 4}));
  EXPECT_EQ(Sums(table, 4), (std::vector<double>{35, 48, 10012, 10049}));
}

TEST(RankHorsesByQuinella, EqualSumsFollowTheSelectionSort) {
  FakeOdds odds(3);
  odds.SetQuinella(1, 2, "  10.0");
  odds.SetQuinella(1, 3, "   5.0");
  odds.SetQuinella(2, 3, "   5.0");  // sums 15, 15, 10
  SortTable table;
  ASSERT_TRUE(RankHorsesByQuinella(odds, 3, table));
  // The first pass picks horse 3 (10) and exchanges it with row 1, giving 3, 2, 1; horses 2 and 1
  // then tie at 15, and the earlier row stays ahead.
  EXPECT_EQ(RankedNumbers(table, 3), (Order{3, 2, 1}));
}

TEST(RankHorsesByWide, UsesTheLowerWideOdds) {
  FakeOdds odds(3);
  // Quinella odds would rank 1 first; the lower wide odds rank 3 first.
  odds.SetQuinella(1, 2, "   2.0", "   9.0", "  12.0");
  // The smaller of the last two values counts: 9 for 1-2, 1.5 for 1-3 and 1.25 for 2-3, so horse 3
  // sums 1.5 + 1.25 = 2.75.
  odds.SetQuinella(1, 3, "   2.0", "   1.5", "   2.0");
  odds.SetQuinella(2, 3, "   9.0", "  1.25", "   1.9");
  SortTable table;
  ASSERT_TRUE(RankHorsesByWide(odds, 3, table));
  EXPECT_EQ(RankedNumbers(table, 3), (Order{3, 2, 1}));
  EXPECT_EQ(Sums(table, 3), (std::vector<double>{2.75, 10.25, 10.5}));
}

// Horse 1 sums 10 + 10 = 20, from 1-2 and 1-3 only; its 2-1 and 3-1 odds go to horses 2 and 3.
TEST(RankHorsesByExacta, CountsOnlyCombinationsWithTheHorseFirst) {
  FakeOdds odds(3);
  odds.SetExacta(1, 2, "  10.0");
  odds.SetExacta(1, 3, "  10.0");
  odds.SetExacta(2, 1, "   1.0");
  odds.SetExacta(2, 3, "   1.0");
  odds.SetExacta(3, 1, "   4.0");
  odds.SetExacta(3, 2, "  ﾄﾘｹｼ");  // not a number: 9999
  SortTable table;
  ASSERT_TRUE(RankHorsesByExacta(odds, 3, table));
  EXPECT_EQ(RankedNumbers(table, 3), (Order{2, 1, 3}));
  // Horse 3 gets 4 + 9999 because its 3-2 odds are text.
  EXPECT_EQ(Sums(table, 3), (std::vector<double>{2, 20, 10003}));
}

TEST(RankHorsesByTrio, AxisHorseAlwaysFirst) {
  FakeOdds odds(5);
  const int axis = 3;
  odds.SetTrio(3, 1, 2, "  50.0");
  odds.SetTrio(3, 1, 4, "  40.0");
  odds.SetTrio(3, 1, 5, "  30.0");
  odds.SetTrio(3, 2, 4, "   5.0");
  odds.SetTrio(3, 2, 5, "   6.0");
  odds.SetTrio(3, 4, 5, "      ");  // no odds: 9999
  odds.SetTrio(1, 2, 4, "   1.0");  // trios without the axis are not read
  SortTable table;
  // Horses 4 and 5 both carry the penalty of trio 3-4-5; the rest, 40 + 5 against 30 + 6, puts
  // horse 5 ahead.
  ASSERT_TRUE(RankHorsesByTrio(odds, 5, axis, table));
  // Sums: 1 = 120, 2 = 61, 3 = 0, 4 = 10044, 5 = 10035.
  EXPECT_EQ(RankedNumbers(table, 5), (Order{3, 2, 1, 5, 4}));
  EXPECT_EQ(Sums(table, 5), (std::vector<double>{0, 61, 120, 10035, 10044}));
}

TEST(RankBracketsByOdds, RanksAllEightBracketsEvenForSixRunners) {
  FakeOdds odds(6);
  // Odds for every pair of brackets 1..6; brackets 7 and 8 have none.
  for (int a = 1; a <= 6; ++a)
    for (int b = a; b <= 6; ++b) odds.SetBracket(a, b, "  " + std::to_string(a * b) + ".0");
  SortTable table;
  ASSERT_TRUE(RankBracketsByOdds(odds, table));
  // Bracket i sums i*j over j = 1..6, j != i, plus 999 for brackets 7 and 8 (same-bracket pairs
  // are not partners): 1 -> 20 + 1998, 2 -> 38 + 1998, ...; 7 and 8 get 999 for all 7 partners.
  EXPECT_EQ(RankedNumbers(table, 8), (Order{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(table.At(1, 1).Number(), 20 + 1998);
  EXPECT_EQ(table.At(6, 1).Number(), 6 * 15 + 1998);
  EXPECT_EQ(table.At(7, 1).Number(), 7 * 999);
  EXPECT_EQ(table.At(8, 1).Number(), 7 * 999);
}

// Each horse ranking needs its own kind of odds, so with only win odds set every one returns
// false, and the kept cell shows the table was not written.
TEST(Rankings, WithoutTheirOddsLeaveTheTableUntouched) {
  FakeOdds odds(4);
  odds.SetWin(1, "   2.0");  // only the win file
  SortTable table;
  table.At(1, 1) = SortValue("kept");
  EXPECT_FALSE(RankHorsesByQuinella(odds, 4, table));
  EXPECT_FALSE(RankHorsesByWide(odds, 4, table));
  EXPECT_FALSE(RankHorsesByExacta(odds, 4, table));
  EXPECT_FALSE(RankHorsesByTrio(odds, 4, 1, table));
  EXPECT_EQ(table.At(1, 1), SortValue("kept"));
  // A source with no odds at all makes the bracket ranking fail as well.
  FakeOdds none(4);
  EXPECT_FALSE(RankBracketsByOdds(none, table));
  EXPECT_EQ(table.At(1, 1), SortValue("kept"));
}

}  // namespace
}  // namespace tw
