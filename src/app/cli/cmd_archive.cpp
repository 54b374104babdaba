// tarnwick-cli archive: the saved-odds archives from the command line.
//   archive save --odds-dir DIR --save-dir DIR   one archive per venue, as the main window saves, and
//                                                the day's odds history beside each
//   archive extract FILE DIR                     unpacks every safe entry of an archive into DIR
//   archive list FILE                            the entries of an archive as JSON
#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <system_error>

#include "analysis/history/archive_history.h"
#include "analysis/history/odds_history.h"
#include "app/cli/command.h"
#include "patdata/saved/saved_odds.h"
#include "platform/lzh/lzh_archiver.h"
#include "platform/sqlite/sqlite_database.h"
#include "program/app_state.h"

namespace tw::cli {
namespace {

using Json = nlohmann::ordered_json;

void Print(std::ostream& out, const Json& j) {
  out << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

// One line on stderr; names from archives and files are shown escaped, never sent raw.
void Report(std::ostream& err, const std::string& message) { err << ErrorLine("archive", message) << "\n"; }

struct Options {
  std::string oddsDir;
  std::string saveDir;
  std::string archive;
  std::string folder;
  std::string history;
};

// The refused entries for a one-line message: the first few names, then how many more.
std::string RefusedNames(const std::vector<std::string>& skipped) {
  constexpr std::size_t kShown = 5;
  std::string text;
  for (std::size_t i = 0; i < skipped.size() && i < kShown; ++i) text += (i ? ", " : "") + skipped[i];
  if (skipped.size() > kShown) text += " and " + std::to_string(skipped.size() - kShown) + " more";
  return text;
}

int Save(const Options& o, std::ostream& out, std::ostream& err) {
  SavedOddsFolders folders;
  folders.OddsDir = o.oddsDir;
  folders.SaveDir = o.saveDir;
  folders.WorkDir = DefaultLzhWorkFolder();
  LzhArchiver archiver;
  SaveOddsReport report = SaveOddsArchives(folders, archiver);
  Json archives = Json::array();
  for (const auto& a : report.archives) archives.push_back(a.string());
  // The day's odds history goes beside each archive, when there is a history.
  Json histories = Json::array();
  const std::filesystem::path historyFile =
      o.history.empty() ? OddsHistory::FileIn(ProgramFolder()) : std::filesystem::path(o.history);
  std::error_code missing;
  if (!report.archives.empty() && std::filesystem::is_regular_file(historyFile, missing)) {
    try {
      OddsHistory history(historyFile);
      for (const auto& h : KeepHistoryBesideArchives(history, report.archives, report.errors))
        histories.push_back(h.string());
    } catch (const DatabaseError& error) {
      report.errors.push_back(error.UserMessage(historyFile));
    }
  }
  Print(out, {{"archives", archives}, {"histories", histories}, {"errors", report.errors}});
  for (const auto& e : report.errors) Report(err, e);
  return report.errors.empty() ? 0 : 1;
}

int Extract(const Options& o, std::ostream& out, std::ostream& err) {
  LzhArchiver archiver;
  // The folder the user named, links in it resolved here once: below it the archiver follows none,
  // and it refuses a target that is itself a link.
  std::error_code ec;
  std::filesystem::path target = std::filesystem::weakly_canonical(o.folder, ec);
  if (ec) target = o.folder;
  ArchiveResult r = archiver.ExtractAll(o.archive, target);
  if (!r.ok) {
    Report(err, r.skipped.empty() ? r.error : r.error + ": " + RefusedNames(r.skipped));
    return 1;
  }
  Print(out, {{"folder", o.folder}, {"skipped", r.skipped}});
  for (const auto& s : r.skipped) Report(err, "refused unsafe entry " + s);
  return 0;
}

int List(const Options& o, std::ostream& out, std::ostream& err) {
  LzhArchiver archiver;
  std::vector<ArchiveEntry> entries;
  ArchiveResult r = archiver.List(o.archive, entries);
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

CommandRegistration registration(
    {"archive",
     "saves the day's PAT files as one LZH archive per venue, unpacks an archive (unsafe entries refused) or "
     "lists its entries as JSON",
     [](CLI::App& app) -> CommandAction {
       auto o = std::make_shared<Options>();
       app.require_subcommand(1);
       CLI::App* save = app.add_subcommand("save", "saves the odds folder's race files as one archive per venue");
       save->add_option("--odds-dir", o->oddsDir, "folder of the day's PAT odds files (*.jra)")
           ->required()
           ->type_name("DIR");
       save->add_option("--save-dir", o->saveDir, "folder the archives go to (venue + yyyymmdd + .lzh)")
           ->required()
           ->type_name("DIR");
       save->add_option("--history", o->history,
                        "the odds history whose snapshots of each archive's day go beside it (default: "
                        "OddsHistory.sqlite in the program folder, when there is one)")
           ->type_name("FILE");
       CLI::App* extract = app.add_subcommand("extract",
                                              "unpacks every safe entry of an archive; prints the folder and the "
                                              "refused entries as JSON");
       extract->add_option("FILE", o->archive, "the LZH archive")->required();
       extract->add_option("DIR", o->folder, "the folder to unpack into (nothing is written outside it)")->required();
       CLI::App* list = app.add_subcommand("list", "lists the entries of an archive as JSON");
       list->add_option("FILE", o->archive, "the LZH archive")->required();
       return [o, save, extract](std::ostream& out, std::ostream& err) {
         if (save->parsed()) return Save(*o, out, err);
         if (extract->parsed()) return Extract(*o, out, err);
         return List(*o, out, err);
       };
     }});

}  // namespace
}  // namespace tw::cli
