// Kelly stakes: the fraction of the bankroll and the rounding down to 100 yen.
#include <gtest/gtest.h>

#include "analysis/value/kelly.h"

namespace tw {
namespace {

TEST(Kelly, FractionOfTheBankrollRoundedDownToHundreds) {
  struct Case {
    double p, odds;
    std::int64_t bankroll;
    double fraction;
    std::int64_t stake;
  };
  const Case cases[] = {
      // f* = (0.3 · 5 − 1) / 4 = 0.125: a quarter of it on 100 000 yen is 3 125 yen, so 3 100.
      {0.3, 5.0, 100000, 0.25, 3100},
      // Exactly 500 yen in exact arithmetic (f* = 0.188 / 18.8 = 0.01), 499.99999999999983 in
      // floating point: stays 500, never 400.
      {0.06, 19.8, 100000, 0.5, 500},
      {0.25, 5.0, 100000, 0.25, 1500},  // f* = 0.0625: 1 562.5 yen
      {0.55, 2.0, 100000, 1.0, 10000},  // f* = 0.1
      {0.2, 6.0, 30000, 0.5, 600},      // f* = 0.04 → 600 exactly
      {0.2, 5.0, 100000, 0.25, 0},      // p · odds = 1: no edge
      {0.1, 5.0, 100000, 0.25, 0},      // an underlay
      {0.3, 5.0, 0, 0.25, 0},           // no bankroll
      {0.3, 5.0, 100000, 0, 0},         // no fraction
      {0.3, 1.0, 100000, 0.5, 0},       // odds of 1.0 cannot win anything
      {0.3, 5.0, 300, 0.25, 0},         // 9.4 yen: below the smallest stake
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.p) + " at " + std::to_string(c.odds));
    EXPECT_EQ(KellyStake(c.p, c.odds, c.bankroll, c.fraction), c.stake);
  }
  EXPECT_DOUBLE_EQ(KellyFraction(0.3, 5.0), 0.125);
  EXPECT_DOUBLE_EQ(KellyFraction(0.1, 5.0), 0.0);
  EXPECT_DOUBLE_EQ(KellyFraction(1.5, 5.0), 0.0);
}

}  // namespace
}  // namespace tw
