// tarnwick-cli betfile: writes the bet file that the voting-support program reads, from bets
// collected in another tool.
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "app/cli/command.h"
#include "app/cli/options.h"
#include "bets/bet_file.h"
#include "bets/bet_json.h"
#include "bets/bet_types.h"

namespace tw::cli {
namespace {

// Paths and date from the three required options; the date is checked by DateYmd before Run.
struct Options {
  std::string bets;
  std::string folder;
  std::string date;
};

// The main window's two-line messages as one line.
std::string OneLine(std::string text) {
  // Only '\n' is replaced, so a message whose lines are split by line feeds keeps to one stderr
  // line.
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

int Run(const Options& o, std::ostream& out, std::ostream& err) {
  BetList list;
  try {
    // Only a BetJsonError from reading or preparing the list becomes a line here; any other
    // exception leaves Run.
    list = PrepareHandOverList(ReadBetListJsonFile(o.bets));
  } catch (const BetJsonError& e) {
    err << ErrorLine("betfile", o.bets + ": " + e.what()) << "\n";
    return kExitFailure;
  }
  const BetFileResult result = SaveBetFile(list, o.folder, o.date);
  switch (result.status) {
    case BetFileResult::Status::Written:
      // The path alone on stdout, so a script can take it as the command's output.
      out << result.path << "\n";
      return kExitOk;
    case BetFileResult::Status::EmptyList:
      // An empty list writes no file and gets its own message naming the JSON file.
      err << ErrorLine("betfile", o.bets + " holds no bets; nothing written") << "\n";
      return kExitFailure;
    // Every other status prints the result's own message.
    default:
      err << ErrorLine("betfile", OneLine(result.message)) << "\n";
      return kExitFailure;
  }
}

CommandRegistration registration(
    {"betfile",
     "writes the bet file (yymmdd + number + .bet) for the voting-support program from a JSON list of bets; "
     "prints its path",
     [](CLI::App& app) -> CommandAction {
       // Shared so that the options CLI11 fills at parse time are the ones the action reads.
       auto o = std::make_shared<Options>();
       app.add_option("--bets", o->bets,
                      "JSON list of bets (or {\"bets\": [...]}): objects with venue, race (1-12), type, first, "
                      "second, third, odds, amount (whole hundreds of yen, 100 to 999900), caption, or arrays of "
                      "the nine column texts. No text may hold a line break or other control character. Types: " +
                          AcceptedBetTypeSpellings())
           ->required()
           ->type_name("FILE.json");
       app.add_option("--pat-bet", o->folder, "the folder the voting-support program watches (must exist)")
           ->required()
           ->type_name("DIR");
       app.add_option("--date", o->date, "the meeting date yyyymmdd; its last six digits start the file name")
           ->required()
           ->check(DateYmd())
           ->type_name("yyyymmdd");
       return [o](std::ostream& out, std::ostream& err) { return Run(*o, out, err); };
     }});

}  // namespace
}  // namespace tw::cli
