/*
 * Implements the favourite-based model. Yosou keys the race's odds shape and reads the matching
 * pattern record. The record's popularity ranks become horses through the win order, and the
 * further picks follow in popularity order from the record's depth start. Picks 1-5 feed the
 * quinella, exacta and trio lists, and bracket pairs are read back from the quinella texts. Tan,
 * TanStd and Caption read the shape and reading kept from the last Yosou call.
 */
#include "analysis/prediction/yosou_hon.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "analysis/pattern/pattern_table.h"
#include "base/text/width.h"
#include "patdata/combination/combination.h"

namespace tw {
namespace {

std::string FixedDecimals(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // The 1e-9 nudge makes values that land a hair below a half after scaling round up; 0.2251 with
  // three decimals gives "0.225".
  const double rounded = std::round(value * scale + 1e-9) / scale;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  return buffer;
}

}  // namespace

void YosouHon::Yosou(const ModelRace& race, SortTable& table, std::int16_t n) {
  Reset(kPicks);
  const int runners = std::max<int>(0, std::min<int>(n, WinOrder::kMaxRunners));
  TakeWinOdds(race, runners);

  // 1. Shape statistics, key and the pattern record.
  std::vector<std::string> winOdds;
  for (int i = 1; i <= runners; ++i) winOdds.push_back(race.Odds().WinOdds(i));
  // Throws PatternKeyError when fewer than two horses have odds; the pick and bet lists are then
  // left as Reset made them.
  shape_ = ComputeShape(winOdds);
  record_ = std::string(LookupPattern(shape_.PatternKey));
  // The field size passed on is OddsCount, so horses without odds lower the depth start but not
  // the runner count.
  reading_ = ReadPatternRecord(record_, shape_.OddsCount);

  // 2. The two main picks: popularity ranks turned into horses.
  BuildOrder(race, table, runners);
  auto horseAtRank = [&](int rank) -> std::int16_t {
    if (rank < 1 || rank > runners) return 0;
    return order_.WinOrderHorse[static_cast<std::size_t>(rank)];
  };
  SetUma(1, horseAtRank(reading_.MainRank));
  SetUma(2, horseAtRank(reading_.SecondRank));

  // 3. Further picks in popularity order from DepthStart on, skipping the two main picks.
  int count = 2;
  // Example: DepthStart 6 with OddsCount 8 visits ranks 6, 7 and 8, adding each horse that is not
  // already ◎ or ○. The count <= 8 test stops after pick 9.
  for (int k = 0; reading_.DepthStart + k <= shape_.OddsCount; ++k) {
    const int rank = reading_.DepthStart + k;
    if (rank < 1 || rank > WinOrder::kMaxRunners) break;
    const std::int16_t h = order_.WinOrderHorse[static_cast<std::size_t>(rank)];
    if (count <= 8 && h != Uma(1) && h != Uma(2)) {
      ++count;
      SetUma(count, h);
    }
  }

  // 4.-5. Candidates: ◎ ○ ▲ ☆ △ are picks 1 to 5.
  const int u1 = Uma(1), u2 = Uma(2), u3 = Uma(3), u4 = Uma(4), u5 = Uma(5);
  // A zero horse yields empty text, which then fails the five-character test in step 7.
  auto q = [](int a, int b) { return a == 0 || b == 0 ? std::string() : QuinellaText(a, b); };
  const std::string quinella[8] = {q(u1, u2), q(u1, u3), q(u1, u4), q(u1, u5),
                                   q(u2, u3), q(u2, u4), q(u2, u5), q(u3, u4)};
  const std::pair<int, int> exactaPairs[8] = {{u1, u2}, {u1, u3}, {u1, u4}, {u1, u5},
                                              {u2, u3}, {u2, u4}, {u2, u5}, {u2, u1}};
  const std::pair<int, int> quinellaPairs[8] = {{u1, u2}, {u1, u3}, {u1, u4}, {u1, u5},
                                                {u2, u3}, {u2, u4}, {u2, u5}, {u3, u4}};

  // 6. Trios.
  for (int k = 3; k <= 8; ++k)
    if (Uma(k) != 0) umaFuk3_.push_back(TrioText(u1, u2, Uma(k)));
  for (int k = 4; k <= 5; ++k)
    if (Uma(k) != 0) umaFuk3_.push_back(TrioText(u1, u3, Uma(k)));

  // 7. Five characters, not the previous candidate again, two different nonzero horses.
  std::string previousQ, previousE;
  for (int k = 0; k < 8; ++k) {
    const auto [qa, qb] = quinellaPairs[k];
    // Only the immediately preceding candidate is compared, so a repeat separated by another
    // candidate is kept.
    if (quinella[k].size() == 5 && quinella[k] != previousQ && qa != 0 && qb != 0 && qa != qb)
      umaRen_.push_back(quinella[k]);
    previousQ = quinella[k];
    const auto [ea, eb] = exactaPairs[k];
    const std::string exacta = ExactaText(ea, eb);
    if (exacta.size() == 5 && exacta != previousE && ea != 0 && eb != 0 && ea != eb) umaTan_.push_back(exacta);
    previousE = exacta;
  }

  // 8. Bracket pair of each quinella pick.
  for (const std::string& pair : umaRen_) {
    // The texts are "aa-bb" with a space before one-digit numbers, which stoi skips; for example "
    // 7-12" gives 7 and 12.
    const int a = std::stoi(pair.substr(0, 2));
    const int b = std::stoi(pair.substr(3, 2));
    wakRen_.push_back(std::to_string(BracketOf(a, runners)) + "-" + std::to_string(BracketOf(b, runners)));
  }
}

// Three decimals of the horse's share; a horse outside 1..N gives "0.000".
std::string YosouHon::Tan(int i) const { return FixedDecimals(shape_.TanOf(i), 3); }

// TanStd is already cut to two decimals and is then written in full-width characters.
std::string YosouHon::TanStd() const { return ToFullWidth(FixedDecimals(shape_.TanStd, 2)); }

std::string YosouHon::Caption() const {
  // Example: grade C, picks 5 and 12 with "078" and "14" give Hyoka() + "C 5番 078%  12番 14%", with
  // two spaces after the first "%".
  return Hyoka() + reading_.Grade + " " + std::to_string(Uma(1)) + "番 " + reading_.MainPercentText + "% " + " " +
         std::to_string(Uma(2)) + "番 " + reading_.SecondPercentText + "%";
}

}  // namespace tw
