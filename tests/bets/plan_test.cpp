/*
 * Checks tPlan, which splits a budget over the checked bets of a list: method 0 gives each the
 * same stake, method 1 stakes inversely to the odds so each would pay about the same, and any
 * other method fails. Calculate returns the amounts in a PlanResult; Soneki also writes them into
 * the rows, unchecks those rows, and on failure shows one message and leaves every row as it was.
 * Amounts are whole hundreds, weights are cut to two decimals and a seven-digit stake is refused.
 */
#include <gtest/gtest.h>

#include "bets/bet_types.h"
#include "bets/plan.h"
#include "platform/fake/fake_dialogs.h"

namespace tw {
namespace {

// Adds one win bet per odds text on race 11, with horse numbers cycling through 1 to 18, and
// checks every row.
BetList CheckedBets(const std::vector<std::string>& odds, const std::string& amount = "100") {
  BetList list;
  FakeDialogs dialogs;
  for (std::size_t i = 0; i < odds.size(); ++i) {
    AddBet(list, BetRace{"東京", "11", "c"}, kWin, std::to_string(i % 18 + 1), "", "", odds[i], amount, dialogs);
    list.At(i).checked = true;
  }
  return list;
}

std::vector<std::string> Amounts(const BetList& list) {
  std::vector<std::string> out;
  for (const auto& r : list.Rows()) out.push_back(r.amount);
  return out;
}

// 10000 / 3 is 3,333 per bet, cut down to 3,300; afterwards no row is checked and nothing is said.
TEST(Plan, EqualInvestmentGivesEveryBetTheSameHundreds) {
  BetList list = CheckedBets({"2.0", "5.5", "30.1"});
  FakeDialogs dialogs;
  PlanResult r = tPlan().Soneki(list, "10000", 0, dialogs);
  EXPECT_EQ(r.status, PlanResult::Status::Done);
  EXPECT_EQ(Amounts(list), (std::vector<std::string>{"3300", "3300", "3300"}));
  for (const auto& row : list.Rows()) EXPECT_FALSE(row.checked);
  EXPECT_TRUE(dialogs.messages.empty());
}

// Weights are the highest odds over each: 4/2 = 2 and 4/4 = 1, so 10000 splits 6,667 and 3,333,
// rounded to 6,700 and 3,300.
TEST(Plan, EqualPayoutIsInverseToTheOdds) {
  BetList list = CheckedBets({"2.0", "4.0"});
  FakeDialogs dialogs;
  tPlan().Soneki(list, "10000", 1, dialogs);
  EXPECT_EQ(Amounts(list), (std::vector<std::string>{"6700", "3300"}));
}

// 500 over ten bets is 50 each: equal investment cuts that to 0, equal payout raises it to the 100
// minimum.
TEST(Plan, SmallBudgetGivesZeroForEqualInvestmentAndTheMinimumForEqualPayout) {
  BetList list = CheckedBets(std::vector<std::string>(10, "3.5"));
  FakeDialogs dialogs;
  tPlan().Soneki(list, "500", 0, dialogs);
  EXPECT_EQ(Amounts(list), std::vector<std::string>(10, "0"));
  list.SetAllChecked(true);
  tPlan().Soneki(list, "500", 1, dialogs);
  EXPECT_EQ(Amounts(list), std::vector<std::string>(10, "100"));
}

// One bet: weight 1, so x is the budget itself.
class PayoutRounding : public testing::TestWithParam<std::pair<std::string, long long>> {};

TEST_P(PayoutRounding, RoundsToTheNearestHundredWithAMinimumOf100) {
  BetList list = CheckedBets({"7.7"});
  PlanResult r = tPlan().Calculate(list, GetParam().first, 1);
  ASSERT_EQ(r.status, PlanResult::Status::Done);
  ASSERT_EQ(r.amounts.size(), 1u);
  EXPECT_EQ(r.amounts[0].amount, GetParam().second);
}

// Halves round up (12550 to 12600), anything below 100 gives 100, and an empty budget gives the
// same 100 as 0.
INSTANTIATE_TEST_SUITE_P(
    Amounts, PayoutRounding,
    testing::Values(std::pair<std::string, long long>{"12549", 12500},
                    std::pair<std::string, long long>{"12550", 12600}, std::pair<std::string, long long>{"549", 500},
                    std::pair<std::string, long long>{"550", 600}, std::pair<std::string, long long>{"1249", 1200},
                    std::pair<std::string, long long>{"1250", 1300}, std::pair<std::string, long long>{"49", 100},
                    std::pair<std::string, long long>{"0", 100}, std::pair<std::string, long long>{"", 100}));

TEST(Plan, WeightsAreTruncatedToTwoDecimals) {
  // max 10.0: weights 10/3 -> 3.33, 10/7 -> 1.42, 1; sum 5.75.
  BetList list = CheckedBets({"3.0", "7.0", "10.0"});
  PlanResult r = tPlan().Calculate(list, "5750", 1);
  ASSERT_EQ(r.status, PlanResult::Status::Done);
  // x = 5750 / 5.75 * w = 1000 * w: 3330, 1420, 1000.
  EXPECT_EQ(r.amounts, (std::vector<PlanAmount>{{0, 3300}, {1, 1400}, {2, 1000}}));
}

TEST(Plan, WholeRatiosAreNotLostToBinaryFractions) {
  // 3.3 / 1.1 is 3 exactly, but 2.9999.. in binary floating point: the weights are 3 and 1.
  BetList list = CheckedBets({"1.1", "3.3"});
  // Weights 3 and 1 sum to 4, so 100,000 per weight; a weight of 2.99 would give 2.99/3.99 of the
  // budget, 299,700 after rounding.
  PlanResult r = tPlan().Calculate(list, "400000", 1);
  EXPECT_EQ(r.amounts, (std::vector<PlanAmount>{{0, 300000}, {1, 100000}}));
}

// Equal investment over the two checked rows gives 500 each; the unchecked middle row keeps 700
// and its selection.
TEST(Plan, OnlyCheckedRowsChange) {
  BetList list = CheckedBets({"2.0", "4.0", "8.0"}, "700");
  list.At(1).checked = false;
  list.At(1).selected = true;
  FakeDialogs dialogs;
  tPlan().Soneki(list, "1000", 0, dialogs);
  EXPECT_EQ(Amounts(list), (std::vector<std::string>{"500", "700", "500"}));
  EXPECT_TRUE(list.At(1).selected);
}

TEST(Plan, OnlyTheFirst900CheckedRowsAreCalculated) {
  BetList list = CheckedBets(std::vector<std::string>(900, "2.0"), "100");
  PlanResult r = tPlan().Calculate(list, "900000", 0);
  ASSERT_EQ(r.amounts.size(), 900u);
  // A list never holds more than 900 rows; the record table stops at 900 on its own too.
  BetList more = CheckedBets(std::vector<std::string>(900, "2.0"), "700");
  // The first 100 rows are unchecked, leaving 800 checked rows to share 80,000 at 100 each.
  for (std::size_t i = 0; i < 100; ++i) more.At(i).checked = false;
  FakeDialogs dialogs;
  tPlan().Soneki(more, "80000", 0, dialogs);
  EXPECT_EQ(more.At(0).amount, "700");
  EXPECT_EQ(more.At(100).amount, "100");  // 80000 / 800
  // The last checked row was processed too, so it is unchecked afterwards.
  EXPECT_FALSE(more.At(899).checked);
}

TEST(Plan, NoCheckedRowShowsAMessageAndChangesNothing) {
  BetList list = CheckedBets({"2.0"}, "700");
  list.At(0).checked = false;
  const BetList before = list;
  FakeDialogs dialogs;
  PlanResult r = tPlan().Soneki(list, "1000", 0, dialogs);
  // With no checked row the status is NoTargets, not Failed, and one message explains it.
  EXPECT_EQ(r.status, PlanResult::Status::NoTargets);
  EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"計算対象の買目がありません"});
  EXPECT_EQ(list.Rows(), before.Rows());
}

