/*
 * Turns the loaded odds reader into a bet race and tells whether a race has both a venue and a
 * race number.
 */
#include "bets/bet_race.h"

#include "base/text/numbers.h"
#include "patdata/readers/pwak.h"

namespace tw {

BetRace BetRaceOf(const pWak& wak) { return BetRace{wak.Baba(), wak.Race(), wak.DateCaption()}; }

bool NamesARace(const BetRace& race) { return !Trim(race.venue).empty() && !Trim(race.race).empty(); }

}  // namespace tw
