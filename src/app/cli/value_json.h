#pragma once
// The JSON form of a race's fair odds and value, printed by `tarnwick-cli value`:
// {"key", "runnerCount", "win": [{"horse", "odds", "p"}],
//  "pools": {"bracketQuinella", "quinella", "wide", "exacta", "trio": [{"combination", "odds", "p", "fair", "value"}]}}
// Members in that order. Every optional member ("odds", "fair", "value") is left out when it is absent.
#include <nlohmann/json.hpp>
#include <string>

#include "analysis/value/fair_odds.h"

namespace tw::cli {

nlohmann::ordered_json ValueJson(const std::string& key, const RaceValue& value);

}  // namespace tw::cli
