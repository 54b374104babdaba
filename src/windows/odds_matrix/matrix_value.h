#pragma once
// The value tint's data for an odds matrix window: the fair odds and value of the race now
// loaded (from the win pool, by the model the settings choose), looked up by the numbers of a
// cell. The fair odds are computed once and again only when the race's odds or the model change
// (other readers, other win odds, another odds time, other settings), so a fill of up to 816
// cells computes them once.
#include <cstdint>
#include <functional>
#include <string>

#include "analysis/value/harville.h"
#include "base/settings/settings.h"
#include "patdata/readers/race.h"
#include "windows/odds_matrix/odds_matrix_model.h"

namespace tw {

// What the value tint follows: the model of the fair odds, and the bankroll and Kelly fraction of
// the stakes an overlay's tool tip suggests (no stake without a bankroll).
struct ValueBasis {
  FinishModelChoice model;
  std::int64_t bankroll = 0;
  double kellyFraction = kDefaultKellyFraction;
};
ValueBasis ValueBasisOf(const Settings& settings);

// The basis panel of a matrix: the model and the payout rate of the window's pool, such as
// "Harville  払戻率 77.5%" or "割引Harville γ0.81 δ0.65  払戻率 75%".
std::string ValueBasisText(OddsMatrixKind kind, const ValueBasis& basis);

// race must outlive the lookup; it may be reloaded in place between calls. basis, when given, is
// asked at each lookup (the settings may change while the window is open); without it plain
// Harville and no stakes.
CellValueLookup MatrixValueLookup(OddsMatrixKind kind, const RaceState& race, std::function<ValueBasis()> basis = {});

}  // namespace tw
