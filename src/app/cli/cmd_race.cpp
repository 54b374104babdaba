#include <ostream>

#include "app/cli/args.h"
#include "app/cli/command.h"
#include "app/cli/prediction_json.h"
#include "app/cli/race_json.h"
#include "patdata/readers/race.h"
#include "views/ranking/race_odds_source.h"

namespace tw::cli {
namespace {

std::string AsFolder(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir.push_back('/');
  return dir;
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
  Args a(args, {"--saved"});
  RaceFolders folders;
  const bool saved = a.Has("--saved");
  folders.OddsDir = AsFolder(saved ? a.GetOr("--odds-dir", "") : a.Require("--odds-dir"));
  folders.SaveDir = AsFolder(saved ? a.Require("--save-dir") : a.GetOr("--save-dir", ""));
  folders.PatType = a.GetInt("--pat-type", 0);
  if (folders.PatType < 0 || folders.PatType > 2) throw UsageError("--pat-type must be 0, 1 or 2");
  const std::string key = a.Require("--key");

  RaceState race;
  LoadRace(race, key, saved, folders);
  SortTable table;
  WinOrder order;
  const int n = race.RunnerCount < 0 ? 0 : race.RunnerCount > WinOrder::kMaxRunners ? WinOrder::kMaxRunners
                                                                                       : race.RunnerCount;
  const bool built = BuildWinOrder(race, race.RunnerCount, table, order);

  nlohmann::json j = RaceJson(race);
  nlohmann::json horses = nlohmann::json::array();
  nlohmann::json odds = nlohmann::json::array();
  if (built) {
    for (int i = 1; i <= n; ++i) {
      horses.push_back(order.WinOrderHorse[static_cast<std::size_t>(i)]);
      const SortValue& v = order.WinOrderOdds[static_cast<std::size_t>(i)];
      if (v.IsNumber()) {
        odds.push_back(v.Number());
      } else {
        odds.push_back(v.Text());
      }
    }
  }
  j["WinOrderHorse"] = horses;
  j["WinOrderOdds"] = odds;
  j.update(PredictionJson(race));
  out << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return 0;
}

CommandRegistration registration({"race",
                                  "--odds-dir DIR --key KEY [--saved --save-dir DIR] [--pat-type 0|1|2]",
                                  "loads one race and prints every reader's properties as JSON", &Run});

}  // namespace
}  // namespace tw::cli
