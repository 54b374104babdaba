#pragma once
// A race's outcome as its PAT files tell it, for settling bets (settle.h).
//
// The results ("Ks-" file, SeiReader) give the race it names (its header: year, month, day, venue,
// race number) and every payout block entry that holds a combination or a payout. Scratches come
// from the win odds of the race ("Zo-" file, pWak): a horse whose win odds read "ﾄﾘｹｼ" was
// scratched, and a bracket all of whose horses read so is empty (brackets in JRA's assignment for
// the field's runner count). The results file carries only the first finishers, so it cannot say
// who did not run; without win odds no scratch is known and nothing is refunded.
#include "analysis/settlement/settle.h"

namespace tw {

class pWak;
class RaceHeader;
class SeiReader;
struct RaceState;

// The race a header names; race 0 when its race number is not a number.
RaceId RaceIdOf(const RaceHeader& header);
RaceId RaceIdOf(const pWak& wak);

// The outcome of loaded readers: results when sei is given, scratches when wak is given
// (runnerCount horses, limited to 1..18). The race is the results file's, else the win odds'.
RaceOutcome OutcomeOf(const SeiReader* sei, const pWak* wak, int runnerCount);

// The same from a loaded race (CurSei when SeiLoaded, CurWak when WakLoaded).
RaceOutcome OutcomeOf(const RaceState& race);

}  // namespace tw
