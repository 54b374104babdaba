// tarnwick-cli calibrate: the exponents of the discounted Harville model fitted to a season of
// saved archives, optionally stored in the settings.
#include <CLI/CLI.hpp>
#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

#include "analysis/simulation/calibration.h"
#include "app/cli/command.h"
#include "app/cli/season_work.h"
#include "base/settings/settings.h"
#include "base/version.h"
#include "program/app_state.h"
#include "program/instance_lock.h"

namespace tw::cli {
namespace {

// Parsed options. The action closure shares them through a shared_ptr, so Run reads the values
// CLI11 wrote while parsing.
struct Options {
  std::string archives;
  bool store = false;
};

// Writes the fit into the settings file of the program folder and makes the discounted model the
// value tint's. The program folder's lock is taken first, so a running desktop never writes its
// own settings over these.
std::string Store(const CalibrationFit& fit) {
  // The lock's outcome is checked before the settings file is read or written. Any outcome other
  // than Acquired ends in an exception with the file untouched.
  const std::filesystem::path folder = ProgramFolder();
  InstanceLock::Attempt attempt = InstanceLock::Acquire(folder);
  if (attempt.outcome == InstanceLock::Outcome::HeldByAnother)
    throw std::runtime_error("Tarnwick is running on " + folder.string() + ": close it to store the fit");
  if (attempt.outcome != InstanceLock::Outcome::Acquired)
    throw std::runtime_error("cannot lock " + folder.string() + ": " + attempt.error);
  const std::filesystem::path file = SettingsFilePath(folder);
  Settings settings;
  // Only an Unreadable status stops the store. Any other status goes on with whatever ReadSettings
  // left in settings, so the keys not set below are written back as they were read.
  const SettingsReadResult read = ReadSettings(file, settings);
  if (read.status == SettingsReadStatus::Unreadable)
    throw std::runtime_error("cannot read the settings file, so it is left as it is: " + read.error);
  settings.FairModel = 1;
  settings.Gamma = fit.gamma;
  settings.Delta = fit.delta;
  // The title is taken from the PatType just read from the file, not from an option of this
  // command.
  const SettingsWriteResult written = WriteSettings(file, settings, AppTitleFor(settings.PatType), VersionText());
  if (!written.ok) throw std::runtime_error(written.error);
  return file.string();
}

int Run(const Options& o, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  // With an error_code, a path that cannot be inspected gives false instead of throwing, so it is
  // reported as "no folder" as well.
  if (!std::filesystem::is_directory(o.archives, ec)) throw std::runtime_error("no folder at " + o.archives);
  SeasonWorkFolder work;
  const CalibrationRun run =
      CalibrateSeason(RaceFolders{"", work.Dir(), 0}, o.archives, SeasonExtractor(work.Dir()), nullptr);
  int status = kExitOk;
  // Each error gets its own line on err, but the run goes on. The fit is still printed (and
  // stored) when races were fitted, and the exit status alone reports the failure.
  for (const std::string& e : run.errors) {
    err << ErrorLine("calibrate", e) << "\n";
    status = kExitFailure;
  }
  // With no fitted race nothing is printed or stored, even when errors were already written above.
  if (run.fit.races == 0) throw std::runtime_error("no race with win odds and results in " + o.archives);
  // Rounded to what the settings keep.
  const double gamma = std::round(run.fit.gamma * 1000) / 1000, delta = std::round(run.fit.delta * 1000) / 1000;
  nlohmann::ordered_json j = {{"races", run.fit.races},
                              {"gamma", gamma},
                              {"delta", delta},
                              {"logLikelihood", run.fit.logLikelihood},
                              {"harvilleLogLikelihood", run.fit.harvilleLogLikelihood}};
  if (o.store) {
    // The stored copy carries the rounded exponents, so the settings hold the same gamma and delta
    // the JSON prints.
    CalibrationFit stored = run.fit;
    stored.gamma = gamma;
    stored.delta = delta;
    // The "stored" key holds the path of the settings file that was written.
    j["stored"] = Store(stored);
  }
  out << j.dump(2) << "\n";
  return status;
}

// A static registration object. Its factory adds the options to the command's CLI::App and returns
// the action that runs after parsing.
CommandRegistration registration(
    {"calibrate",
     "fits the discounted Harville model (gamma, delta) to the finishing orders of a folder of saved archives",
     [](CLI::App& app) -> CommandAction {
       auto o = std::make_shared<Options>();
       app.add_option("--archives", o->archives, "the folder of saved archives (venue + yyyymmdd + .lzh)")
           ->required()
           ->type_name("DIR");
       app.add_flag("--store", o->store,
                    "also store gamma and delta in the settings (Tarnwick.ini) and make the discounted model the "
                    "value tint's");
       // The lambda captures the shared_ptr by value, which keeps Options alive after the factory
       // returns and until the action runs.
       return [o](std::ostream& out, std::ostream& err) { return Run(*o, out, err); };
     }});

}  // namespace
}  // namespace tw::cli
