#pragma once
// The chart of the odds movement window: each runner's win odds over the snapshots as a line on
// a log scale, its place odds as a light band (QAreaSeries between the low and high ends) in the
// line's colour, and a marker at the chosen snapshot. Drawn from OddsMovementModel only.
#include <QChart>

#include "windows/odds_movement/odds_movement_model.h"

namespace tw {

// Fills `chart` anew from the model's series (its old series and axes go).
void DrawMovementChart(QChart& chart, const OddsMovementModel& model);
// Moves the marker of the chosen snapshot (hidden while live).
void MarkChosenSnapshot(QChart& chart, const OddsMovementModel& model);
// A runner's colour: 18 colours apart enough to tell neighbours.
QColor RunnerColour(int horse);

}  // namespace tw
