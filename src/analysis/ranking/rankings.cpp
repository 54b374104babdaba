/*
 * Ranks brackets or horses by summing the odds of each candidate's combinations through one shared
 * routine, RankBySum. Each public function only checks its loaded flag, clamps the field size and
 * supplies the lookup that turns a candidate and a partner into an odds text.
 */
#include "analysis/ranking/rankings.h"

#include <algorithm>
#include <functional>

#include "base/text/numbers.h"
#include "patdata/combination/combination.h"

namespace tw {

namespace {
constexpr int kMaxRunners = 18;
constexpr int kBrackets = 8;

// The odds text of candidate i with partner j; called only for i != j.
using PairOdds = std::function<std::string(int i, int j)>;

// Sums every candidate's odds over its partners (a partner without odds counts as the penalty),
// writes rows 1..count and sorts them ascending by the sum.
void RankBySum(int count, double penalty, const PairOdds& pairOdds, SortTable& table,
               const std::function<bool(int j)>& isPartner = {}) {
  for (int i = 1; i <= count; ++i) {
    double sum = 0;
    // isPartner filters both sides: a candidate it rejects sums nothing and keeps 0, and a
    // rejected partner is skipped. For example, with horses 1..3, odds 5.0 for 1-2 and none for
    // 1-3, horse 1 sums 5 + 9999 = 10004.
    if (!isPartner || isPartner(i)) {
      for (int j = 1; j <= count; ++j) {
        if (j == i || (isPartner && !isPartner(j))) continue;
        const double value = NumericValue(pairOdds(i, j));
        sum += value != 0 ? value : penalty;
      }
    }
    table.At(i, 1) = SortValue(sum);
    // The candidate number is stored in column 2 because the sort swaps columns 1..2, which keeps
    // each number with its sum.
    table.At(i, 2) = SortValue(static_cast<double>(i));
  }
  table.SortAscending(count, 1, 2);
}

int FieldSize(int n) { return std::clamp(n, 0, kMaxRunners); }
}  // namespace

bool RankBracketsByOdds(const OddsSource& odds, SortTable& table) {
  if (!odds.WakLoaded()) return false;
  RankBySum(
      kBrackets, kBracketPenalty, [&odds](int i, int j) { return odds.BracketOdds(BracketPairIndex(i, j)); }, table);
  return true;
}

bool RankHorsesByQuinella(const OddsSource& odds, int n, SortTable& table) {
  if (!odds.UmaLoaded()) return false;
  n = FieldSize(n);
  RankBySum(
      n, kHorsePenalty, [&odds, n](int i, int j) { return odds.QuinellaOdds(PairIndex(i, j, n)); }, table);
  return true;
}

bool RankHorsesByWide(const OddsSource& odds, int n, SortTable& table) {
  if (!odds.UmaLoaded()) return false;
  n = FieldSize(n);
  RankBySum(
      n, kHorsePenalty, [&odds, n](int i, int j) { return odds.WideLow(PairIndex(i, j, n)); }, table);
  return true;
}

bool RankHorsesByExacta(const OddsSource& odds, int n, SortTable& table) {
  if (!odds.TanLoaded()) return false;
  n = FieldSize(n);
  RankBySum(
      n, kHorsePenalty, [&odds, n](int i, int j) { return odds.ExactaOdds(ExactaIndex(i, j, n)); }, table);
  return true;
}

bool RankHorsesByTrio(const OddsSource& odds, int n, int axis, SortTable& table) {
  if (!odds.Fuk3Loaded()) return false;
  n = FieldSize(n);
  RankBySum(
      n, kHorsePenalty, [&odds, n, axis](int i, int j) { return odds.TrioOdds(axis, i, j, n); }, table,
      [axis](int j) { return j != axis; });
  return true;
}

std::vector<std::int16_t> RankedNumbers(const SortTable& table, int count) {
  std::vector<std::int16_t> numbers;
  // Reads the candidate numbers from column 2 in sorted row order.
  for (int row = 1; row <= count; ++row) numbers.push_back(static_cast<std::int16_t>(table.At(row, 2).Number()));
  return numbers;
}

}  // namespace tw
