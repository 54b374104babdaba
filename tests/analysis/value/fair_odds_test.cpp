// Fair odds and value of a race: pool odds beside the probabilities, bad odds texts, small fields,
// the lookups the odds windows use, and the value tint.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/ranking/fake_odds.h"
#include "analysis/value/fair_odds.h"
#include "analysis/value/value_tint.h"

namespace tw {
namespace {

test::FakeOdds Race(const std::vector<std::string>& winOdds) {
  test::FakeOdds source(static_cast<int>(winOdds.size()));
  for (std::size_t i = 0; i < winOdds.size(); ++i) source.SetWin(static_cast<int>(i) + 1, winOdds[i]);
  return source;
}

// Blank, signed, zero, partly numeric, full-width and space-split texts all give nullopt.
// Surrounding spaces and plain integers are still read. Each failure prints the text between
// quotes, so a blank case stays visible.
TEST(PoolOdds, ReadsOnlyPositiveNumbers) {
  struct Case {
    std::string text;
    std::optional<double> odds;
  };
  const std::vector<Case> cases = {
      {"  3.4", 3.4},          {" 12.0 ", 12.0},         {"  1234", 1234.0},      {"999.9", 999.9},
      {"", std::nullopt},      {"      ", std::nullopt}, {" ﾄﾘｹｼ", std::nullopt}, {"------", std::nullopt},
      {"  0.0", std::nullopt}, {"12a", std::nullopt},    {"1.2.3", std::nullopt}, {"-3.0", std::nullopt},
      {"+3.0", std::nullopt},  {".", std::nullopt},      {"１２", std::nullopt},  {"1 2", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(PoolOdds(c.text), c.odds) << "'" << c.text << "'";
}

// Only horses 1 and 6 have numeric odds, both 2.0. Their inverse odds are 0.5 each, totalling 1.0,
// so normalising gives each p = 0.5. Horses 2 to 5 keep no odds and p = 0.
TEST(RaceValue, HorsesWithoutNumericWinOddsHaveNoProbability) {
  // Horse 1..6: odds, blank, scratched, dashes, a broken text, odds.
  test::FakeOdds source = Race({"  2.0", "     ", " ﾄﾘｹｼ", "------", " 4.x0", "  2.0"});
  // A price on 1-2 even though horse 2 has no probability; the checks at the end use it for the
  // rule that p = 0 gives no fair odds or value.
  source.SetQuinella(1, 2, "  15.0");
  const RaceValue value = RaceValue::FromOdds(source, 6);
  ASSERT_EQ(value.Win().size(), 6u);
  for (int h : {2, 3, 4, 5}) {
    SCOPED_TRACE(h);
    EXPECT_EQ(value.Win()[h - 1].odds, std::nullopt);
    EXPECT_EQ(value.Win()[h - 1].p, 0.0);
  }
  EXPECT_DOUBLE_EQ(value.Win()[0].p, 0.5);
  EXPECT_DOUBLE_EQ(value.Win()[5].p, 0.5);
  // Two horses with odds: they fill the first two places; trio and wide need a third.
  EXPECT_DOUBLE_EQ(value.Find(ValuePool::UmaRen, 6, 1)->p, 1.0);
  // Fair odds are 1/p, so a certain pair (p = 1) has fair odds of exactly 1. Find(6, 1) reaches
  // the entry labelled 1-6, so the argument order does not matter.
  EXPECT_DOUBLE_EQ(value.Find(ValuePool::UmaRen, 6, 1)->fair.value(), 1.0);
  // The wide and trio pools still list every combination of the field. None of them can hold three
  // priced horses, so each p is 0 and none has fair odds.
  for (ValuePool pool : {ValuePool::Wide, ValuePool::UmaFuk3}) {
    ASSERT_FALSE(value.Pool(pool).empty());
    for (const ValueEntry& e : value.Pool(pool)) {
      EXPECT_EQ(e.p, 0.0) << e.combination;
      EXPECT_FALSE(e.fair) << e.combination;
    }
  }
  // A combination with probability 0 has no fair odds and no value, even with pool odds.
  const ValueEntry* e = value.Find(ValuePool::UmaRen, 1, 2);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->odds, 15.0);
  EXPECT_EQ(e->p, 0.0);
  EXPECT_FALSE(e->fair);
  EXPECT_FALSE(e->value);
}

// winLoaded goes into source.wak. An expected firstQuinellaP of -1 marks a field with no 1-2 pair,
// so the lookup is skipped. For three runners the sizes are 3 bracket pairs, 3 quinellas, 6
// exactas, 3 wides and 1 trio. With win odds not loaded, every combination is still listed, but
// each probability is 0.
TEST(RaceValue, SmallFieldsAndMissingOdds) {
  struct Case {
    std::string name;
    std::vector<std::string> win;
    bool winLoaded;
    std::size_t wak, pairs, exactas, wide, trios;
    double firstQuinellaP;  // p of 1-2
  };
  const std::vector<Case> cases = {
      {"two runners", {"1.5", "3.0"}, true, 1, 1, 2, 0, 0, 1.0},
      {"one runner", {"1.0"}, true, 0, 0, 0, 0, 0, -1},
      {"no runners", {}, true, 0, 0, 0, 0, 0, -1},
      {"three runners, one with odds", {"1.2", "ﾄﾘｹｼ", ""}, true, 3, 3, 6, 3, 1, 0.0},
      {"win odds not loaded", {"2.0", "3.0", "4.0"}, false, 3, 3, 6, 3, 1, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::FakeOdds source = Race(c.win);
    source.wak = c.winLoaded;
    const RaceValue value = RaceValue::FromOdds(source, static_cast<int>(c.win.size()));
    EXPECT_EQ(value.Pool(ValuePool::WakRen).size(), c.wak);
    EXPECT_EQ(value.Pool(ValuePool::UmaRen).size(), c.pairs);
    EXPECT_EQ(value.Pool(ValuePool::UmaTan).size(), c.exactas);
    EXPECT_EQ(value.Pool(ValuePool::Wide).size(), c.wide);
    EXPECT_EQ(value.Pool(ValuePool::UmaFuk3).size(), c.trios);
    if (c.firstQuinellaP >= 0) EXPECT_DOUBLE_EQ(value.Find(ValuePool::UmaRen, 1, 2)->p, c.firstQuinellaP);
    // Invariants for any entry of any pool: fair odds exist exactly when p > 0, they are finite,
    // and a value never appears without pool odds.
    for (ValuePool pool : kValuePools)
      for (const ValueEntry& e : value.Pool(pool)) {
        EXPECT_EQ(e.fair.has_value(), e.p > 0) << e.combination;
        if (e.fair) EXPECT_TRUE(std::isfinite(*e.fair)) << e.combination;
        EXPECT_FALSE(e.value && !e.odds) << e.combination;
      }
  }
  // Two runners: the exacta follows the win probabilities.
  const RaceValue two = RaceValue::FromOdds(Race({"1.5", "3.0"}), 2);
  // The inverse odds are 1/1.5 = 2/3 and 1/3, which total 1. So 1>2 is (2/3) × (1/3)/(1 - 2/3) =
  // 2/3, and 2>1 is 1/3, whose fair odds are 3.0.
  EXPECT_DOUBLE_EQ(two.Find(ValuePool::UmaTan, 1, 2)->p, 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(two.Find(ValuePool::UmaTan, 2, 1)->fair.value(), 3.0);
  // Bracket labels carry no padding, unlike the space-padded horse labels such as " 1- 2".
  EXPECT_EQ(two.Find(ValuePool::WakRen, 1, 2)->combination, "1-2");
  // Runner counts outside 0..18 are limited.
  EXPECT_EQ(RaceValue::FromOdds(Race({}), -3).RunnerCount(), 0);
  EXPECT_EQ(RaceValue::FromOdds(Race({}), 40).RunnerCount(), 18);
}

// The inverse odds 0.5 + 0.25 + 0.125 + 0.125 already total 1, so each p is exactly 1/odds before
// normalising.
TEST(RaceValue, ValueIsPoolOddsTimesProbability) {
  test::FakeOdds source = Race({"  2.0", "  4.0", "  8.0", "  8.0"});
  source.SetBracket(1, 3, "  9.9");
  // The second text becomes the wide odds of 1-2, as the wide case below checks (2.1).
  source.SetQuinella(1, 2, "   5.5", "   2.1", "   2.9");
  // None of the three texts is numeric, so quinella 3-4 and wide 3-4 both stay unpriced.
  source.SetQuinella(3, 4, "  ﾄﾘｹｼ", "------", "");
  // Only 2>1 is priced; 1>2 is a separate entry and keeps no odds.
  source.SetExacta(2, 1, "  20.0");
  // The horses are given out of order, and the entry is still the sorted trio " 1- 2- 3".
  source.SetTrio(3, 1, 2, "   3.3");
  const RaceValue value = RaceValue::FromOdds(source, 4);
  // p = 1/2, 1/4, 1/8, 1/8.
  struct Case {
    ValuePool pool;
    int a, b, c;
    std::string label;
    std::optional<double> odds;
    double p;
  };
  // 1 then 2 is 0.5 × 0.25/0.5 = 0.25, and 2 then 1 is 0.25 × 0.5/0.75 ≈ 0.1667, so q12 ≈ 0.4167.
  const double q12 = 0.5 * 0.25 / 0.5 + 0.25 * 0.5 / 0.75;
  // A p of -1 skips only the probability check; fair and value are still checked. Pair pools pass
  // c = 0 as the third horse.
  const std::vector<Case> cases = {
      {ValuePool::WakRen, 3, 1, 0, "1-3", 9.9, 0.5 * 0.125 / 0.5 + 0.125 * 0.5 / 0.875},
      {ValuePool::UmaRen, 2, 1, 0, " 1- 2", 5.5, q12},
      {ValuePool::UmaRen, 4, 3, 0, " 3- 4", std::nullopt, 2 * 0.125 * 0.125 / 0.875},
      {ValuePool::UmaTan, 2, 1, 0, " 2> 1", 20.0, 0.25 * 0.5 / 0.75},
      {ValuePool::UmaTan, 1, 2, 0, " 1> 2", std::nullopt, 0.5 * 0.25 / 0.5},
      {ValuePool::UmaFuk3, 2, 3, 1, " 1- 2- 3", 3.3, -1},
      {ValuePool::Wide, 1, 2, 0, " 1- 2", 2.1, -1},
      {ValuePool::Wide, 3, 4, 0, " 3- 4", std::nullopt, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ValueEntry* e = value.Find(c.pool, c.a, c.b, c.c);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->combination, c.label);
    EXPECT_EQ(e->odds, c.odds);
    if (c.p >= 0) EXPECT_NEAR(e->p, c.p, 1e-15);
    ASSERT_TRUE(e->fair);
    EXPECT_DOUBLE_EQ(*e->fair, 1.0 / e->p);
    // A value exists exactly when the pool odds do, and it equals odds × p. For example, quinella
    // 1-2 gives 5.5 × 0.4167 ≈ 2.29.
    EXPECT_EQ(e->value.has_value(), c.odds.has_value());
    if (c.odds) EXPECT_DOUBLE_EQ(*e->value, *c.odds * e->p);
  }
}

TEST(RaceValue, APoolWithoutItsOddsFileKeepsProbabilityAndFairOdds) {
  // Win and quinella odds loaded; no exacta or trio file.
  test::FakeOdds source = Race({"2.0", "4.0", "8.0", "8.0", "ﾄﾘｹｼ"});
  source.SetQuinella(1, 2, "5.0", "1.5", "2.0");
  // Clearing tan and fuk3 makes the exacta and trio odds absent, while win and quinella stay
  // loaded.
  source.tan = false;
  source.fuk3 = false;
  const RaceValue value = RaceValue::FromOdds(source, 5);
  for (ValuePool pool : {ValuePool::UmaTan, ValuePool::UmaFuk3}) {
    SCOPED_TRACE(std::string(ValuePoolName(pool)));
    ASSERT_FALSE(value.Pool(pool).empty());
    for (const ValueEntry& e : value.Pool(pool)) {
      EXPECT_FALSE(e.odds) << e.combination;
      EXPECT_FALSE(e.value) << e.combination;
      // Any combination containing horse 5, the one without numeric win odds, has p = 0 and no
      // fair odds. Every other combination keeps p > 0 even without pool odds.
      const bool withScratched = e.first == 5 || e.second == 5 || e.third == 5;
      EXPECT_EQ(e.p > 0, !withScratched) << e.combination;
      EXPECT_EQ(e.fair.has_value(), !withScratched) << e.combination;
    }
    // With no pool odds there are no values, so there are no overlays to rank.
    EXPECT_TRUE(value.BestOverlays(pool, 3).empty());
  }
  EXPECT_EQ(value.Find(ValuePool::UmaRen, 1, 2)->odds, 5.0);
  // The quinella file's second text also supplies the wide odds.
  EXPECT_EQ(value.Find(ValuePool::Wide, 1, 2)->odds, 1.5);
}

TEST(RaceValue, FindAnswersOnlyCombinationsOfTheField) {
  std::vector<std::string> win(9, "10.0");
  const RaceValue value = RaceValue::FromOdds(Race(win), 9);
  // Nine runners: brackets 1..7 hold one horse, bracket 8 holds horses 8 and 9.
  EXPECT_EQ(value.Pool(ValuePool::WakRen).size(), 29u);  // 28 pairs of brackets + 8-8
  // Bracket 1 holds a single horse, so 1-1 is not listed; 8-8 is the only same-bracket pair.
  EXPECT_EQ(value.Find(ValuePool::WakRen, 1, 1), nullptr);
  ASSERT_NE(value.Find(ValuePool::WakRen, 8, 8), nullptr);
  EXPECT_EQ(value.Find(ValuePool::WakRen, 8, 8)->combination, "8-8");
  // Find accepts the brackets in either order and returns the same entry pointer.
  EXPECT_EQ(value.Find(ValuePool::WakRen, 8, 2), value.Find(ValuePool::WakRen, 2, 8));
  EXPECT_EQ(value.Find(ValuePool::WakRen, 0, 2), nullptr);
  EXPECT_EQ(value.Find(ValuePool::WakRen, 9, 2), nullptr);
  EXPECT_EQ(value.Find(ValuePool::UmaRen, 9, 3), value.Find(ValuePool::UmaRen, 3, 9));
  EXPECT_EQ(value.Find(ValuePool::UmaRen, 9, 3)->combination, " 3- 9");
  // Exacta keeps order: 9>3 and 3>9 are distinct entries.
  EXPECT_EQ(value.Find(ValuePool::UmaTan, 9, 3)->combination, " 9> 3");
  EXPECT_EQ(value.Find(ValuePool::UmaTan, 3, 9)->combination, " 3> 9");
  // The trio label lists the horses in ascending order, whatever order they are passed in.
  EXPECT_EQ(value.Find(ValuePool::UmaFuk3, 9, 1, 5)->combination, " 1- 5- 9");
  EXPECT_EQ(value.Find(ValuePool::UmaFuk3, 5, 9, 1), value.Find(ValuePool::UmaFuk3, 1, 5, 9));
  for (ValuePool pool : {ValuePool::UmaRen, ValuePool::Wide, ValuePool::UmaTan}) {
    // A repeated horse, horse 0 or a horse above the runner count finds nothing in any pair pool.
    EXPECT_EQ(value.Find(pool, 3, 3), nullptr);
    EXPECT_EQ(value.Find(pool, 0, 3), nullptr);
    EXPECT_EQ(value.Find(pool, 3, 10), nullptr);
  }
  EXPECT_EQ(value.Find(ValuePool::UmaFuk3, 1, 2, 2), nullptr);
  EXPECT_EQ(value.Find(ValuePool::UmaFuk3, 1, 2, 10), nullptr);
  // A trio lookup without a third horse (default 0) finds nothing.
  EXPECT_EQ(value.Find(ValuePool::UmaFuk3, 1, 2), nullptr);
  // Every entry is found under its own numbers.
  for (ValuePool pool : kValuePools)
    for (const ValueEntry& e : value.Pool(pool)) EXPECT_EQ(value.Find(pool, e.first, e.second, e.third), &e);
  // A default-constructed RaceValue has no entries, so every lookup is null.
  EXPECT_EQ(RaceValue().Find(ValuePool::UmaRen, 1, 2), nullptr);
}

TEST(RaceValue, BestOverlaysAreTheHighestValuesAboveOne) {
  test::FakeOdds source = Race({"2.0", "4.0", "8.0", "8.0"});
  // Quinella p: 1-2 .4167, 1-3 .2024, 1-4 .2024, 2-3 .0774, 2-4 .0774, 3-4 .0357.
  source.SetQuinella(1, 2, "2.0");   // value .83
  source.SetQuinella(1, 3, "6.0");   // 1.21
  source.SetQuinella(1, 4, "6.0");   // 1.21, after 1-3
  source.SetQuinella(2, 3, "20.0");  // 1.55
  // A dashed price leaves 3-4 without a value, and 2-4 has no price at all. Neither can rank.
  source.SetQuinella(3, 4, "------");
  const RaceValue value = RaceValue::FromOdds(source, 4);
  std::vector<std::string> labels;
  for (const ValueEntry* e : value.BestOverlays(ValuePool::UmaRen, 10)) labels.push_back(e->combination);
  // Values above 1 are ranked highest first, with 1.55 leading. The tie between 1-3 and 1-4 at
  // 1.21 keeps pool order. 1-2 is excluded because its value of 0.83 is below 1.
  EXPECT_EQ(labels, (std::vector<std::string>{" 2- 3", " 1- 3", " 1- 4"}));
  ASSERT_EQ(value.BestOverlays(ValuePool::UmaRen, 1).size(), 1u);
  EXPECT_EQ(value.BestOverlays(ValuePool::UmaRen, 1)[0]->combination, " 2- 3");
  EXPECT_TRUE(value.BestOverlays(ValuePool::UmaRen, 0).empty());
  // The exacta pool has no odds, so it has no values and an empty ranking.
  EXPECT_TRUE(value.BestOverlays(ValuePool::UmaTan, 5).empty());  // no exacta odds
}

TEST(ValueTint, WarmForOverlaysCoolForUnderlaysWhiteWithoutValue) {
  struct Case {
    std::optional<double> value;
    TintRgb tint;
  };
  const std::vector<Case> cases = {
      {std::nullopt, 0xFFFFFF}, {1.0, 0xFFFFFF}, {-1.0, 0xFFFFFF},     {std::nan(""), 0xFFFFFF}, {2.0, kOverlayTint},
      {7.5, kOverlayTint},      {1.5, 0xFFC6A8}, {0.5, kUnderlayTint}, {0.0, kUnderlayTint},     {0.75, 0xCEE1F8},
  };
  // On failure, the message shows the value and the actual tint in hex.
  for (const Case& c : cases)
    EXPECT_EQ(ValueTint(c.value), c.tint)
        << (c.value ? std::to_string(*c.value) : "none") << std::hex << " " << ValueTint(c.value);
  // Close to 1 is close to white, and the tint grows with the distance from 1.
  auto distance = [](TintRgb c) { return (0xFF - (c >> 16 & 0xFF)) + (0xFF - (c >> 8 & 0xFF)) + (0xFF - (c & 0xFF)); };
  EXPECT_LE(distance(ValueTint(1.02)), 6u);
  EXPECT_LE(distance(ValueTint(0.99)), 6u);
  EXPECT_LT(distance(ValueTint(1.1)), distance(ValueTint(1.3)));
  EXPECT_LT(distance(ValueTint(0.9)), distance(ValueTint(0.7)));
  // Overlays are warm (red above blue), underlays cool (blue above red).
  EXPECT_GT(ValueTint(1.3) >> 16 & 0xFF, ValueTint(1.3) & 0xFF);
  EXPECT_GT(ValueTint(0.7) & 0xFF, ValueTint(0.7) >> 16 & 0xFF);
}

}  // namespace
}  // namespace tw
