#pragma once
// The value tint's data for an odds matrix window: the fair odds and value of the race now
// loaded (Harville model from the win pool), looked up by the numbers of a cell. The fair odds
// are computed once and again only when the race's odds change (other readers, other win odds,
// another odds time), so a fill of up to 816 cells computes them once.
#include "patdata/readers/race.h"
#include "windows/odds_matrix/odds_matrix_model.h"

namespace tw {

// race must outlive the lookup; it may be reloaded in place between calls.
CellValueLookup MatrixValueLookup(OddsMatrixKind kind, const RaceState& race);

}  // namespace tw
