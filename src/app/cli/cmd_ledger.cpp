// tarnwick-cli ledger: the record of bets that left the program, from the command line.
//   ledger show [--by day|month|year|pool|venue] [--bets]   totals (and the bets) as JSON
//   ledger settle [--odds-dir DIR] [--archives DIR]          settles open bets from results files
//   ledger import --bet-dir DIR                              imports bet files not imported yet
//   ledger export [--out FILE]                               every bet as CSV
// The ledger is the program folder's Ledger.sqlite unless --ledger names another file.
#include <unistd.h>
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/cli/command.h"
#include "bets/ledger/ledger.h"
#include "bets/ledger/ledger_record.h"
#include "bets/ledger/ledger_totals.h"
#include "patdata/readers/race.h"
#include "patdata/saved/saved_odds.h"
#include "platform/lzh/lzh_archiver.h"
#include "program/app_state.h"

namespace tw::cli {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Options shared by the four subcommands, each reading only its own fields. "by" defaults to day
// grouping.
struct Options {
  std::string ledger;
  std::string by = "day";
  bool bets = false;
  std::string oddsDir;
  std::string archives;
  int patType = 0;
  std::string betDir;
  std::string out;
};

// Invalid UTF-8 in ledger text is replaced rather than making dump throw.
void Print(std::ostream& out, const Json& j) {
  out << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

fs::path LedgerFile(const Options& o) {
  // An empty --ledger means Ledger.sqlite in the program folder.
  return o.ledger.empty() ? Ledger::FileIn(ProgramFolder()) : fs::path(o.ledger);
}

// An empty optional becomes JSON null, so figures that have no value still keep their key.
Json Optional(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }

Json TotalJson(const LedgerTotal& t) {
  return {{"key", t.key},
          {"bets", t.bets},
          {"settled", t.settled},
          {"hits", t.hits},
          {"refunds", t.refunds},
          {"open", t.openBets},
          {"stake", t.stake},
          {"return", t.returned},
          {"profit", t.Profit()},
          {"openStake", t.openStake},
          {"returnRate", Optional(t.ReturnRate())},
          {"hitRate", Optional(t.HitRate())},
          {"averagePayout", Optional(t.AveragePayout())}};
}

Json EntryJson(const LedgerEntry& e) {
  return {{"id", e.id},
          {"placed", e.placedAt},
          {"date", e.race.date},
          {"venue", e.race.venue},
          {"race", e.race.race},
          {"pool", BetPoolName(e.pool)},
          {"combination", e.Combination()},
          {"amount", e.amount},
          {"odds", Optional(e.odds)},
          {"fair", Optional(e.fair)},
          {"value", Optional(e.value)},
          {"destination", LedgerDestinationKey(e.destination)},
          {"target", e.target},
          {"status", SettleStatusKey(e.status)},
          {"return", e.returnYen},
          {"payout", e.payoutPer100},
          {"settled", e.settledAt}};
}

// The entries are read once. Per-group totals, the balance series and the overall total are all
// derived from that same vector.
int Show(const Options& o, std::ostream& out) {
  const std::optional<LedgerGrouping> grouping = LedgerGroupingFromKey(o.by);
  // IsMember already limits --by, but the lookup result is still checked before it is
  // dereferenced.
  if (!grouping) throw UsageError("--by: day, month, year, pool or venue");
  Ledger ledger(LedgerFile(o));
  const std::vector<LedgerEntry> all = ledger.All();
  Json totals = Json::array();
  for (const LedgerTotal& t : TotalsBy(all, *grouping)) totals.push_back(TotalJson(t));
  Json balance = Json::array();
  for (const BalancePoint& p : BalanceSeries(all)) balance.push_back({{"date", p.date}, {"balance", p.balance}});
  Json j = {{"ledger", ledger.Path().string()},
            {"by", o.by},
            {"overall", TotalJson(OverallTotal(all))},
            {"totals", totals},
            {"balance", balance}};
  if (o.bets) {
    Json rows = Json::array();
    for (const LedgerEntry& e : all) rows.push_back(EntryJson(e));
    j["bets"] = rows;
  }
  Print(out, j);
  return kExitOk;
}

Json ReportJson(const SettleReport& r) {
  return {
      {"races", r.races}, {"settled", r.settled}, {"hits", r.hits}, {"return", r.returned}, {"problems", r.problems}};
}

int Settle(const Options& o, std::ostream& out, std::ostream& err) {
  // At least one source is needed. With both given, the odds folder is settled first and the
  // archives after it.
  if (o.oddsDir.empty() && o.archives.empty()) throw UsageError("give --odds-dir, --archives or both");
  Ledger ledger(LedgerFile(o));
  SettleReport total;
  // Sums each report into the total and appends its problems, so one printout covers every folder
  // and archive.
  auto add = [&](const SettleReport& r) {
    total.races += r.races;
    total.settled += r.settled;
    total.hits += r.hits;
    total.returned += r.returned;
    total.problems.insert(total.problems.end(), r.problems.begin(), r.problems.end());
  };
  if (!o.oddsDir.empty()) {
    std::string dir = o.oddsDir;
    // A trailing slash is added, because RaceFolders receives the folder as text.
    if (dir.back() != '/') dir += '/';
    add(SettleFromFolder(ledger, RaceFolders{dir, "", o.patType}, true));
  }
  if (!o.archives.empty()) {
    // Each archive is unpacked into a save folder of this run's own, then read like an opened one.
    std::error_code ec;
    // The scratch folder is named after the process id, so two runs at once do not share it.
    const fs::path scratch = fs::temp_directory_path(ec) / ("tarnwick-ledger-" + std::to_string(::getpid()));
    std::vector<fs::path> archives;
    // Iteration stops at the first error, and that error is reported right after the loop.
    for (fs::directory_iterator it(o.archives, ec), end; !ec && it != end; it.increment(ec)) {
      std::string ext = it->path().extension().string();
      // The extension is lowercased, so ".LZH" archives are found as well.
      for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (ext == ".lzh") archives.push_back(it->path());
    }
    if (ec) throw std::runtime_error(o.archives + ": " + ec.message());
    // Archives are settled in path order.
    std::sort(archives.begin(), archives.end());
    SavedOddsFolders folders;
    folders.SaveDir = scratch;
    folders.WorkDir = DefaultLzhWorkFolder();
    LzhArchiver archiver;
    for (const fs::path& archive : archives) {
      // Each archive is unpacked into the same scratch folder and settled from it. A failed unpack
      // becomes a problem, and the remaining archives still run.
      const ArchiveResult unpacked = ExtractArchive(folders, archiver, archive);
      if (!unpacked.ok) {
        total.problems.push_back(archive.filename().string() + ": " + unpacked.error);
        continue;
      }
      add(SettleFromFolder(ledger, RaceFolders{"", scratch.string() + "/", o.patType}, false));
    }
    // With the error_code, a failed clean-up does not throw and is not reported.
    fs::remove_all(scratch, ec);
  }
  Print(out, ReportJson(total));
  for (const std::string& p : total.problems) err << ErrorLine("ledger", p) << "\n";
  // The report is printed in full, and any problem at all gives a failure exit.
  return total.problems.empty() ? kExitOk : kExitFailure;
}

int Import(const Options& o, std::ostream& out, std::ostream& err) {
  Ledger ledger(LedgerFile(o));
  const ImportReport r = ImportBetFolder(ledger, o.betDir);
  // known, files and bets come from ImportBetFolder. Each problem also gets its own line on err.
  Print(out, {{"files", r.files}, {"bets", r.bets}, {"known", r.known}, {"problems", r.problems}});
  for (const std::string& p : r.problems) err << ErrorLine("ledger", p) << "\n";
  return r.problems.empty() ? kExitOk : kExitFailure;
}

int Export(const Options& o, std::ostream& out) {
  Ledger ledger(LedgerFile(o));
  const std::string csv = LedgerCsv(ledger.All());
  if (o.out.empty()) {
    out << csv;
    return kExitOk;
  }
  std::ofstream file(o.out, std::ios::binary | std::ios::trunc);
  file << csv;
  // The stream is closed before its state is checked, so a failure while flushing is caught too.
  file.close();
  if (!file) throw std::runtime_error(o.out + ": cannot be written");
  return kExitOk;
}

CommandRegistration registration(
    {"ledger",
     "the record of bets handed over: totals and balance as JSON, settlement from results files, import of bet "
     "files, CSV export",
     [](CLI::App& app) -> CommandAction {
       auto o = std::make_shared<Options>();
       app.require_subcommand(1);
       app.add_option("--ledger", o->ledger, "the ledger database (default: Ledger.sqlite in the program folder)")
           ->type_name("FILE");
       CLI::App* show = app.add_subcommand("show", "totals by day, month, year, pool or venue and the balance");
       show->add_option("--by", o->by, "grouping: day, month, year, pool or venue (default day)")
           ->check(CLI::IsMember({"day", "month", "year", "pool", "venue"}));
       show->add_flag("--bets", o->bets, "list every bet too");
       CLI::App* settle = app.add_subcommand("settle", "settles open bets from the results files; prints a report");
       settle->add_option("--odds-dir", o->oddsDir, "the PAT odds folder (Zo- win odds and Ks- results)")
           ->type_name("DIR");
       settle->add_option("--archives", o->archives, "a folder of saved-odds archives (*.lzh)")->type_name("DIR");
       settle->add_option("--pat-type", o->patType, "PAT type of the files: 0 v50, 1 98, 2 95 (default 0)")
           ->check(CLI::Range(0, 2));
       CLI::App* import = app.add_subcommand("import", "imports the bet files of a folder that are not in the ledger");
       import->add_option("--bet-dir", o->betDir, "the bet folder (*.bet)")->required()->type_name("DIR");
       CLI::App* exportCsv = app.add_subcommand("export", "every bet as CSV (UTF-8)");
       exportCsv->add_option("--out", o->out, "the CSV file (default: standard output)")->type_name("FILE");
       // Export is the fallback, because exactly one subcommand is required. Only DatabaseError
       // becomes an error line here; other exceptions leave the action.
       return [o, show, settle, import](std::ostream& out, std::ostream& err) {
         try {
           if (show->parsed()) return Show(*o, out);
           if (settle->parsed()) return Settle(*o, out, err);
           if (import->parsed()) return Import(*o, out, err);
           return Export(*o, out);
         } catch (const DatabaseError& e) {
           err << ErrorLine("ledger", e.UserMessage(LedgerFile(*o))) << "\n";
           return kExitFailure;
         }
       };
     }});

}  // namespace
}  // namespace tw::cli
