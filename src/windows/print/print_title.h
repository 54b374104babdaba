#pragma once
// The title line at the top of a printed grid: the venue, a blank, the race number, "R " and the
// race caption, as the win-odds reader of the shown race gives them ("東京 11R ジャパンカップ").
#include <string>

#include "patdata/readers/race.h"

namespace tw {

class pWak;

std::string PrintTitle(const pWak& wak);
// Empty when no win odds are loaded (there is no race to name).
std::string PrintTitle(const RaceState& race);

}  // namespace tw
