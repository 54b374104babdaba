#include "bets/bet_race.h"

#include "patdata/readers/pwak.h"

namespace tw {

BetRace BetRaceOf(const pWak& wak) { return BetRace{wak.Baba(), wak.Race(), wak.DateCaption()}; }

}  // namespace tw
