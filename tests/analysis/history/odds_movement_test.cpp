/*
 * Tests the odds-movement helpers on small hand-made OddsPicture values: percent changes and their
 * text, win changes against the previous and first snapshots, win shares, gaps between
 * neighbouring ranks, growth of combination shares, combination keys, and the AlertWatch that
 * turns AlertRules into alerts once per race and snapshot. Each expected number is worked out in a
 * comment or in its case, so every case can be checked by hand.
 */
#include "analysis/history/odds_movement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tw {
namespace {

// Builds a picture with only a time and win odds; runners is the length of the win list, and a
// nullopt is a horse without odds.
OddsPicture Picture(const std::string& time, std::vector<std::optional<double>> win) {
  OddsPicture p;
  p.time = time;
  p.runners = static_cast<int>(win.size());
  p.win = std::move(win);
  return p;
}

TEST(OddsMovement, PercentChangeAndItsText) {
  struct Case {
    std::optional<double> before, after;
    std::optional<double> percent;
    const char* text;
  };
  // Percent is (after - before) / before × 100, so 10 → 8 gives -20. There is no value when either
  // side is missing or before is 0, and the text is then empty.
  const Case cases[] = {
      {10.0, 8.0, -20.0, "-20.0%"},
      {4.0, 5.0, 25.0, "+25.0%"},
      {3.3, 3.3, 0.0, "0.0%"},
      {std::nullopt, 5.0, std::nullopt, ""},
      {5.0, std::nullopt, std::nullopt, ""},
      {0.0, 5.0, std::nullopt, ""},
      {100.0, 99.96, -0.04, "0.0%"},  // rounds to nothing: no sign
  };
  for (const Case& c : cases) {
    const std::optional<double> got = PercentChange(c.before, c.after);
    ASSERT_EQ(got.has_value(), c.percent.has_value());
    // A tolerance is used because the results are doubles.
    if (got) EXPECT_NEAR(*got, *c.percent, 1e-9);
    EXPECT_EQ(ChangeText(got), c.text);
  }
}

TEST(OddsMovement, WinChangesAgainstPreviousAndFirst) {
  const OddsPicture first = Picture("09:00", {2.0, 10.0, 20.0, std::nullopt});
  const OddsPicture previous = Picture("09:30", {2.5, 8.0, 20.0, 30.0});
  const OddsPicture now = Picture("10:00", {3.0, 6.0, std::nullopt, 15.0});
  // Horse 1: 2.5 → 3.0 is +20 % since the previous snapshot and 2.0 → 3.0 is +50 % since the
  // first. Horse 2: 8 → 6 is -25 % and 10 → 6 is -40 %. Horse 4: 30 → 15 is -50 %.
  const std::vector<WinChange> changes = WinChanges(now, &previous, &first);
  ASSERT_EQ(changes.size(), 4U);
  EXPECT_NEAR(*changes[0].sincePrevious, 20.0, 1e-9);
  EXPECT_NEAR(*changes[0].sinceFirst, 50.0, 1e-9);
  EXPECT_NEAR(*changes[1].sincePrevious, -25.0, 1e-9);
  EXPECT_NEAR(*changes[1].sinceFirst, -40.0, 1e-9);
  EXPECT_FALSE(changes[2].sincePrevious);  // scratched now
  EXPECT_NEAR(*changes[3].sincePrevious, -50.0, 1e-9);
  EXPECT_FALSE(changes[3].sinceFirst);  // no odds at the first snapshot
  // Without earlier snapshots there is nothing to compare.
  for (const WinChange& c : WinChanges(now, nullptr, nullptr)) EXPECT_FALSE(c.sincePrevious || c.sinceFirst);
}

TEST(OddsMovement, WinSharesSumToAHundredOverHorsesWithOdds) {
  // A share is 1/odds divided by the sum of 1/odds over the horses with odds, times 100; a horse
  // without odds gets 0 but keeps its place in the vector.
  const std::vector<double> shares = WinShares(Picture("09:00", {2.0, 4.0, std::nullopt, 4.0}));
  // 1/2 + 1/4 + 1/4 = 1: the shares are 50, 25, 0, 25.
  ASSERT_EQ(shares.size(), 4U);
  EXPECT_NEAR(shares[0], 50.0, 1e-9);
  EXPECT_NEAR(shares[1], 25.0, 1e-9);
  EXPECT_EQ(shares[2], 0.0);
  EXPECT_NEAR(shares[3], 25.0, 1e-9);
}

TEST(OddsMovement, GapsBetweenNeighbouringRanks) {
  struct Case {
    std::vector<double> odds;
    double ratio;
    std::vector<std::size_t> gaps;
  };
  // A gap is the index whose odds are at least ratio times the odds at the index before. In {2, 3,
  // 6, 6.5, 13}, 3 → 6 and 6.5 → 13 are both ×2.0, which gives indices 2 and 4 at ratios 1.9 and
  // 2.0 and none at 2.1.
  const Case cases[] = {
      {{2.0, 3.0, 6.0, 6.5, 13.0}, 1.9, {2, 4}},  // 3.0 → 6.0 and 6.5 → 13.0 double
      {{2.0, 3.0, 6.0, 6.5, 13.0}, 2.0, {2, 4}},  // exactly the ratio counts
      {{2.0, 3.0, 6.0, 6.5, 13.0}, 2.1, {}},
      {{2.0, 3.0}, 1.0, {}},  // a ratio of 1 would flag every rank: none
      {{}, 1.5, {}},
      {{5.0}, 1.5, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FindGaps(c.odds, c.ratio), c.gaps) << c.ratio;
}

TEST(OddsMovement, ConcentrationIsAShareThatOutgrewThePool) {
  // Three pairs with shares 1/2, 1/4, 1/4 (odds 2, 4, 4) before. After, the first pair's odds
  // stay, the second shortens to 2 and the third drifts to 8: 1/2 + 1/2 + 1/8 = 9/8, shares 4/9,
  // 4/9, 1/9. The pair that appeared ({3,4}) has no share before and does not count.
  const std::map<ComboKey, double> before = {{{1, 2}, 2.0}, {{1, 3}, 4.0}, {{2, 3}, 4.0}};
  const std::map<ComboKey, double> after = {{{1, 2}, 2.0}, {{1, 3}, 2.0}, {{2, 3}, 8.0}, {{3, 4}, 3.0}};
  // A pair is found when its share after divided by its share before reaches the ratio, and a pair
  // without a share before is skipped.
  const std::vector<Concentration> found = FindConcentrations(before, after, 1.5);
  ASSERT_EQ(found.size(), 1U);
  EXPECT_EQ(found[0].key, (ComboKey{1, 3}));
  EXPECT_NEAR(found[0].shareBefore, 25.0, 1e-9);
  EXPECT_NEAR(found[0].shareAfter, 400.0 / 9, 1e-9);
  // (400/9) / 25 = 1.78: a higher ratio finds none.
  EXPECT_EQ(FindConcentrations(before, after, 1.77).size(), 1U);
  EXPECT_TRUE(FindConcentrations(before, after, 1.78).empty());
  // As with gaps, a ratio of 1.0 finds nothing, even though {1,3} grew.
  EXPECT_TRUE(FindConcentrations(before, after, 1.0).empty());
}

TEST(OddsMovement, ComboKeysAreUnorderedAndPrintTwoWide) {
  // The numbers are sorted ascending into the key, and 0 fills an unused third place; the text
  // pads each number to two wide and joins them with '-'.
  EXPECT_EQ(UnorderedKey(11, 3), (ComboKey{3, 11, 0}));
  EXPECT_EQ(UnorderedKey(12, 1, 5), (ComboKey{1, 5, 12}));
  EXPECT_EQ(ComboText(UnorderedKey(11, 3)), " 3-11");
  EXPECT_EQ(ComboText(UnorderedKey(12, 1, 5)), " 1- 5-12");
}

TEST(OddsMovement, AlertRulesFireOncePerRaceAndSnapshot) {
  OddsPicture before = Picture("09:30", {2.0, 10.0, 20.0});
  OddsPicture now = Picture("09:40", {2.2, 7.0, 19.0});
  before.quinella = {{{1, 2}, 10.0}, {{1, 3}, 30.0}};
  now.quinella = {{{1, 2}, 6.0}, {{1, 3}, 29.0}};
  before.wide = {{{2, 3}, 10.0}};
  now.wide = {{{2, 3}, 8.0}};

  struct Case {
    AlertRules rules;
    std::vector<std::string> what;
  };
  // Horse 2: 10 → 7 is -30 %; its share 1/10÷(0.5+0.1+0.05)=15.4 → 1/7÷(0.4545+0.1429+0.0526)=22.0,
  // +6.6 points. Quinella 1-2: -40 %; wide 2-3: -20 %.
  const Case cases[] = {
      {{30, 0, 0}, {"単勝 2番"}},
      {{31, 0, 0}, {}},
      {{0, 6.5, 0}, {"単勝支持率 2番"}},
      {{0, 7.0, 0}, {}},
      {{0, 0, 20}, {"馬連  1- 2", "ワイド  2- 3"}},
      {{0, 0, 40}, {"馬連  1- 2"}},
      {{25, 5, 35}, {"単勝 2番", "単勝支持率 2番", "馬連  1- 2"}},
      {{0, 0, 0}, {}},
  };
  // Each case uses a fresh watch, so what one case has already fired does not hide the alerts of
  // the next.
  for (const Case& c : cases) {
    AlertWatch watch(c.rules);
    std::vector<std::string> what;
    for (const Alert& a : watch.Check("20261213", "52B", before, now)) what.push_back(a.what);
    EXPECT_EQ(what, c.what) << c.rules.winFallPercent << "/" << c.rules.shareRisePoints << "/"
                            << c.rules.comboFallPercent;
    // The same snapshots again fire nothing; another race or a later snapshot fires anew.
    EXPECT_TRUE(watch.Check("20261213", "52B", before, now).empty());
    EXPECT_EQ(watch.Check("20261213", "52C", before, now).size(), c.what.size());
    OddsPicture later = now;
    later.time = "09:50";
    EXPECT_EQ(watch.Check("20261213", "52B", before, later).size(), c.what.size());
  }
  // The win-fall alert carries the snapshot's time and the odds before and after as text with one
  // decimal.
  AlertWatch watch({30, 0, 0});
  const std::vector<Alert> alerts = watch.Check("20261213", "52B", before, now);
  ASSERT_EQ(alerts.size(), 1U);
  EXPECT_EQ(alerts[0].time, "09:40");
  EXPECT_EQ(alerts[0].before, "10.0");
  EXPECT_EQ(alerts[0].after, "7.0");
  EXPECT_EQ(alerts[0].kind, AlertKind::WinFall);
}

}  // namespace
}  // namespace tw
