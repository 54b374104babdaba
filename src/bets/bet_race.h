#pragma once
#include "bets/bet_row.h"

namespace tw {

class pWak;

// The race of the loaded win and bracket odds: venue (Baba), race number (Race) and meeting caption
// (DateCaption), the three columns AddBet takes from the current race.
BetRace BetRaceOf(const pWak& wak);

}  // namespace tw
