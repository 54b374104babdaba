// tarnwick-cli race: one race loaded as the race selector loads it, every reader's properties as JSON.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "app/cli/command.h"
#include "app/cli/options.h"
#include "app/cli/prediction_json.h"
#include "app/cli/race_json.h"
#include "patdata/readers/race.h"
#include "views/ranking/race_odds_source.h"

namespace tw::cli {
namespace {

struct Options {
  std::string oddsDir;
  std::string saveDir;
  std::string key;
  bool saved = false;
  int patType = 0;
};

std::string AsFolder(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir.push_back('/');
  return dir;
}

void RequireFolder(const std::string& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) throw std::runtime_error("no folder at " + folder);
}

int Run(const Options& o, std::ostream& out, std::ostream&) {
  if (!o.saved && o.oddsDir.empty()) throw UsageError("--odds-dir is required (or --saved with --save-dir)");
  if (o.saved && o.saveDir.empty()) throw UsageError("--save-dir is required with --saved");
  RaceFolders folders;
  folders.OddsDir = AsFolder(o.oddsDir);
  folders.SaveDir = AsFolder(o.saveDir);
  folders.PatType = o.patType;
  RequireFolder(o.saved ? o.saveDir : o.oddsDir);

  RaceState race;
  LoadRace(race, o.key, o.saved, folders);
  if (!race.DenLoaded && !race.TkgLoaded && !race.WakLoaded && !race.UmaLoaded && !race.TanLoaded &&
      !race.Fuk3Loaded && !race.SeiLoaded) {
    throw std::runtime_error("no race " + o.key + " in " +
                             (o.saved ? folders.SaveDir + "Tmp/" : folders.OddsDir) + ": none of its files was read");
  }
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
  return kExitOk;
}

CommandRegistration registration(
    {"race", "loads one race and prints every reader's properties as JSON",
     [](CLI::App& app) -> CommandAction {
       auto o = std::make_shared<Options>();
       app.add_option("--key", o->key,
                      "the race: live, three characters (venue code, day digit, race number as one hex digit 1-9, "
                      "A-C: '571', '57C'); with --saved, the stored race name")
           ->required()
           ->type_name("KEY");
       app.add_option("--odds-dir", o->oddsDir,
                      "folder of the PAT odds files (De-, Ut-, Zo-, Uo-, So-, Yo-, Ks- + key + .jra); required "
                      "unless --saved")
           ->type_name("DIR");
       app.add_flag("--saved", o->saved, "read a saved race from the unpacked archive folder --save-dir + Tmp/");
       app.add_option("--save-dir", o->saveDir, "the saved-odds folder; required with --saved")->type_name("DIR");
       app.add_option("--pat-type", o->patType,
                      "the PAT program whose file layouts are read: 0 JRA PAT for Windows v50, 1 JRA PAT for Win "
                      "98/95, 2 JRA PAT for Win 95")
           ->transform(WholeNumber(0, 2))
           ->type_name("0|1|2")
           ->capture_default_str();
       return [o](std::ostream& out, std::ostream& err) { return Run(*o, out, err); };
     }});

}  // namespace
}  // namespace tw::cli
