// The Harville sums of RaceValue against a brute-force enumeration of every finishing order of
// small fields, and the pools adding up as probabilities must.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/ranking/fake_odds.h"
#include "analysis/value/fair_odds.h"
#include "patdata/combination/combination.h"

namespace tw {
namespace {

// Pool probabilities found by walking every order of the horses with win odds.
struct Enumerated {
  std::map<std::pair<int, int>, double> exacta, quinella, wide, bracket;
  std::map<std::tuple<int, int, int>, double> trio;
};

// The winner is drawn in proportion to p, the second in proportion to p^gamma and every later
// place in proportion to p^delta, among the horses still running (gamma = delta = 1: Harville).
Enumerated Enumerate(const std::vector<double>& odds, double gamma = 1.0,
                     double delta = 1.0) {  // odds[h - 1]; 0 = no odds
  const int n = static_cast<int>(odds.size());
  std::vector<double> p(n + 1, 0.0);
  double total = 0;
  for (int h = 1; h <= n; ++h) total += odds[h - 1] > 0 ? 1.0 / odds[h - 1] : 0.0;
  std::vector<int> order;
  for (int h = 1; h <= n; ++h)
    if (odds[h - 1] > 0) {
      p[h] = 1.0 / odds[h - 1] / total;
      order.push_back(h);
    }
  // Each place's weights, normalised over the field.
  auto weights = [&](double exponent) {
    std::vector<double> w(n + 1, 0.0);
    double sum = 0;
    for (int h : order) sum += w[h] = std::pow(p[h], exponent);
    for (double& x : w) x /= sum;
    return w;
  };
  const std::vector<std::vector<double>> place = {p, weights(gamma), weights(delta)};
  Enumerated e;
  do {
    double probability = 1;
    std::vector<int> gone;
    for (std::size_t k = 0; k < order.size(); ++k) {
      const std::vector<double>& w = place[std::min<std::size_t>(k, 2)];
      double taken = 0;
      for (int g : gone) taken += w[g];
      probability *= w[order[k]] / (1.0 - taken);
      gone.push_back(order[k]);
    }
    const int a = order[0], b = order[1];
    e.exacta[{a, b}] += probability;
    e.quinella[{std::min(a, b), std::max(a, b)}] += probability;
    const int ba = BracketOf(a, n), bb = BracketOf(b, n);
    e.bracket[{std::min(ba, bb), std::max(ba, bb)}] += probability;
    if (order.size() >= 3) {
      std::array<int, 3> top{order[0], order[1], order[2]};
      std::sort(top.begin(), top.end());
      e.trio[{top[0], top[1], top[2]}] += probability;
      e.wide[{top[0], top[1]}] += probability;
      e.wide[{top[0], top[2]}] += probability;
      e.wide[{top[1], top[2]}] += probability;
    }
  } while (std::next_permutation(order.begin(), order.end()));
  return e;
}

// A race of the win odds (0 = "ﾄﾘｹｼ"), in the reader's text form.
test::FakeOdds WinOnly(const std::vector<double>& odds) {
  test::FakeOdds source(static_cast<int>(odds.size()));
  for (std::size_t i = 0; i < odds.size(); ++i) {
    char text[16];
    std::snprintf(text, sizeof text, " %5.1f", odds[i]);
    source.SetWin(static_cast<int>(i) + 1, odds[i] > 0 ? text : " ﾄﾘｹｼ");
  }
  return source;
}

double Get(const std::map<std::pair<int, int>, double>& m, int a, int b) {
  const auto it = m.find({a, b});
  return it == m.end() ? 0.0 : it->second;
}

double Sum(const std::vector<ValueEntry>& entries) {
  return std::accumulate(entries.begin(), entries.end(), 0.0, [](double s, const ValueEntry& e) { return s + e.p; });
}

// Fields small enough to enumerate: 3 to 10 runners, favourites and outsiders, horses without odds,
// and fields of more than eight, where brackets hold two horses.
const std::vector<std::vector<double>> kFields = {
    {2.0, 3.5, 5.0},
    {1.4, 6.0, 12.5, 40.0},
    {3.1, 0, 4.4, 8.0, 19.9},
    {2.2, 5.5, 7.1, 9.0, 15.3, 33.0, 120.5},
    {4.0, 6.2, 0, 3.3, 11.0, 27.0, 8.8, 55.0, 2.9},
    {1.1, 90.0, 45.5, 0, 12.0, 7.7, 160.0, 5.1, 0, 25.0},
};

TEST(ValueBruteForce, HarvilleSumsAgreeWithEveryFinishingOrder) {
  // Plain Harville, the discounted model with the published exponents and with others, and the
  // discounted model at γ = δ = 1 (which is Harville).
  const std::vector<FinishModelChoice> models = {{FinishModel::Harville, 0, 0},
                                                 {FinishModel::Discounted, kPublishedGamma, kPublishedDelta},
                                                 {FinishModel::Discounted, 0.5, 1.2},
                                                 {FinishModel::Discounted, 1.0, 1.0}};
  for (const FinishModelChoice& model : models)
    for (const auto& odds : kFields) {
      const int n = static_cast<int>(odds.size());
      SCOPED_TRACE("field of " + std::to_string(n) + ", " + std::string(FinishModelName(model.model)) + " " +
                   std::to_string(model.gamma) + " " + std::to_string(model.delta));
      const RaceValue value = RaceValue::FromOdds(WinOnly(odds), n, model);
      const Enumerated e =
          model.model == FinishModel::Harville ? Enumerate(odds) : Enumerate(odds, model.gamma, model.delta);
      // The place pool pays the first three of eight or more starters, the first two of fewer.
      int starters = 0;
      for (double o : odds) starters += o > 0 ? 1 : 0;
      for (const WinValue& w : value.Win()) {
        double place = 0;
        for (int j = 1; j <= n; ++j)
          place += starters <= 7 ? Get(e.quinella, std::min(w.horse, j), std::max(w.horse, j))
                                 : Get(e.wide, std::min(w.horse, j), std::max(w.horse, j)) / 2;
        EXPECT_NEAR(w.place, place, 1e-9) << w.horse;
      }
      ASSERT_EQ(value.RunnerCount(), n);

      ASSERT_EQ(value.Pool(ValuePool::UmaTan).size(), static_cast<std::size_t>(n * (n - 1)));
      for (const ValueEntry& x : value.Pool(ValuePool::UmaTan))
        EXPECT_NEAR(x.p, Get(e.exacta, x.first, x.second), 1e-9) << x.combination;
      ASSERT_EQ(value.Pool(ValuePool::UmaRen).size(), static_cast<std::size_t>(n * (n - 1) / 2));
      for (const ValueEntry& x : value.Pool(ValuePool::UmaRen))
        EXPECT_NEAR(x.p, Get(e.quinella, x.first, x.second), 1e-9) << x.combination;
      ASSERT_EQ(value.Pool(ValuePool::Wide).size(), static_cast<std::size_t>(n * (n - 1) / 2));
      for (const ValueEntry& x : value.Pool(ValuePool::Wide))
        EXPECT_NEAR(x.p, Get(e.wide, x.first, x.second), 1e-9) << x.combination;
      ASSERT_EQ(value.Pool(ValuePool::UmaFuk3).size(), static_cast<std::size_t>(n * (n - 1) * (n - 2) / 6));
      for (const ValueEntry& x : value.Pool(ValuePool::UmaFuk3)) {
        const auto it = e.trio.find({x.first, x.second, x.third});
        EXPECT_NEAR(x.p, it == e.trio.end() ? 0.0 : it->second, 1e-9) << x.combination;
      }
      // Every bracket pair the enumeration reached is listed, and agrees.
      for (const auto& [pair, p] : e.bracket) {
        const ValueEntry* x = value.Find(ValuePool::WakRen, pair.first, pair.second);
        ASSERT_NE(x, nullptr) << pair.first << "-" << pair.second;
        EXPECT_NEAR(x->p, p, 1e-9) << x->combination;
      }
      for (const ValueEntry& x : value.Pool(ValuePool::WakRen))
        EXPECT_NEAR(x.p, Get(e.bracket, x.first, x.second), 1e-9) << x.combination;
    }
}

TEST(ValueBruteForce, EachPoolAddsUpToOneAndWideToThree) {
  std::vector<std::vector<double>> fields = kFields;
  fields.push_back({1.8, 4.5, 6.6, 8.1, 9.9, 12.0, 14.4, 17.3, 21.0, 25.5, 31.2, 38.8, 47.0, 58.5, 75.0, 99.9, 150.0,
                    350.0});  // 18 runners
  fields.push_back({1.8, 4.5, 0, 8.1, 9.9, 12.0, 14.4, 0, 21.0, 25.5, 31.2, 38.8, 47.0, 58.5, 75.0, 99.9});
  for (const FinishModelChoice model :
       {FinishModelChoice{}, FinishModelChoice{FinishModel::Discounted, kPublishedGamma, kPublishedDelta}})
    for (const auto& odds : fields) {
      const int n = static_cast<int>(odds.size());
      SCOPED_TRACE("field of " + std::to_string(n));
      const RaceValue value = RaceValue::FromOdds(WinOnly(odds), n, model);
      double win = 0;
      for (const WinValue& w : value.Win()) win += w.p;
      EXPECT_NEAR(win, 1.0, 1e-12);
      EXPECT_NEAR(Sum(value.Pool(ValuePool::WakRen)), 1.0, 1e-12);
      EXPECT_NEAR(Sum(value.Pool(ValuePool::UmaRen)), 1.0, 1e-12);
      EXPECT_NEAR(Sum(value.Pool(ValuePool::UmaTan)), 1.0, 1e-12);
      EXPECT_NEAR(Sum(value.Pool(ValuePool::UmaFuk3)), 1.0, 1e-12);
      EXPECT_NEAR(Sum(value.Pool(ValuePool::Wide)), 3.0, 1e-12);
    }
}

// What the discounted model is for: a strong favourite is less likely to come second or third
// than Harville says, and the longshots take that up; the win probabilities are unchanged.
TEST(ValueBruteForce, TheDiscountedModelTakesMinorPlacesFromTheFavourite) {
  const std::vector<double> odds = {1.6, 5.5, 9.0, 14.0, 22.0, 40.0, 80.0, 150.0};
  const int n = static_cast<int>(odds.size());
  const RaceValue plain = RaceValue::FromOdds(WinOnly(odds), n);
  const RaceValue discounted =
      RaceValue::FromOdds(WinOnly(odds), n, {FinishModel::Discounted, kPublishedGamma, kPublishedDelta});
  EXPECT_EQ(discounted.Model().model, FinishModel::Discounted);
  auto second = [&](const RaceValue& v, int h) {
    double sum = 0;
    for (int j = 1; j <= n; ++j) sum += j == h ? 0.0 : v.Find(ValuePool::UmaTan, j, h)->p;
    return sum;
  };
  for (int h = 1; h <= n; ++h) EXPECT_DOUBLE_EQ(plain.Win()[h - 1].p, discounted.Win()[h - 1].p);
  EXPECT_LT(second(discounted, 1), second(plain, 1) - 0.02);
  EXPECT_GT(second(discounted, n), second(plain, n));
  EXPECT_LT(discounted.Win()[0].place, plain.Win()[0].place);
  EXPECT_GT(discounted.Win()[n - 1].place, plain.Win()[n - 1].place);
}

}  // namespace
}  // namespace tw
