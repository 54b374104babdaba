// tarnwick-cli archive: the saved-odds archives from the command line.
//   archive save --odds-dir DIR --save-dir DIR   one archive per venue, as the main window saves
//   archive extract FILE DIR                     unpacks every safe entry of an archive into DIR
//   archive list FILE                            the entries of an archive as JSON
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/cli/args.h"
#include "app/cli/command.h"
#include "patdata/saved/saved_odds.h"
#include "platform/lzh/lzh_archiver.h"

namespace tw::cli {
namespace {

using Json = nlohmann::ordered_json;

void Print(std::ostream& out, const Json& j) {
  out << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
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
  for (const auto& e : report.errors) err << "archive save: " << e << "\n";
  return report.errors.empty() ? 0 : 1;
}

int Extract(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.Positional().size() != 3) throw UsageError("extract needs an archive and a folder");
  LzhArchiver archiver;
  ArchiveResult r = archiver.ExtractAll(args.Positional()[1], args.Positional()[2]);
  if (!r.ok) {
    err << "archive extract: " << r.error << "\n";
    return 1;
  }
  Print(out, {{"folder", args.Positional()[2]}, {"skipped", r.skipped}});
  for (const auto& s : r.skipped) err << "archive extract: refused unsafe entry " << s << "\n";
  return 0;
}

int List(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.Positional().size() != 2) throw UsageError("list needs an archive");
  LzhArchiver archiver;
  std::vector<ArchiveEntry> entries;
  ArchiveResult r = archiver.List(args.Positional()[1], entries);
  if (!r.ok) {
    err << "archive list: " << r.error << "\n";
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
