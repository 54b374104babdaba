// tarnwick-cli report: the voting report that the main window's report button shows.
#include <ostream>

#include "app/cli/args.h"
#include "app/cli/command.h"
#include "core/text/terminal_text.h"
#include "patdata/meetings/voting_report.h"

namespace tw::cli {
namespace {

int Run(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  Args args(argv);
  GetFile report(args.Require("--pat-dir"));
  std::optional<std::string> text = report.ReportText();
  if (!text) {
    err << kNoReportMessage << "\n";
    return 1;
  }
  // The text as the message box shows it: lines end in CR LF, the last line has no break. What
  // comes from the report files is shown escaped: nothing in them reaches the terminal as a control.
  out << EscapeForTerminal(*text, "\r\n") << "\n";
  return 0;
}

CommandRegistration registration({"report", "--pat-dir DIR",
                                  "prints the voting-report text (meetings of the Uy- reports and the account "
                                  "figures); exit 1 when there is no report",
                                  &Run});

}  // namespace
}  // namespace tw::cli
