/*
 * Turns the main model's win order into a RaceShape: one bar per ranked horse with a positive pool
 * share, marked with the first of the model's six picks that is that horse; key, grade and caption
 * are set only once two bars exist.
 */
#include "windows/race_card/race_shape.h"

#include "analysis/prediction/yosou_hon.h"

namespace tw {

RaceShape RaceShapeOf(const YosouHon& hon, int runners) {
  RaceShape shape;
  const WinOrder& order = hon.Order();
  // Runner count clamped to 0..kMaxRunners.
  const int n = runners < 0 ? 0 : (runners > WinOrder::kMaxRunners ? WinOrder::kMaxRunners : runners);
  for (int rank = 1; rank <= n; ++rank) {
    const int horse = order.WinOrderHorse[static_cast<std::size_t>(rank)];
    if (horse < 1 || horse > n) continue;
    const double share = hon.Shape().TanOf(horse);
    if (share <= 0) continue;  // no win odds: no share of the pool
    RaceShapeBar bar;
    bar.rank = rank;
    bar.horse = horse;
    bar.share = share;
    for (int k = 1; k <= 6 && bar.mark.empty(); ++k)
      if (hon.Uma(k) == horse) bar.mark = PredictionModel::Mark(k);
    shape.bars.push_back(bar);
  }
  shape.ready = shape.bars.size() >= 2;
  if (!shape.ready) return shape;
  shape.patternKey = hon.Shape().KeyText();
  shape.grade = hon.GradeText();
  shape.caption = hon.Caption();
  return shape;
}

}  // namespace tw
