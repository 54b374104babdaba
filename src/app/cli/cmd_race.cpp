// tarnwick-cli race: one race loaded as the race selector loads it, every reader's properties as JSON.
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "analysis/ranking/race_odds_source.h"
#include "app/cli/command.h"
#include "app/cli/prediction_json.h"
#include "app/cli/race_input.h"
#include "app/cli/race_json.h"
#include "patdata/readers/race.h"

namespace tw::cli {
namespace {

int Run(const RaceInput& input, std::ostream& out, std::ostream& err) {
  RaceState race;
  // Missing or conflicting options throw UsageError (status 2), and a race with no readable files
  // throws runtime_error (status 1).
  LoadRaceInput(input, race);
  // Incomplete files are only warnings on standard error, and the exit status stays 0.
  for (const IncompleteFile& file : race.IncompleteFiles)
    err << ErrorLine("race", "warning: " + file.name + " is incomplete and was not read") << "\n";
  SortTable table;
  WinOrder order;
  // The count is clamped so the loop stays inside the WinOrder arrays, for example a RunnerCount
  // of -1 gives 0.
  const int n = race.RunnerCount < 0                       ? 0
                : race.RunnerCount > WinOrder::kMaxRunners ? WinOrder::kMaxRunners
                                                           : race.RunnerCount;
  // When the build fails, both arrays are printed empty.
  const bool built = BuildWinOrder(race, race.RunnerCount, table, order);

  nlohmann::ordered_json horses = nlohmann::ordered_json::array();
  nlohmann::ordered_json odds = nlohmann::ordered_json::array();
  if (built) {
    // Positions are 1-based: entry i of each array belongs to position i.
    for (int i = 1; i <= n; ++i) {
      horses.push_back(order.WinOrderHorse[static_cast<std::size_t>(i)]);
      const SortValue& v = order.WinOrderOdds[static_cast<std::size_t>(i)];
      // A numeric odds value prints as a JSON number, and any other value prints as its text.
      if (v.IsNumber()) {
        odds.push_back(v.Number());
      } else {
        odds.push_back(v.Text());
      }
    }
  }
  nlohmann::ordered_json more = {{"winOrderHorse", horses}, {"winOrderOdds", odds}};
  // update appends the two prediction keys after the win-order keys, and it would overwrite any
  // key with the same name.
  more.update(PredictionJson(race));
  const nlohmann::ordered_json j = RaceJson(race, more);
  out << j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
  return kExitOk;
}

CommandRegistration registration({"race", "loads one race and prints every reader's properties as JSON",
                                  [](CLI::App& app) -> CommandAction {
                                    auto o = std::make_shared<RaceInput>();
                                    AddRaceInputOptions(app, *o);
                                    return [o](std::ostream& out, std::ostream& err) { return Run(*o, out, err); };
                                  }});

}  // namespace
}  // namespace tw::cli
