#pragma once
// Both prediction models of a loaded race as JSON, for `tarnwick-cli race`: "YosouHon" and
// "YosouAna" with every member, or the error of a model that cannot predict.
#include <nlohmann/json.hpp>

#include "patdata/readers/race.h"

namespace tw::cli {

// Runs YosouHon and YosouAna on the race (n = RunnerCount) and returns
// {"YosouHon": {...}, "YosouAna": {...}}. A model that cannot predict gives {"error": {...}}.
// Nothing is run when the win odds are not loaded: both members then hold that error.
nlohmann::json PredictionJson(const RaceState& race);

}  // namespace tw::cli
