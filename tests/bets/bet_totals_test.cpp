/*
 * Checks the two status panels that show how many bets the list holds and what they add up to.
 * Both are rendered in full-width digits padded on the left with full-width spaces. With no bets,
 * the panels show their labels instead. The thousands-separator helper is also checked.
 */
#include <gtest/gtest.h>

#include "bets/bet_totals.h"
#include "bets/bet_types.h"
#include "platform/fake/fake_dialogs.h"

namespace tw {
namespace {

// Adds one win bet per amount string, so the count equals the number of strings whatever they
// hold.
BetList ListWithAmounts(const std::vector<std::string>& amounts) {
  BetList list;
  FakeDialogs dialogs;
  for (const auto& a : amounts) AddBet(list, BetRace{"東京", "11", "c"}, kWin, "1", "", "", "2.0", a, dialogs);
  return list;
}

struct TotalsCase {
  std::vector<std::string> amounts;
  std::string count, total;
};

class Totals : public testing::TestWithParam<TotalsCase> {};

TEST_P(Totals, PanelsShowCountAndAmount) {
  BetStatus status;
  UpdateBetTotals(ListWithAmounts(GetParam().amounts), status);
  EXPECT_EQ(status.count, GetParam().count);
  EXPECT_EQ(status.total, GetParam().total);
}

// Read together, the cases show the summing rule. Each amount contributes the digits it starts
// with after any leading spaces: "1,000" gives 1, "abc" gives 0 and " 300" gives 300, for a total
// of 301. The sum is held to 99,900, so 120,000 shows as 99,900. A sum under 100 shows only the
// yen sign.
INSTANTIATE_TEST_SUITE_P(Examples, Totals,
                         testing::Values(TotalsCase{{}, "合計BET", "合計金額"},
                                         TotalsCase{{"1000", "2000", "500"}, "　　３枚", "　　　３，５００円"},
                                         TotalsCase{{"100000", "20000"}, "　　２枚", "　　９９，９００円"},  // capped
                                         TotalsCase{{"99899"}, "　　１枚", "　　９９，８９９円"},
                                         TotalsCase{{"99900"}, "　　１枚", "　　９９，９００円"},
                                         TotalsCase{
                                             {"", "50"}, "　　２枚", "円"},  // empty counts 0; below 100 no amount
                                         TotalsCase{{"100"}, "　　１枚", "　　　　　１００円"},
                                         TotalsCase{{"1,000", "abc", " 300"}, "　　３枚", "　　　　　３０１円"}));

TEST(Totals, CountOverAThousandUsesSeparators) {
  EXPECT_EQ(WithThousands(900), "900");
  EXPECT_EQ(WithThousands(1234567), "1,234,567");
  EXPECT_EQ(WithThousands(-1000), "-1,000");
}

TEST(Totals, EmptyingTheListResetsBothPanels) {
  BetList list = ListWithAmounts({"100"});
  BetStatus status;
  UpdateBetTotals(list, status);
  // Any non-empty list must move at least one panel off its default, so the reset below is a real
  // change.
  EXPECT_NE(status, BetStatus{});
  list.Clear();
  UpdateBetTotals(list, status);
  EXPECT_EQ(status.count, "合計BET");
  EXPECT_EQ(status.total, "合計金額");
}

}  // namespace
}  // namespace tw