struct FailureCase {
  std::vector<std::string> odds;
  int method;
  std::string budget;
};

class PlanFailures : public testing::TestWithParam<FailureCase> {};

// Every failure restores the rows exactly, check marks included, and shows one message built from
// the error number and description.
TEST_P(PlanFailures, LeaveEveryRowUntouchedAndShowTheError) {
  BetList list = CheckedBets(GetParam().odds, "700");
  const BetList before = list;
  FakeDialogs dialogs;
  PlanResult r = tPlan().Soneki(list, GetParam().budget, static_cast<std::int16_t>(GetParam().method), dialogs);
  EXPECT_EQ(r.status, PlanResult::Status::Failed);
  EXPECT_EQ(list.Rows(), before.Rows());  // amounts and check marks as they were
  ASSERT_EQ(dialogs.messages.size(), 1u);
  const std::string& text = dialogs.messages[0].text;
  EXPECT_EQ(text.rfind("投資計算 Err ", 0), 0u) << text;
  EXPECT_EQ(text, "投資計算 Err " + std::to_string(r.errorNumber) + " " + r.errorDescription);
  EXPECT_FALSE(r.errorDescription.empty());
}

// Zero odds fail only with equal payout, where each weight divides by the odds; the oversized
// budget and method 2 fail with any odds.
INSTANTIATE_TEST_SUITE_P(Cases, PlanFailures,
                         testing::Values(FailureCase{{"2.0", "ﾄﾘｹｼ", "4.0"}, 0, "1000"},  // scratched horse, any method
                                         FailureCase{{"2.0", "", "4.0"}, 1, "1000"},      // empty odds cell
                                         FailureCase{{"2.0", "12.3x"}, 0, "1000"},        // trailing text
                                         FailureCase{{"2.0", "0"}, 1, "1000"},            // odds 0, equal payout
                                         FailureCase{{"2.0", "0.0"}, 1, "1000"},
                                         FailureCase{{"2.0"}, 0, "99999999999"},  // budget beyond 32 bits
                                         FailureCase{{"2.0"}, 2, "1000"}));       // no such method

