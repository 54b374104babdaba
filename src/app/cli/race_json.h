#pragma once
// The JSON form of a loaded race: the seven loaded flags, RunnerCount, and every property of
// every current reader by name. Shared by `tarnwick-cli race` and later commands that add to it.
#include <nlohmann/json.hpp>

#include "patdata/readers/race.h"

namespace tw::cli {

nlohmann::json FlagsJson(const PatFlags& flags);
nlohmann::json DenJson(const pDen& den);
nlohmann::json TkgJson(const pTkg& tkg);
// UmaFile needs the runner count of the race.
nlohmann::json WakJson(const pWak& wak, int runnerCount);
nlohmann::json UmaJson(const UmaReader& uma);
nlohmann::json TanJson(const pTan50& tan);
nlohmann::json Fuk3Json(const pFuk3& fuk3);
nlohmann::json SeiJson(const SeiReader& sei);

// {"flags", "RunnerCount", "Den", "Tkg", "Wak", "Uma", "Tan", "Fuk3", "Sei"}: every reader,
// loaded or not. Callers add "WinOrderHorse", "WinOrderOdds" and anything else they need.
nlohmann::json RaceJson(const RaceState& race);

}  // namespace tw::cli
