// The win-popularity order: numbers first by value, horses without win odds behind them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/ranking/win_order.h"
#include "fake_odds.h"

namespace tw {
namespace {

using test::FakeOdds;

// One field of horses per case: the win odds text for each horse, and the horse and odds expected
// at each popularity position.
struct WinOrderCase {
  std::string name;
  std::vector<std::string> winOdds;  // Tan(1..n) as the reader returns them
  std::vector<int> horses;           // expected WinOrderHorse(1..n)
  std::vector<SortValue> odds;       // expected WinOrderOdds(1..n)
};

TEST(BuildWinOrder, OrdersHorsesByWinOdds) {
  const std::vector<WinOrderCase> cases = {
      {"scratched horse last", {"   3.2", "  ﾄﾘｹｼ", "   1.8"}, {3, 1, 2}, {1.8, 3.2, SortValue("ﾄﾘｹｼ")}},
      {"first of equal odds stays ahead",
       {"   3.5", "   2.1", "  ﾄﾘｹｼ", "   2.1"},
       {2, 4, 1, 3},
       {2.1, 2.1, 3.5, SortValue("ﾄﾘｹｼ")}},
      {"blank odds are an empty text, behind every number",
       {"      ", "  12.0", "   1.5"},
       {3, 2, 1},
       {1.5, 12.0, SortValue("")}},
      {"empty text before ﾄﾘｹｼ by code",
       {"  ﾄﾘｹｼ", "      ", " 999.9"},
       {3, 2, 1},
       {999.9, SortValue(""), SortValue("ﾄﾘｹｼ")}},
      {"zero odds count as text", {"   0.0", "   5.0"}, {2, 1}, {5.0, SortValue("0.0")}},
  };
  // Each case builds its own fake source with exactly n horses, plus a fresh table and order.
  for (const WinOrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.winOdds.size());
    FakeOdds odds(n);
    for (int horse = 1; horse <= n; ++horse) odds.SetWin(horse, c.winOdds[horse - 1]);
    SortTable table;
    WinOrder order;
    ASSERT_TRUE(BuildWinOrder(odds, n, table, order));
    for (int k = 1; k <= n; ++k) {
      EXPECT_EQ(order.WinOrderHorse[k], c.horses[k - 1]) << "position " << k;
      EXPECT_EQ(order.WinOrderOdds[k], c.odds[k - 1]) << "position " << k;
      EXPECT_EQ(table.At(k, 1), c.odds[k - 1]);  // the sort table holds the same ranking
    }
  }
}

// No win odds are set, so the call fails and leaves both the table's 7.0 and the preset horse 9
// untouched.
TEST(BuildWinOrder, WithoutWinOddsLeavesEverythingAsItWas) {
  FakeOdds odds(3);
  SortTable table;
  table.At(1, 1) = SortValue(7.0);
  WinOrder order;
  order.WinOrderHorse[1] = 9;
  EXPECT_FALSE(BuildWinOrder(odds, 3, table, order));
  EXPECT_EQ(table.At(1, 1), SortValue(7.0));
  EXPECT_EQ(order.WinOrderHorse[1], 9);
}

// A successful build clears the whole table, including cell (5, 7) far outside a field of two, and
// resets positions past the field to horse 0 with empty odds.
TEST(BuildWinOrder, EmptiesTheTableAndThePreviousOrder) {
  FakeOdds odds(2);
  odds.SetWin(1, "   4.0");
  odds.SetWin(2, "   2.0");
  SortTable table;
  table.At(5, 7) = SortValue("old");
  WinOrder order;
  order.WinOrderHorse[3] = 3;
  order.WinOrderOdds[3] = SortValue(1.0);
  ASSERT_TRUE(BuildWinOrder(odds, 2, table, order));
  EXPECT_TRUE(table.At(5, 7).IsEmpty());
  EXPECT_EQ(order.WinOrderHorse[1], 2);
  EXPECT_EQ(order.WinOrderHorse[2], 1);
  EXPECT_EQ(order.WinOrderHorse[3], 0);
  EXPECT_TRUE(order.WinOrderOdds[3].IsEmpty());
}

// Odds of 100 - horse make horse 18 (82) the favourite and horse 1 (99) the outsider; asking for
// 25 runners still fills only 18 positions, so row 19 stays empty.
TEST(BuildWinOrder, FieldLargerThanEighteenIsLimited) {
  FakeOdds odds(18);
  for (int horse = 1; horse <= 18; ++horse) odds.SetWin(horse, std::to_string(100 - horse));
  SortTable table;
  WinOrder order;
  ASSERT_TRUE(BuildWinOrder(odds, 25, table, order));
  EXPECT_EQ(order.WinOrderHorse[1], 18);
  EXPECT_EQ(order.WinOrderHorse[18], 1);
  EXPECT_TRUE(table.At(19, 1).IsEmpty());
}

}  // namespace
}  // namespace tw
