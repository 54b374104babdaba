// tarnwick-cli simulate: a betting rule over a folder of saved archives, as JSON.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <ostream>

#include "analysis/simulation/simulator.h"
#include "app/cli/command.h"
#include "app/cli/season_work.h"
#include "app/cli/simulation_json.h"
#include "platform/lzh/lzh_archiver.h"

namespace tw::cli {
namespace {

struct Options {
  std::string rule;
  std::string archives;
  std::string model;  // empty: the rule's
};

int Run(const Options& o, std::ostream& out, std::ostream& err) {
  SimulationRule rule;
  try {
    rule = ReadRuleFile(o.rule);
  } catch (const RuleError& e) {
    throw std::runtime_error(e.what());
  }
  if (!o.model.empty()) rule.fair.model = *FinishModelNamed(o.model);
  std::error_code ec;
  if (!std::filesystem::is_directory(o.archives, ec)) throw std::runtime_error("no folder at " + o.archives);
  // Each archive is read into memory, as the season back-test reads it; the work folder only
  // names where the unpack folder would be.
  SeasonWorkFolder work;
  BatchRunner runner(RaceFolders{"", work.Dir(), 0});
  const SimReport report = RunSimulation(rule, runner, o.archives, InMemoryExtractor(runner, ReadLzhFiles), nullptr);
  int status = kExitOk;
  for (const std::string& e : report.errors) {
    err << ErrorLine("simulate", e) << "\n";
    status = kExitFailure;  // the season went on without the archive; the run as a whole failed
  }
  out << SimulationJson(report).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
  return status;
}

CommandRegistration registration(
    {"simulate",
     "runs a betting rule over a folder of saved archives (last odds, results' payouts) and prints the report as "
     "JSON",
     [](CLI::App& app) -> CommandAction {
       auto o = std::make_shared<Options>();
       app.add_option("--rule", o->rule, "the rule file (key = value lines; see tarnwick-cli(1))")
           ->required()
           ->type_name("FILE");
       app.add_option("--archives", o->archives, "the folder of saved archives (venue + yyyymmdd + .lzh)")
           ->required()
           ->type_name("DIR");
       app.add_option("--model", o->model,
                      "the fair-odds model, instead of the rule's 'fair': harville, or discounted (with the rule's "
                      "gamma and delta)")
           ->check(CLI::IsMember({"harville", "discounted"}).description(""))
           ->type_name("harville|discounted");
       return [o](std::ostream& out, std::ostream& err) { return Run(*o, out, err); };
     }});

}  // namespace
}  // namespace tw::cli
