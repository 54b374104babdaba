#include "analysis/value/harville.h"

#include <algorithm>
#include <cmath>

namespace tw {

std::vector<double> WinProbabilities(const std::vector<std::optional<double>>& odds) {
  std::vector<double> p(odds.empty() ? 1 : odds.size(), 0.0);
  double total = 0;
  for (std::size_t h = 1; h < odds.size(); ++h)
    if (odds[h] && *odds[h] > 0) total += 1.0 / *odds[h];
  if (total <= 0) return p;
  for (std::size_t h = 1; h < odds.size(); ++h)
    if (odds[h] && *odds[h] > 0) p[h] = (1.0 / *odds[h]) / total;
  return p;
}

double FinishProbabilities::At(const std::vector<double>& table, int i, int j) const {
  if (i < 1 || j < 1 || i > n || j > n) return 0;
  return table[static_cast<std::size_t>(i * (n + 1) + j)];
}

double FinishProbabilities::Trio(int i, int j, int k) const {
  const int index = TrioIndex(trioOffsets, i, j, k, n);
  return index >= 1 ? trio[static_cast<std::size_t>(index - 1)] : 0.0;
}

namespace {

// The tables of a field of win.size() - 1 runners (at most 18), all zero, with the win
// probabilities copied (a negative one as 0); priced counts the runners with a probability.
FinishProbabilities EmptyTables(const std::vector<double>& win, int& priced) {
  FinishProbabilities f;
  f.n = std::clamp(static_cast<int>(win.size()) - 1, 0, 18);
  const std::size_t side = static_cast<std::size_t>(f.n + 1);
  f.win.assign(side, 0.0);
  priced = 0;
  for (int h = 1; h <= f.n; ++h) {
    f.win[h] = win[h] > 0 ? win[h] : 0.0;
    if (f.win[h] > 0) ++priced;
  }
  f.exacta.assign(side * side, 0.0);
  f.quinella.assign(side * side, 0.0);
  f.wide.assign(side * side, 0.0);
  f.trio.assign(static_cast<std::size_t>(f.n * (f.n - 1) * (f.n - 2) / 6), 0.0);
  bool built = true;
  BuildTrioOffsets(f.trioOffsets, f.n, built);
  return f;
}

}  // namespace

FinishProbabilities HarvilleProbabilities(const std::vector<double>& win) {
  int priced = 0;
  FinishProbabilities f = EmptyTables(win, priced);
  if (priced < 2) return f;
  const int n = f.n;
  const std::size_t side = static_cast<std::size_t>(n + 1);

  const std::vector<double>& p = f.win;
  // inv1[i] = 1/(1 − p(i)), inv2[i][j] = 1/(1 − p(i) − p(j)): the Harville denominators, only where
  // the horses have odds (then, with enough horses with odds, the denominators are positive).
  std::vector<double> inv1(side, 0.0), inv2(side * side, 0.0);
  for (int i = 1; i <= n; ++i) {
    if (p[i] <= 0) continue;
    const double rest = 1.0 - p[i];
    if (rest > 0) inv1[i] = 1.0 / rest;
    for (int j = 1; j <= n; ++j) {
      if (j == i || p[j] <= 0) continue;
      const double rest2 = rest - p[j];
      if (rest2 > 0) inv2[i * side + j] = 1.0 / rest2;
    }
  }
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      if (i != j) f.exacta[i * side + j] = p[i] * p[j] * inv1[i];
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      if (i != j) f.quinella[i * side + j] = f.exacta[i * side + j] + f.exacta[j * side + i];
  if (priced < 3) return f;

  // A trio sums its six orders: p(i)p(j)p(k) · Σ over the first two of 1/((1−p(a))(1−p(a)−p(b))).
  // A pair's wide probability sums its trios over the third horse.
  std::size_t t = 0;
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j)
      for (int k = j + 1; k <= n; ++k, ++t) {
        const double product = p[i] * p[j] * p[k];
        if (product <= 0) continue;
        const double orders = inv1[i] * (inv2[i * side + j] + inv2[i * side + k]) +
                              inv1[j] * (inv2[j * side + i] + inv2[j * side + k]) +
                              inv1[k] * (inv2[k * side + i] + inv2[k * side + j]);
        const double q = product * orders;
        f.trio[t] = q;
        f.wide[i * side + j] += q;
        f.wide[i * side + k] += q;
        f.wide[j * side + k] += q;
      }
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) f.wide[j * side + i] = f.wide[i * side + j];
  return f;
}

