#pragma once
// Both prediction models of a loaded race as JSON, for `tarnwick-cli race`: "longshotPrediction"
// (馬の穴, YosouAna) and "mainPaperPrediction" (本紙予想, YosouHon) with every member, or the error of a
// model that cannot predict. Members come in the order the command has always printed them, the
// alphabetical order of the models' own member names (Caption, DepthStart, ...), written out
// member by member.
#include <nlohmann/json.hpp>

#include "patdata/readers/race.h"

namespace tw::cli {

// Runs YosouHon and YosouAna on the race (n = RunnerCount) and returns
// {"longshotPrediction": {...}, "mainPaperPrediction": {...}}. A model that cannot predict gives
// {"error": {"description", "number"}}. Nothing is run when the win odds are not loaded: both
// members then hold that error.
nlohmann::ordered_json PredictionJson(const RaceState& race);

}  // namespace tw::cli
