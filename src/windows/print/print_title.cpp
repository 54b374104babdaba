/*
 * Builds the print title from the win-odds reader; venue and race number go through Trim, and the
 * caption is used as it comes.
 */
#include "windows/print/print_title.h"

#include "base/text/numbers.h"
#include "patdata/readers/pwak.h"

namespace tw {

std::string PrintTitle(const pWak& wak) {
  return std::string(Trim(wak.Baba())) + " " + std::string(Trim(wak.Race())) + "R " + wak.RaceCaption();
}

std::string PrintTitle(const RaceState& race) {
  if (!race.WakLoaded || !race.CurWak) return "";
  return PrintTitle(*race.CurWak);
}

}  // namespace tw
