// Rule files: every key read, written back to the same rule, and each fault one message naming
// its line.
#include <gtest/gtest.h>

#include "analysis/simulation/rule.h"

namespace tw {
namespace {

TEST(SimulationRule, ReadsEveryKeyAndWritesTheSameRuleBack) {
  // Covers comment and blank lines, list separators and range forms. The pools line may separate
  // names with commas or spaces. "-10" leaves the low end open, and a single number such as 12
  // sets both ends.
  const SimulationRule rule = ParseRule(
      "# 妙味のある馬連とワイド\n"
      "name = 妙味馬連\n"
      "\n"
      "pools = quinella, wide exacta\n"
      "value = 1.2\n"
      "odds = 5-80\n"
      "popularity = -10\n"
      "runners = 12\n"
      "venues = 東京, 阪神\n"
      "model = ana\n"
      "marks = ◎○*\n"
      "fair = discounted\n"
      "gamma = 0.9\n"
      "stake = kelly 0.25\n"
      "bankroll = 100000\n"
      "cap = 5000\n");
  EXPECT_EQ(rule.name, "妙味馬連");
  EXPECT_EQ(rule.pools, (std::vector<BetPool>{BetPool::Quinella, BetPool::Wide, BetPool::Exacta}));
  EXPECT_EQ(rule.minValue, 1.2);
  EXPECT_EQ(rule.odds, (NumberRange{5.0, 80.0}));
  EXPECT_EQ(rule.popularity, (NumberRange{std::nullopt, 10.0}));
  EXPECT_EQ(rule.runners, (NumberRange{12.0, 12.0}));
  EXPECT_EQ(rule.venues, (std::vector<std::string>{"東京", "阪神"}));
  EXPECT_EQ(rule.model, BatchModel::Ana);
  EXPECT_EQ(rule.marks, (std::vector<int>{1, 2, 7, 8}));
  // Only gamma is given, so delta takes the published value.
  EXPECT_EQ(rule.fair, (FinishModelChoice{FinishModel::Discounted, 0.9, kPublishedDelta}));
  EXPECT_EQ(rule.stake, StakeKind::Kelly);
  EXPECT_EQ(rule.kellyFraction, 0.25);
  EXPECT_EQ(rule.bankroll, 100000);
  EXPECT_EQ(rule.raceCap, 5000);
  // Formatting a rule and parsing the text back must give an equal rule, every key included.
  EXPECT_EQ(ParseRule(FormatRule(rule)), rule);

  // Spaces around "=" are optional. "2.5-" leaves the high end open, and without a "fair" line the
  // model is Harville.
  const SimulationRule flat = ParseRule("pools=win\nstake = flat 300\nodds = 2.5-\n");
  EXPECT_EQ(flat.stake, StakeKind::Flat);
  EXPECT_EQ(flat.amount, 300);
  EXPECT_EQ(flat.odds, (NumberRange{2.5, std::nullopt}));
  EXPECT_EQ(flat.fair.model, FinishModel::Harville);
  EXPECT_EQ(ParseRule(FormatRule(flat)), flat);
  const SimulationRule equal = ParseRule("pools = trio\nstake = equal 10000\n");
  EXPECT_EQ(equal.stake, StakeKind::EqualReturn);
  EXPECT_EQ(equal.amount, 10000);
  EXPECT_EQ(ParseRule(FormatRule(equal)), equal);
}

TEST(SimulationRule, EachFaultIsOneMessageNamingItsLine) {
  const std::string ok = "pools = win\nstake = flat 100\n";
  struct Case {
    std::string text, message;
  };
  const Case cases[] = {
      {ok + "odd = 3\n", "line 3: odd: not a key of a rule"},
      {"pools = win, show\nstake = flat 100\n",
       "line 1: pools: 'show' is not a pool (win, place, bracketQuinella, quinella, wide, exacta, trio)"},
      {ok + "value = high\n", "line 3: value: 'high' is not a number"},
      {ok + "value = -1\n", "line 3: value: '-1' must be above 0"},
      {ok + "odds = 50-5\n", "line 3: odds: '50-5': the low end is above the high end"},
      {ok + "odds = 5-x\n", "line 3: odds: 'x' is not a number"},
      {ok + "pools = place\n", "line 3: pools: given twice"},
      {ok + "just words\n", "line 3: 'just words' is not a 'key = value' line"},
      {"pools = win\nstake = flat 150\n", "line 2: stake: '150' is not a multiple of 100 yen"},
      {"pools = win\nstake = flat 0\n", "line 2: stake: '0' must be above 0"},
      {"pools = win\nstake = all in\n", "line 2: stake: 'all' is not a stake (flat, equal, kelly)"},
      {"pools = win\nstake = flat\n", "line 2: stake: write 'flat N', 'equal N' or 'kelly F'"},
      {"pools = win\nstake = kelly 2\nbankroll = 1000\n", "line 2: stake: a Kelly fraction is at most 1"},
      {"pools = win\nstake = kelly 0.5\n", "a Kelly stake needs 'bankroll' above 0"},
      {ok + "model = best\n", "line 3: model: 'best' is not a prediction model (hon, ana)"},
      {ok + "marks = ◎x\n", "line 3: marks: 'x' is not a mark (◎○▲☆△※*)"},
      {ok + "fair = benter\n", "line 3: fair: 'benter' is not a model (harville, discounted)"},
      {"stake = flat 100\n", "no 'pools' line: name the pools to bet"},
      {"pools = win\n", "no 'stake' line: write 'stake = flat 100' or another stake"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // ParseRule must throw RuleError. Returning normally counts as a failure, and the message must
    // match in full.
    try {
      ParseRule(c.text);
      ADD_FAILURE() << "no error";
    } catch (const RuleError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  try {
    // An unreadable path gives one RuleError that names the path.
    ReadRuleFile("/nonexistent/rule.txt");
    ADD_FAILURE() << "no error";
  } catch (const RuleError& e) {
    EXPECT_EQ(std::string(e.what()), "/nonexistent/rule.txt: cannot be read");
  }
}

}  // namespace
}  // namespace tw
