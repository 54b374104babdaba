#pragma once
#include "bets/bet_row.h"

namespace tw {

class pWak;

// The race of the loaded win and bracket odds: venue (Baba), race number (Race) and meeting caption
// (DateCaption), the three columns AddBet takes from the current race.
BetRace BetRaceOf(const pWak& wak);

// Whether a bet race names its race: a venue and a race number that are not blank. A bet is never
// listed without them.
bool NamesARace(const BetRace& race);

}  // namespace tw
