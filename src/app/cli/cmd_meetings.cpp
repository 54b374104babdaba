// tarnwick-cli meetings: the day's meeting list, as the main window's meeting selector gets it.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>

#include "app/cli/command.h"
#include "app/cli/options.h"
#include "patdata/meetings/meetings.h"

namespace tw::cli {
namespace {

// CLI11 writes the parsed option values straight into these fields. ksInfo is 0 or 1 after
// WholeNumber(0, 1), and it defaults to 0, so a bare call needs --pat-dir.
struct Options {
  int ksInfo = 0;
  std::string patDir;
  std::string oddsDir;
};

// An empty name is skipped, so a folder that was never given passes. A name that is not a
// directory, or one whose check fails through ec, throws a runtime_error, which RunProgram reports
// with status 1.
void RequireFolder(const std::string& folder) {
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) throw std::runtime_error("no folder at " + folder);
}

int Run(const Options& o, std::ostream& out, std::ostream&) {
  // The source of the chosen mode is required; the other folder may be left out.
  if (o.ksInfo == 0 && o.patDir.empty()) throw UsageError("--pat-dir is required with --ks-info 0");
  if (o.ksInfo == 1 && o.oddsDir.empty()) throw UsageError("--odds-dir is required with --ks-info 1");
  // Both folders are checked even when only one is required, so a wrong path given for the unused
  // mode still fails.
  RequireFolder(o.patDir);
  RequireFolder(o.oddsDir);

  MeetingTable table;
  RaceState race;
  LoadMeetings(o.ksInfo, table, WithSeparator(o.patDir), WithSeparator(o.oddsDir), race);

  // ordered_json keeps keys in insertion order, so the fields print in the order they are written
  // here.
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const MeetingRow& r : table.Rows) {
    rows.push_back({{"caption", r.MeetingCaption},
                    {"keyPrefix", r.KeyPrefix},
                    {"meetingDate", r.DateText},
                    {"weekdayDigit", r.WeekdayDigit},
                    {"dayGroup", r.DayGroup}});
  }
  nlohmann::ordered_json j = {{"meetingSource", o.ksInfo},
                              {"meetingCount", table.MeetingCount},
                              {"meetings", rows},
                              {"selectorItems", table.SelectorItems}};
  // The output is indented two spaces and keeps non-ASCII text as UTF-8. Invalid UTF-8 bytes are
  // replaced rather than making dump throw.
  out << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return kExitOk;
}

CommandRegistration registration(
    {"meetings", "prints the day's meeting list as JSON", [](CLI::App& app) -> CommandAction {
       // The options are bound to fields of this object, and the action reads them after define
       // has returned. The action's copy of the shared_ptr keeps the object alive.
       auto o = std::make_shared<Options>();
       app.add_option("--ks-info", o->ksInfo,
                      "where the meetings come from: 0 the voting reports (Uy-?.jra in --pat-dir), 1 the win-odds "
                      "files (Zo-*.jra in --odds-dir)")
           ->transform(WholeNumber(0, 1))
           ->type_name("0|1")
           ->capture_default_str();
       app.add_option("--pat-dir", o->patDir, "folder of the PAT voting reports; required with --ks-info 0")
           ->type_name("DIR");
       app.add_option("--odds-dir", o->oddsDir, "folder of the PAT odds files; required with --ks-info 1")
           ->type_name("DIR");
       return [o](std::ostream& out, std::ostream& err) { return Run(*o, out, err); };
     }});

}  // namespace
}  // namespace tw::cli
