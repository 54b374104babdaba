#pragma once
// The JSON form of a simulation report, as `tarnwick-cli simulate` prints it.
#include <nlohmann/json.hpp>

#include "analysis/simulation/simulator.h"

namespace tw::cli {

nlohmann::ordered_json SimulationJson(const SimReport& report);

}  // namespace tw::cli
