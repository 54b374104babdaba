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

// capture_default_str shows these defaults in --help. gamma and delta are handed on even when the
// model is harville.
struct Options {
  RaceInput race;
  std::string model = "harville";
  double gamma = kPublishedGamma;
  double delta = kPublishedDelta;
};

int Run(const Options& o, std::ostream& out, std::ostream&) {
  const RaceInput& input = o.race;
  RaceState race;
  LoadRaceInput(input, race);
  // The --model check admits only the two names looked up here. The exponents go into the choice
  // whatever the model is.
  const FinishModelChoice model{*FinishModelNamed(o.model), o.gamma, o.delta};
  // The race key given on the command line labels the output rather than anything read from the
  // files.
  const nlohmann::ordered_json j = ValueJson(input.key, RaceValue::FromRace(race, model));
  out << j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
  return kExitOk;
}

CommandRegistration registration(
    {"value", "prints the fair odds and value of every combination of a race, from its win odds, as JSON",
     [](CLI::App& app) -> CommandAction {
       auto o = std::make_shared<Options>();
       AddRaceInputOptions(app, o->race);
       app.add_option("--model", o->model,
                      "the model of the places after the first: harville (each drawn in proportion to the win "
                      "probabilities) or discounted (second from p^gamma, third from p^delta)")
           ->check(CLI::IsMember({"harville", "discounted"}).description(""))
           ->type_name("harville|discounted")
           ->capture_default_str();
       // The range is inclusive at both ends, so 0.04 or 3.5 is refused as a usage error before
       // Run starts.
       app.add_option("--gamma", o->gamma, "the discounted model's exponent of second place")
           ->check(CLI::Range(0.05, 3.0))
           ->capture_default_str();
       app.add_option("--delta", o->delta, "the discounted model's exponent of third place")
           ->check(CLI::Range(0.05, 3.0))
           ->capture_default_str();
       return [o](std::ostream& out, std::ostream& err) { return Run(*o, out, err); };
     }});

}  // namespace
}  // namespace tw::cli
