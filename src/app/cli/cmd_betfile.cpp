// tarnwick-cli betfile: writes the bet file that the voting-support program reads, from bets
// collected in another tool.
#include <ostream>

#include "app/cli/args.h"
#include "app/cli/command.h"
#include "bets/bet_file.h"
#include "bets/bet_json.h"

namespace tw::cli {
namespace {

bool IsDate(const std::string& text) {
  if (text.size() != 8) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const int month = std::stoi(text.substr(4, 2));
  const int day = std::stoi(text.substr(6, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

int Run(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  Args args(argv);
  const std::string betsPath = args.Require("--bets");
  const std::string folder = args.Require("--pat-bet");
  const std::string date = args.Require("--date");
  if (!IsDate(date)) throw UsageError("--date must be yyyymmdd");

  BetList list;
  try {
    list = PrepareHandOverList(ReadBetListJsonFile(betsPath));
  } catch (const BetJsonError& e) {
    err << "tarnwick-cli betfile: " << betsPath << ": " << e.what() << "\n";
    return 1;
  }
  const BetFileResult result = SaveBetFile(list, folder, date);
  switch (result.status) {
    case BetFileResult::Status::Written:
      out << result.path << "\n";
      return 0;
    case BetFileResult::Status::EmptyList:
      err << "tarnwick-cli betfile: " << betsPath << " holds no bets; nothing written\n";
      return 1;
    default:
      err << "tarnwick-cli betfile: " << result.message << "\n";
      return 1;
  }
}

CommandRegistration registration({"betfile", "--bets FILE.json --pat-bet DIR --date yyyymmdd",
                                  "writes the bet file (yymmdd + number + .bet) for the voting-support program "
                                  "from a JSON list of bets; prints its path",
                                  &Run});

}  // namespace
}  // namespace tw::cli
