#pragma once
// The JSON form of a loaded race: the seven loaded flags, runnerCount, and every property of every
// current reader under an English lowerCamelCase name (tarnwick-cli(1) lists them: Baba is "venue",
// Bamei "horseName", UmaRen of the quinella reader "quinella", ...). Shared by `tarnwick-cli race`
// and later commands that add to it.
//
// Members come in the order the command has always printed them: the alphabetical order of the
// readers' own property names (Baba, Bamei, Day, ...), not an order by meaning. Each object is
// written out member by member in that order.
#include <nlohmann/json.hpp>

#include "patdata/readers/race.h"

namespace tw::cli {

nlohmann::ordered_json FlagsJson(const PatFlags& flags);
nlohmann::ordered_json DenJson(const pDen& den);
nlohmann::ordered_json TkgJson(const pTkg& tkg);
// quinellaOddsExist (UmaFile) needs the runner count of the race.
nlohmann::ordered_json WakJson(const pWak& wak, int runnerCount);
nlohmann::ordered_json UmaJson(const UmaReader& uma);
nlohmann::ordered_json TanJson(const pTan50& tan);
nlohmann::ordered_json Fuk3Json(const pFuk3& fuk3);
nlohmann::ordered_json SeiJson(const SeiReader& sei);

// {"raceCard" (Den), "trioOdds" (Fuk3), "runnerCount", "results" (Sei), "exactaOdds" (Tan),
// "horseWeights" (Tkg), "quinellaWideOdds" (Uma), "winPlaceBracketOdds" (Wak), ...more, "flags"}:
// every reader, loaded or not. The members of `more` (the win order and the predictions of `race`)
// come before "flags".
nlohmann::ordered_json RaceJson(const RaceState& race,
                                const nlohmann::ordered_json& more = nlohmann::ordered_json::object());

}  // namespace tw::cli
