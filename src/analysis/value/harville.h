#pragma once
// Finishing probabilities of a race under the Harville model, from the win pool alone.
//
// Each horse's win probability p(i) is 1/odds(i) normalised over the horses that have win odds; a
// horse without win odds has p = 0 and never finishes ahead of one with odds. Under the Harville
// model the horse in each place is drawn among the horses still running in proportion to their
// win probabilities: P(i first, j second) = p(i)·p(j)/(1−p(i)), P(i, j, k in that order) =
// p(i)·p(j)·p(k)/((1−p(i))(1−p(i)−p(j))).
//
// Every table is computed directly from these sums (no enumeration of finishing orders): an
// 18-runner field costs 306 ordered pairs and 816 trios.
#include <optional>
#include <string_view>
#include <vector>

#include "patdata/combination/combination.h"

namespace tw {

// The win probabilities of horses 1..n from their win odds (odds[h], h = 1..n; index 0 unused):
// 1/odds normalised over the horses that have odds. A horse without odds (or with odds that are
// not a positive number) gets 0; when no horse has odds every probability is 0.
std::vector<double> WinProbabilities(const std::vector<std::optional<double>>& odds);

// The probabilities of every pool of a field of n runners (horses 1..n).
//
// Horses with p = 0 take no place. With fewer than two horses of positive probability the pair
// tables (exacta, quinella) are all 0; with fewer than three the trio and wide tables are all 0:
// the model says nothing about who follows the last horse with odds.
struct FinishProbabilities {
  int n = 0;
  std::vector<double> win;  // [h], h = 1..n; index 0 unused

  // P(i first, j second); 0 when i == j or outside 1..n.
  double Exacta(int i, int j) const { return At(exacta, i, j); }
  // P(i and j first and second, either order).
  double Quinella(int i, int j) const { return At(quinella, i, j); }
  // P(i and j both among the first three).
  double Wide(int i, int j) const { return At(wide, i, j); }
  // P(i, j, k are the first three, any order); the trios in TrioIndex order (ascending triples in
  // lexicographic order: 1-2-3, 1-2-4 .. 1-2-n, 1-3-4 ..), 0 when two numbers are equal.
  double Trio(int i, int j, int k) const;

  // (n + 1) × (n + 1), row i column j; row and column 0 unused.
  std::vector<double> exacta, quinella, wide;
  // n(n−1)(n−2)/6 entries in TrioIndex order.
  std::vector<double> trio;
  TrioOffsets trioOffsets;  // for TrioIndex over n

 private:
  double At(const std::vector<double>& table, int i, int j) const;
};

// The Harville probabilities of a field from its win probabilities (win[h], h = 1..n, index 0
// unused, each ≥ 0 and summing to 1 over the horses with odds). n is the size less one; a longer
// vector is cut to 18 runners, the most a race has.
FinishProbabilities HarvilleProbabilities(const std::vector<double>& win);

// The model that turns win probabilities into the probabilities of the other places.
enum class FinishModel {
  Harville,    // every place drawn in proportion to p
  Discounted,  // second place in proportion to p^γ, third in proportion to p^δ
};

// The fitted exponents of the discounted model that Benter (1994) published for Hong Kong racing
// (after Lo and Bacon-Shone): second place from p^0.81, third from p^0.65.
inline constexpr double kPublishedGamma = 0.81;
inline constexpr double kPublishedDelta = 0.65;

// A finish model with its exponents (used by Discounted only).
struct FinishModelChoice {
  FinishModel model = FinishModel::Harville;
  double gamma = kPublishedGamma;
  double delta = kPublishedDelta;
  bool operator==(const FinishModelChoice&) const = default;
};

// "harville" or "discounted", as the command line and the rule files name the models; nullopt
// for another word.
std::optional<FinishModel> FinishModelNamed(std::string_view name);
std::string_view FinishModelName(FinishModel model);

// The discounted Harville model (Lo and Bacon-Shone; Benter 1994): the winner is drawn in
// proportion to p, the second among the rest in proportion to q = p^γ, the third among the rest in
// proportion to r = p^δ (q and r normalised over the horses with p > 0):
//   P(i, j, k in that order) = p(i) · q(j)/(1 − q(i)) · r(k)/(1 − r(i) − r(j)).
// Plain Harville overrates favourites for the minor places; γ, δ < 1 flatten them. With γ = δ = 1
// this is HarvilleProbabilities. Same shape and limits as HarvilleProbabilities.
FinishProbabilities DiscountedProbabilities(const std::vector<double>& win, double gamma, double delta);

// The probabilities of the chosen model.
FinishProbabilities ModelProbabilities(const std::vector<double>& win, const FinishModelChoice& choice);

// The probability that horse h finishes in the places the place pool pays: the first two in a
// field of at most 7 runners, the first three otherwise (0 outside 1..n).
double PlaceProbability(const FinishProbabilities& f, int h, int runners);

}  // namespace tw
