/*
 * Holds the odds texts of one race in maps keyed by the index helpers of the combination code and
 * serves them through OddsSource. Each Set method stores a text and raises the loaded flag for its
 * kind of odds, and win and bracket odds both raise wak. Labels and horse texts are found by
 * scanning every pair for the one whose index matches, so an index that no pair maps to gives
 * empty text.
 */
#pragma once
// A small in-memory odds source for the ranking tests: the odds texts of a race of n runners,
// set by combination and stored under the entry indexes the readers use.
#include <map>
#include <string>

#include "analysis/ranking/odds_source.h"
#include "patdata/combination/combination.h"

namespace tw::test {

// Zero-pads numbers below 10, so 3 gives "03" and 12 stays "12".
inline std::string TwoDigits(int number) { return number < 10 ? "0" + std::to_string(number) : std::to_string(number); }

class FakeOdds : public OddsSource {
 public:
  // The trio offsets are built once for n runners. SetTrio and TrioOdds read them through
  // TrioIndex.
  explicit FakeOdds(int n) : n_(n) {
    bool loaded = true;
    BuildTrioOffsets(offsets_, n, loaded);
  }

  // The *Loaded overrides read these flags back. Being public, they can also be set directly.
  bool wak = false, uma = false, tan = false, fuk3 = false;

  void SetWin(int horse, std::string odds) {
    win_[horse] = std::move(odds);
    wak = true;
  }
  void SetBracket(int a, int b, std::string odds) {
    const int k = BracketPairIndex(a, b);
    bracket_[k] = std::move(odds);
    wak = true;
  }
  // The two wide texts share the quinella's index and default to empty when left out.
  void SetQuinella(int a, int b, std::string odds, std::string wideLow = {}, std::string wideHigh = {}) {
    const int k = PairIndex(a, b, n_);
    quinella_[k] = std::move(odds);
    wideLow_[k] = std::move(wideLow);
    wideHigh_[k] = std::move(wideHigh);
    uma = true;
  }
  void SetExacta(int first, int second, std::string odds) {
    exacta_[ExactaIndex(first, second, n_)] = std::move(odds);
    tan = true;
  }
  void SetTrio(int a, int b, int c, std::string odds) {
    trio_[TrioIndex(offsets_, a, b, c, n_)] = std::move(odds);
    fuk3 = true;
  }

  bool WakLoaded() const override { return wak; }
  bool UmaLoaded() const override { return uma; }
  bool TanLoaded() const override { return tan; }
  bool Fuk3Loaded() const override { return fuk3; }

  std::string WinOdds(int horse) const override { return Get(win_, horse); }
  std::string BracketOdds(int k) const override { return Get(bracket_, k); }
  // Scans the bracket pairs a ≤ b over brackets 1 to 8 and writes the brackets without padding, as
  // in "7-7".
  std::string BracketLabel(int k) const override {
    for (int a = 1; a <= 8; ++a)
      for (int b = a; b <= 8; ++b)
        if (BracketPairIndex(a, b) == k) return std::to_string(a) + "-" + std::to_string(b);
    return {};
  }

  std::string QuinellaOdds(int k) const override { return Get(quinella_, k); }
  std::string WideLow(int k) const override { return Get(wideLow_, k); }
  std::string WideHigh(int k) const override { return Get(wideHigh_, k); }
  std::string QuinellaLabel(int k) const override {
    const auto [a, b] = PairOf(k);
    return a ? TwoDigits(a) + "-" + TwoDigits(b) : std::string();
  }
  std::string QuinellaFirst(int k) const override { return Horse(PairOf(k).first); }
  std::string QuinellaSecond(int k) const override { return Horse(PairOf(k).second); }

  std::string ExactaOdds(int k) const override { return Get(exacta_, k); }
  std::string ExactaLabel(int k) const override {
    const auto [a, b] = ExactaOf(k);
    return a ? TwoDigits(a) + "-" + TwoDigits(b) : std::string();
  }
  std::string ExactaFirst(int k) const override { return Horse(ExactaOf(k).first); }
  std::string ExactaSecond(int k) const override { return Horse(ExactaOf(k).second); }

  // The index is built from the n passed in here, not from the runner count given to the
  // constructor.
  std::string TrioOdds(int a, int b, int c, int n) const override {
    return Get(trio_, TrioIndex(offsets_, a, b, c, n));
  }

 private:
  // An index with no stored text reads as empty.
  static std::string Get(const std::map<int, std::string>& values, int k) {
    const auto it = values.find(k);
    return it == values.end() ? std::string() : it->second;
  }
  // Horse 0 stands for a pair that was not found and prints as two blanks.
  static std::string Horse(int h) { return h ? TwoDigits(h) : std::string("  "); }
  // Searches the pairs a < b one by one and returns {0, 0} when no pair has index k.
  std::pair<int, int> PairOf(int k) const {
    for (int a = 1; a <= n_; ++a)
      for (int b = a + 1; b <= n_; ++b)
        if (PairIndex(a, b, n_) == k) return {a, b};
    return {0, 0};
  }
  // Searches ordered pairs in both orders, with a ≠ b.
  std::pair<int, int> ExactaOf(int k) const {
    for (int a = 1; a <= n_; ++a)
      for (int b = 1; b <= n_; ++b)
        if (a != b && ExactaIndex(a, b, n_) == k) return {a, b};
    return {0, 0};
  }

  int n_;
  TrioOffsets offsets_;
  std::map<int, std::string> win_, bracket_, quinella_, wideLow_, wideHigh_, exacta_, trio_;
};

}  // namespace tw::test
