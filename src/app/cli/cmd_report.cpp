// tarnwick-cli report: the voting report that the main window's report button shows.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "app/cli/command.h"
#include "base/text/terminal_text.h"
#include "patdata/meetings/voting_report.h"

namespace tw::cli {
namespace {

int Run(const std::string& patDir, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (!std::filesystem::is_directory(patDir, ec)) throw std::runtime_error("no folder at " + patDir);
  GetFile report(patDir);
  std::optional<std::string> text = report.ReportText();
  if (!text) {
    err << ErrorLine("report", kNoReportMessage) << "\n";
    return kExitFailure;
  }
  // The text as the message box shows it: lines end in CR LF, the last line has no break. What
  // comes from the report files is shown escaped: nothing in them reaches the terminal as a control.
  out << EscapeForTerminal(*text, "\r\n") << "\n";
  return kExitOk;
}

CommandRegistration registration(
    {"report",
     "prints the voting-report text (meetings of the Uy- reports and the account figures); exit 1 when there is "
     "no report",
     [](CLI::App& app) -> CommandAction {
       auto patDir = std::make_shared<std::string>();
       app.add_option("--pat-dir", *patDir, "folder of the PAT program's voting reports (Uy-a.jra ... Uy-h.jra)")
           ->required()
           ->type_name("DIR");
       return [patDir](std::ostream& out, std::ostream& err) { return Run(*patDir, out, err); };
     }});

}  // namespace
}  // namespace tw::cli
