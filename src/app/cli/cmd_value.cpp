// tarnwick-cli value: the fair odds and value of every combination of a race, from its win pool.
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "analysis/value/fair_odds.h"
#include "app/cli/command.h"
#include "app/cli/race_input.h"
#include "app/cli/value_json.h"

namespace tw::cli {
namespace {

int Run(const RaceInput& input, std::ostream& out, std::ostream&) {
  RaceState race;
  LoadRaceInput(input, race);
  const nlohmann::ordered_json j = ValueJson(input.key, RaceValue::FromRace(race));
  out << j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
  return kExitOk;
}

CommandRegistration registration(
    {"value", "prints the fair odds and value of every combination of a race, from its win odds, as JSON",
     [](CLI::App& app) -> CommandAction {
       auto o = std::make_shared<RaceInput>();
       AddRaceInputOptions(app, *o);
       return [o](std::ostream& out, std::ostream& err) { return Run(*o, out, err); };
     }});

}  // namespace
}  // namespace tw::cli
