/*
 * Implements the longshot model. RankCombinations gives each horse a rank in a combination pool.
 * Yosou then measures each horse's gaps between win, place and combination ranks and ranks the
 * running horses by those gaps. That ranking becomes the picks and the bet lists. The sort table
 * is reused as scratch at every step, and Yosou finally rebuilds it into the win order. The
 * per-horse vectors are indexed by horse number with slot 0 unused.
 */
#include "analysis/prediction/yosou_ana.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "analysis/ranking/rankings.h"
#include "base/text/numbers.h"
#include "patdata/combination/combination.h"

namespace tw {
namespace {

const char* const kScratched = "ﾄﾘｹｼ";

bool IsScratched(const ModelRace& race, int horse) { return Trim(race.Odds().WinOdds(horse)) == kScratched; }

}  // namespace

bool YosouAna::RankCombinations(const ModelRace& race, SortTable& table, int n) {
  // Example: a nine-runner field with horse 9 scratched uses brackets, while a full nine-runner
  // field needs loaded horse odds for quinellas.
  const bool bracketBranch = n < 9 || (n == 9 && (IsScratched(race, 8) || IsScratched(race, 9)));
  int rows = 0;
  if (bracketBranch) {
    if (!RankBracketsByOdds(race.Odds(), table)) return false;
    // A bracket table has at most eight rows, even when n is 9.
    rows = std::min(n, 8);
  } else {
    if (!race.Odds().UmaLoaded()) return false;
    if (!RankHorsesByQuinella(race.Odds(), n, table)) return false;
    rows = n;
  }

  // CR = 1 + the number of other rows with a smaller sum (n when the row's sum is 0).
  for (int r = 1; r <= rows; ++r) {
    // Example: rows with sums 10, 5 and 0 get ranks 3, 2 and n. Equal sums share a rank.
    const double sum = table.At(r, 1).Number();
    int rank = 1;
    for (int o = 1; o <= rows; ++o)
      if (o != r && table.At(o, 1).Number() < sum) ++rank;
    table.At(r, 3) = SortValue(static_cast<double>(sum == 0 ? n : rank));
  }
  table.SortAscending(rows, 2, 3);

  // Bracket b stands for horse b; in a nine-runner field horses 8 and 9 both take bracket 8.
  std::map<int, int> rankOf;
  for (int r = 1; r <= rows; ++r)
    rankOf[static_cast<int>(table.At(r, 2).Number())] = static_cast<int>(table.At(r, 3).Number());
  for (int h = 1; h <= n; ++h) {
    const int key = bracketBranch ? BracketOf(h, n) : h;
    const auto it = rankOf.find(key);
    // A horse whose key has no row gets rank 0.
    combinationRank_[static_cast<std::size_t>(h)] = static_cast<std::int16_t>(it == rankOf.end() ? 0 : it->second);
  }
  return true;
}

void YosouAna::Yosou(const ModelRace& race, SortTable& table, std::int16_t count) {
  // The count is clamped to 0..kMaxRunners, so every vector below has n + 1 slots.
  const int n = std::max<int>(0, std::min<int>(count, WinOrder::kMaxRunners));
  Reset(n);
  TakeWinOdds(race, n);
  odzFile_ = false;
  ninkiFuk_.assign(static_cast<std::size_t>(n) + 1, 0);
  ninkiRen_.assign(static_cast<std::size_t>(n) + 1, 0);
  atPoint_.assign(static_cast<std::size_t>(n) + 1, 0);
  combinationRank_.assign(static_cast<std::size_t>(n) + 1, 0);

  // 1. Combination ranks.
  odzFile_ = RankCombinations(race, table, n);

  // 2. Gaps.
  for (int i = 1; i <= n; ++i) {
    const int win = race.WinRank(i);
    const int place = race.PlaceRank(i);
    // Example: win rank 3, place rank 7 and combination rank 5 give NinkiFuk 4, NinkiRen 2 and
    // AtPoint 6.
    ninkiFuk_[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::abs(win - place));
    ninkiRen_[static_cast<std::size_t>(i)] =
        static_cast<std::int16_t>(std::abs(combinationRank_[static_cast<std::size_t>(i)] - win));
    atPoint_[static_cast<std::size_t>(i)] =
        static_cast<std::int16_t>(ninkiFuk_[static_cast<std::size_t>(i)] + ninkiRen_[static_cast<std::size_t>(i)]);
  }

  // 3. Close and far ranks among the horses that run.
  std::vector<bool> scratched(static_cast<std::size_t>(n) + 1, false);
  for (int i = 1; i <= n; ++i) scratched[static_cast<std::size_t>(i)] = IsScratched(race, i);
  table.Clear();
  for (int i = 1; i <= n; ++i) {
    table.At(i, 1) = SortValue(static_cast<double>(i));
    table.At(i, 2) = SortValue(static_cast<double>(AtPoint(i)));
    table.At(i, 3) = SortValue(static_cast<double>(race.WinRank(i)));
    if (scratched[static_cast<std::size_t>(i)]) {
      table.At(i, 4) = SortValue(kScratched);
      table.At(i, 5) = SortValue(kScratched);
      continue;
    }
    // Both counts start at 1 and rise for each running horse with a smaller AtPoint. On equal
    // AtPoints, close favours the better win rank and far the worse. Example: i and j both at
    // AtPoint 2 with win ranks 3 and 1: for i, close is 2 and far is 1.
    int close = 1, far = 1;
    for (int j = 1; j <= n; ++j) {
      if (j == i || scratched[static_cast<std::size_t>(j)]) continue;
      const bool lower = AtPoint(j) < AtPoint(i);
      const bool equal = AtPoint(j) == AtPoint(i);
      if (lower || (equal && race.WinRank(j) < race.WinRank(i))) ++close;
      if (lower || (equal && race.WinRank(j) > race.WinRank(i))) ++far;
    }
    table.At(i, 4) = SortValue(static_cast<double>(close));
    table.At(i, 5) = SortValue(static_cast<double>(far));
  }

  // 4. The two main picks: closest agreement among the nine favourites.
  table.SortAscending(n, 4, 5);
  int picks = 0;
  for (int r = 1; r <= n && picks < 2; ++r) {
    // Only rows with win rank 9 or better qualify; if fewer than two do, Uma(2) stays 0.
    if (table.At(r, 3).Number() <= 9) SetUma(++picks, static_cast<std::int16_t>(table.At(r, 1).Number()));
  }

  // 5. Further picks: the widest disagreement first.
  table.SortDescending(n, 5, 5);
  // Scratched rows carry text in column 4 and are skipped. SetUma ignores positions beyond n, the
  // number of positions Reset created.
  picks = 2;
  for (int r = 1; r <= n; ++r) {
    const auto horse = static_cast<std::int16_t>(table.At(r, 1).Number());
    if (horse == Uma(1) || horse == Uma(2)) continue;
    if (table.At(r, 4).IsText() && table.At(r, 4).Text() == kScratched) continue;
    SetUma(++picks, horse);
  }

  // 6. Quinella picks by pick positions, with their bracket pairs.
  static constexpr int kQuinella[8][2] = {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}, {1, 5}, {1, 6}};
  for (const auto& pair : kQuinella) {
    const int a = Uma(pair[0]), b = Uma(pair[1]);
    if (a == 0 || b == 0) continue;
    umaRen_.push_back(QuinellaText(a, b));
    const int ba = BracketOf(a, n), bb = BracketOf(b, n);
    // An empty entry is pushed when either bracket is 0, so wakRen_ stays aligned item for item
    // with umaRen_.
    wakRen_.push_back(ba == 0 || bb == 0 ? std::string()
                                         : std::to_string(std::min(ba, bb)) + "-" + std::to_string(std::max(ba, bb)));
  }

