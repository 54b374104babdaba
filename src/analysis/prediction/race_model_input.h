#pragma once
// A loaded race as the prediction models read it: the current readers of a race state.
#include "analysis/prediction/model_race.h"
#include "analysis/ranking/race_odds_source.h"
#include "patdata/readers/race.h"

namespace tw {

class RaceModelInput : public ModelRace {
 public:
  // Keeps a reference: the state must outlive the input.
  explicit RaceModelInput(const RaceState& race) : race_(race), odds_(race) {}

  const OddsSource& Odds() const override { return odds_; }
  int WinRank(int horse) const override { return race_.CurWak ? race_.CurWak->Ninki(horse) : 0; }
  int PlaceRank(int horse) const override { return race_.CurWak ? race_.CurWak->NinkiFuk(horse) : 0; }

 private:
  const RaceState& race_;
  RaceOddsSource odds_;
};

}  // namespace tw
