#pragma once
// What a prediction model reads of the loaded race: the odds of the current readers and the win
// and place popularity ranks that the win/place reader computed.
#include "analysis/ranking/odds_source.h"

namespace tw {

class ModelRace {
 public:
  virtual ~ModelRace() = default;
  virtual const OddsSource& Odds() const = 0;
  // CurWak Ninki(i) and NinkiFuk(i); 0 outside 1..18.
  virtual int WinRank(int horse) const = 0;
  virtual int PlaceRank(int horse) const = 0;
};

}  // namespace tw