TEST(Plan, AmountsBeyondTheBetFileAreRefusedNotWrapped) {
  // Equal payout, odds 0.1 and 5,000,000: weights 5,000,000,000 and 1; budget times weight needs more
  // than 64 bits. The first bet would get nearly the whole budget, more than six digits of yen.
  BetList list = CheckedBets({"0.1", "5000000"});
  PlanResult r = tPlan().Calculate(list, "2000000000", 1);
  EXPECT_EQ(r.status, PlanResult::Status::Failed);
  // The same error number 6 comes back for a seven-digit stake under equal investment below.
  EXPECT_EQ(r.errorNumber, 6);
  EXPECT_TRUE(r.amounts.empty());
  // The same ratio with a budget that fits is calculated exactly.
  r = tPlan().Calculate(list, "999000", 1);
  ASSERT_EQ(r.status, PlanResult::Status::Done) << r.ErrorMessage();
  // 999,000 x 5e9 / (5e9 + 1) is just under 999,000 and rounds to it; the second bet's share is
  // far below 100 and gets the minimum.
  EXPECT_EQ(r.amounts, (std::vector<PlanAmount>{{0, 999000}, {1, 100}}));
  // x of 999,998 rounds up to a seventh digit: refused too.
  EXPECT_EQ(tPlan().Calculate(list, "999999", 1).status, PlanResult::Status::Failed);
  // Equal investment: one bet may take at most 999900.
  BetList one = CheckedBets({"2.0"});
  // Cut down to hundreds, 999,999 leaves 999,900, the most one bet can take; a budget of 1,000,000
  // is refused.
  EXPECT_EQ(tPlan().Calculate(one, "999999", 0).amounts, (std::vector<PlanAmount>{{0, 999900}}));
  r = tPlan().Calculate(one, "1000000", 0);
  EXPECT_EQ(r.status, PlanResult::Status::Failed);
  EXPECT_EQ(r.errorNumber, 6);
}

TEST(Plan, ANegativeBudgetFails) {
  BetList list = CheckedBets({"2.0", "4.0"});
  for (int method : {0, 1}) {
    // Both methods refuse the negative budget and return no amounts.
    PlanResult r = tPlan().Calculate(list, "-5", static_cast<std::int16_t>(method));
    EXPECT_EQ(r.status, PlanResult::Status::Failed) << method;
    EXPECT_TRUE(r.amounts.empty());
  }
}

TEST(Plan, AFailureCausedByOneBetNamesIt) {
  struct Case {
    std::vector<std::string> odds;
    int method;
  };
  // The cases: an empty odds text with equal investment, and a scratched horse and zero odds with
  // equal payout.
  for (const Case& c : {Case{{"2.0", "4.0", ""}, 0}, Case{{"2.0", "4.0", "ﾄﾘｹｼ"}, 1}, Case{{"2.0", "4.0", "0"}, 1}}) {
    BetList list = CheckedBets(c.odds);
    list.At(0).checked = false;  // the third row is the second bet, and is named by its row
    PlanResult r = tPlan().Calculate(list, "1000", static_cast<std::int16_t>(c.method));
    ASSERT_EQ(r.status, PlanResult::Status::Failed);
    EXPECT_NE(r.errorDescription.find("買目 3"), std::string::npos) << r.errorDescription;
  }
}

TEST(Plan, ZeroOddsIsFineForEqualInvestment) {
  BetList list = CheckedBets({"0", "2.0"});
  // Equal investment gives every bet the same amount whatever its odds, so odds of 0 do not fail
  // it.
  EXPECT_EQ(tPlan().Calculate(list, "1000", 0).status, PlanResult::Status::Done);
}

// Accepts surrounding spaces, full-width digits and point, and thousands commas; rejects empty or
// blank text, the scratched marker, two points, a lone sign or point, exponents and letters.
TEST(ReadOdds, AcceptsNumbersOnly) {
  double v = 0;
  EXPECT_TRUE(ReadOdds(" 12.3 ", v));
  EXPECT_DOUBLE_EQ(v, 12.3);
  EXPECT_TRUE(ReadOdds("１２．５", v));
  EXPECT_DOUBLE_EQ(v, 12.5);
  EXPECT_TRUE(ReadOdds("1,234.5", v));
  EXPECT_DOUBLE_EQ(v, 1234.5);
  for (const char* bad : {"", " ", "ﾄﾘｹｼ", "12.3.4", "-", ".", "1e5", "abc"}) EXPECT_FALSE(ReadOdds(bad, v)) << bad;
}

}  // namespace
}  // namespace tw
