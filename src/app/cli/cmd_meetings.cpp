// tarnwick-cli meetings: the day's meeting list, as the main window's meeting selector gets it.
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/cli/args.h"
#include "app/cli/command.h"
#include "patdata/meetings/meetings.h"

namespace tw::cli {
namespace {

int Run(const std::vector<std::string>& argv, std::ostream& out, std::ostream&) {
  Args args(argv);
  const int ksInfo = args.GetInt("--ks-info", 0);
  if (ksInfo != 0 && ksInfo != 1) throw UsageError("--ks-info must be 0 (voting reports) or 1 (win-odds files)");
  // The source of the chosen mode is required; the other folder may be left out.
  const std::string patDir = ksInfo == 0 ? args.Require("--pat-dir") : args.GetOr("--pat-dir", "");
  const std::string oddsDir = ksInfo == 1 ? args.Require("--odds-dir") : args.GetOr("--odds-dir", "");

  MeetingTable table;
  RaceState race;
  LoadMeetings(ksInfo, table, WithSeparator(patDir), WithSeparator(oddsDir), race);

  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const MeetingRow& r : table.Rows) {
    rows.push_back({{"MeetingCaption", r.MeetingCaption},
                    {"KeyPrefix", r.KeyPrefix},
                    {"DateText", r.DateText},
                    {"WeekdayDigit", r.WeekdayDigit},
                    {"DayGroup", r.DayGroup}});
  }
  nlohmann::ordered_json j = {{"KsInfo", ksInfo},
                              {"MeetingCount", table.MeetingCount},
                              {"MeetingTable", rows},
                              {"SelectorItems", table.SelectorItems}};
  out << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return 0;
}

CommandRegistration registration({"meetings", "--ks-info 0|1 [--pat-dir DIR] [--odds-dir DIR]",
                                  "prints the meeting list (MeetingTable) from the voting reports (0) or the "
                                  "win-odds files (1) as JSON",
                                  &Run});

}  // namespace
}  // namespace tw::cli
