// tarnwick-cli archive: the saved-odds archives from the command line.
//   archive save --odds-dir DIR --save-dir DIR   one archive per venue, as the main window saves
//   archive extract FILE DIR                     unpacks every safe entry of an archive into DIR
//   archive list FILE                            the entries of an archive as JSON
#include <nlohmann/json.hpp>
#include <ostream>

#include <filesystem>
#include <system_error>

#include "app/cli/args.h"
#include "app/cli/command.h"
#include "core/text/terminal_text.h"
#include "patdata/saved/saved_odds.h"
#include "platform/lzh/lzh_archiver.h"

namespace tw::cli {
namespace {

using Json = nlohmann::ordered_json;

void Print(std::ostream& out, const Json& j) {
  out << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

// One line on stderr; names from archives and files are shown escaped, never sent raw.
void Report(std::ostream& err, const std::string& message) {
  err << "tarnwick-cli archive: " << EscapeForTerminal(message) << "\n";
}

// The refused entries for a one-line message: the first few names, then how many more.
std::string RefusedNames(const std::vector<std::string>& skipped) {
  constexpr std::size_t kShown = 5;
  std::string text;
  for (std::size_t i = 0; i < skipped.size() && i < kShown; ++i) text += (i ? ", " : "") + skipped[i];
  if (skipped.size() > kShown) text += " and " + std::to_string(skipped.size() - kShown) + " more";
  return text;
}

int Save(const Args& args, std::ostream& out, std::ostream& err) {
  SavedOddsFolders folders;
  folders.OddsDir = args.Require("--odds-dir");
  folders.SaveDir = args.Require("--save-dir");
  folders.WorkDir = DefaultLzhWorkFolder();
  LzhArchiver archiver;
  SaveOddsReport report = SaveOddsArchives(folders, archiver);
  Json archives = Json::array();
  for (const auto& a : report.archives) archives.push_back(a.string());
  Print(out, {{"archives", archives}, {"errors", report.errors}});
  for (const auto& e : report.errors) Report(err, e);
  return report.errors.empty() ? 0 : 1;
}

int Extract(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.Positional().size() != 3) throw UsageError("extract needs an archive and a folder");
  LzhArchiver archiver;
  // The folder the user named, links in it resolved here once: below it the archiver follows none,
  // and it refuses a target that is itself a link.
  std::error_code ec;
  std::filesystem::path target = std::filesystem::weakly_canonical(args.Positional()[2], ec);
  if (ec) target = args.Positional()[2];
  ArchiveResult r = archiver.ExtractAll(args.Positional()[1], target);
  if (!r.ok) {
    Report(err, r.skipped.empty() ? r.error : r.error + ": " + RefusedNames(r.skipped));
    return 1;
  }
  Print(out, {{"folder", args.Positional()[2]}, {"skipped", r.skipped}});
  for (const auto& s : r.skipped) Report(err, "refused unsafe entry " + s);
  return 0;
}

int List(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.Positional().size() != 2) throw UsageError("list needs an archive");
  LzhArchiver archiver;
  std::vector<ArchiveEntry> entries;
  ArchiveResult r = archiver.List(args.Positional()[1], entries);
  if (!r.ok) {
    Report(err, r.error);
    return 1;
  }
  Json rows = Json::array();
  for (const auto& e : entries)
    rows.push_back({{"name", e.name},
                    {"size", e.size},
                    {"packedSize", e.packedSize},
                    {"method", e.method},
                    {"isDirectory", e.isDirectory}});
  Print(out, rows);
  return 0;
}

int Run(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  Args args(argv);
  const auto& words = args.Positional();
  if (words.empty()) throw UsageError("missing sub-command: save, extract or list");
  if (words[0] == "save") return Save(args, out, err);
  if (words[0] == "extract") return Extract(args, out, err);
  if (words[0] == "list") return List(args, out, err);
  throw UsageError("unknown sub-command '" + words[0] + "'");
}

CommandRegistration registration({"archive",
                                  "save --odds-dir DIR --save-dir DIR | extract FILE DIR | list FILE",
                                  "saves the day's PAT files as one LZH archive per venue, unpacks an archive "
                                  "(unsafe entries refused) or lists its entries as JSON",
                                  &Run});

}  // namespace
}  // namespace tw::cli
