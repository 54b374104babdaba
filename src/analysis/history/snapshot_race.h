#pragma once
// A snapshot read as a race: the readers filled from the snapshot's bytes exactly as LoadRace
// fills them from the odds folder (the same checks for short and half-written files).
#include "analysis/history/odds_snapshot.h"
#include "patdata/readers/race.h"

namespace tw {

void LoadSnapshotRace(RaceState& state, const OddsSnapshot& snapshot, const RaceFolders& folders);

}  // namespace tw