std::optional<FinishModel> FinishModelNamed(std::string_view name) {
  if (name == "harville") return FinishModel::Harville;
  if (name == "discounted") return FinishModel::Discounted;
  return std::nullopt;
}

std::string_view FinishModelName(FinishModel model) {
  return model == FinishModel::Discounted ? "discounted" : "harville";
}

FinishProbabilities DiscountedProbabilities(const std::vector<double>& win, double gamma, double delta) {
  int priced = 0;
  FinishProbabilities f = EmptyTables(win, priced);
  if (priced < 2) return f;
  const int n = f.n;
  const std::size_t side = static_cast<std::size_t>(n + 1);

  const std::vector<double>& p = f.win;
  // q = p^γ and r = p^δ, each normalised over the horses with p > 0.
  std::vector<double> q(side, 0.0), r(side, 0.0);
  double qTotal = 0, rTotal = 0;
  for (int h = 1; h <= n; ++h) {
    if (p[h] <= 0) continue;
    q[h] = std::pow(p[h], gamma);
    r[h] = std::pow(p[h], delta);
    qTotal += q[h];
    rTotal += r[h];
  }
  for (int h = 1; h <= n; ++h) {
    q[h] /= qTotal;
    r[h] /= rTotal;
  }
  // The denominators of the second and third draws, only where the horses have odds.
  std::vector<double> invQ(side, 0.0), invR(side * side, 0.0);
  for (int i = 1; i <= n; ++i) {
    if (p[i] <= 0) continue;
    if (1.0 - q[i] > 0) invQ[i] = 1.0 / (1.0 - q[i]);
    for (int j = 1; j <= n; ++j) {
      if (j == i || p[j] <= 0) continue;
      const double rest = 1.0 - r[i] - r[j];
      if (rest > 0) invR[i * side + j] = 1.0 / rest;
    }
  }
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      if (i != j) f.exacta[i * side + j] = p[i] * q[j] * invQ[i];
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      if (i != j) f.quinella[i * side + j] = f.exacta[i * side + j] + f.exacta[j * side + i];
  if (priced < 3) return f;

  // P(a, b, c in that order) = exacta(a, b) · r(c) / (1 − r(a) − r(b)); a trio sums its six orders.
  auto ordered = [&](int a, int b, int c) { return f.exacta[a * side + b] * r[c] * invR[a * side + b]; };
  std::size_t t = 0;
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j)
      for (int k = j + 1; k <= n; ++k, ++t) {
        if (p[i] <= 0 || p[j] <= 0 || p[k] <= 0) continue;
        const double v = ordered(i, j, k) + ordered(i, k, j) + ordered(j, i, k) + ordered(j, k, i) + ordered(k, i, j) +
                         ordered(k, j, i);
        f.trio[t] = v;
        f.wide[i * side + j] += v;
        f.wide[i * side + k] += v;
        f.wide[j * side + k] += v;
      }
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) f.wide[j * side + i] = f.wide[i * side + j];
  return f;
}

FinishProbabilities ModelProbabilities(const std::vector<double>& win, const FinishModelChoice& choice) {
  if (choice.model == FinishModel::Discounted) return DiscountedProbabilities(win, choice.gamma, choice.delta);
  return HarvilleProbabilities(win);
}

double PlaceProbability(const FinishProbabilities& f, int h, int runners) {
  if (h < 1 || h > f.n) return 0;
  double sum = 0;
  if (runners <= 7) {
    for (int j = 1; j <= f.n; ++j) sum += f.Quinella(h, j);
    return sum;
  }
  // Each order that puts h in the first three pairs it with two others.
  for (int j = 1; j <= f.n; ++j) sum += f.Wide(h, j);
  return sum / 2;
}

}  // namespace tw