  // 7. Exactas: 1>k, then 2>1 always, then 2>k.
  for (int k = 2; k <= 5; ++k)
    if (Uma(1) != 0 && Uma(k) != 0) umaTan_.push_back(ExactaText(Uma(1), Uma(k)));
  // The exacta list holds at most 4 + 1 + 3 = 8 items, matching kListSize.
  umaTan_.push_back(ExactaText(Uma(2), Uma(1)));
  for (int k = 3; k <= 5; ++k)
    if (Uma(2) != 0 && Uma(k) != 0) umaTan_.push_back(ExactaText(Uma(2), Uma(k)));

  // 8. Trios.
  for (int k = 3; k <= 8; ++k)
    if (Uma(k) != 0) umaFuk3_.push_back(TrioText(Uma(1), Uma(2), Uma(k)));
  // The trio list likewise holds at most 6 + 2 = 8 items.
  for (int k = 4; k <= 5; ++k)
    if (Uma(k) != 0) umaFuk3_.push_back(TrioText(Uma(1), Uma(3), Uma(k)));

  // With no first pick, WinRank(0) gives 0, so the text becomes "(0)".
  hyoka_ = "(" + std::to_string(race.WinRank(Uma(1))) + ")";

  // 9. The sort table was scratch space: rebuild the win order.
  BuildOrder(race, table, n);
}

}  // namespace tw
