/*
 * Declares the options that name a race and loads that race. AddRaceInputOptions binds the race
 * options to a RaceInput. LoadRaceInput, called from an action after parsing, checks the options
 * that depend on each other, builds RaceFolders and calls LoadRace. It throws when none of the
 * race's files was read.
 */
#include "app/cli/race_input.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <stdexcept>

#include "app/cli/command.h"
#include "app/cli/options.h"

namespace tw::cli {
namespace {

// For example, "odds" becomes "odds/" and "odds/" is unchanged. An empty name stays empty, so a
// folder that was never given is not turned into "/".
std::string AsFolder(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir.push_back('/');
  return dir;
}

// An empty name is not skipped here. LoadRaceInput calls this only after its checks guarantee the
// chosen folder was given.
void RequireFolder(const std::string& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) throw std::runtime_error("no folder at " + folder);
}

}  // namespace

void AddRaceInputOptions(CLI::App& app, RaceInput& input) {
  app.add_option("--key", input.key,
                 "the race: live, three characters (venue code, day digit, race number as one hex digit 1-9, "
                 "A-C: '571', '57C'); with --saved, the stored race name")
      ->required()
      ->type_name("KEY");
  app.add_option("--odds-dir", input.oddsDir,
                 "folder of the PAT odds files (De-, Ut-, Zo-, Uo-, So-, Yo-, Ks- + key + .jra); required "
                 "unless --saved")
      ->type_name("DIR");
  app.add_flag("--saved", input.saved, "read a saved race from the unpacked archive folder --save-dir + Tmp/");
  app.add_option("--save-dir", input.saveDir, "the saved-odds folder; required with --saved")->type_name("DIR");
  app.add_option("--pat-type", input.patType,
                 "the PAT program whose file layouts are read: 0 JRA PAT for Windows v50, 1 JRA PAT for Win "
                 "98/95, 2 JRA PAT for Win 95")
      ->transform(WholeNumber(0, 2))
      ->type_name("0|1|2")
      ->capture_default_str();
}

void LoadRaceInput(const RaceInput& o, RaceState& race) {
  // These throw UsageError and so give status 2, while a missing folder below throws runtime_error
  // and gives status 1.
  if (!o.saved && o.oddsDir.empty()) throw UsageError("--odds-dir is required (or --saved with --save-dir)");
  if (o.saved && o.saveDir.empty()) throw UsageError("--save-dir is required with --saved");
  RaceFolders folders;
  folders.OddsDir = AsFolder(o.oddsDir);
  folders.SaveDir = AsFolder(o.saveDir);
  folders.PatType = o.patType;
  // Only the folder for the chosen mode must exist, so the other may be empty or absent.
  RequireFolder(o.saved ? o.saveDir : o.oddsDir);

  LoadRace(race, o.key, o.saved, folders);
  // Any one of these seven loaded flags counts as a found race.
  if (!race.DenLoaded && !race.TkgLoaded && !race.WakLoaded && !race.UmaLoaded && !race.TanLoaded && !race.Fuk3Loaded &&
      !race.SeiLoaded) {
    throw std::runtime_error("no race " + o.key + " in " + (o.saved ? folders.SaveDir + "Tmp/" : folders.OddsDir) +
                             ": none of its files was read");
  }
}

}  // namespace tw::cli
