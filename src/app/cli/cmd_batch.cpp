// tarnwick-cli batch: one prediction model over every race of a day (PAT folders), of one saved
// archive, or of every archive in a folder (a season backtest), with the verification report.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <system_error>

#include <CLI/CLI.hpp>
#include <memory>

#include "analysis/verification/season.h"
#include "app/cli/command.h"
#include "app/cli/options.h"
#include "base/version.h"
#include "patdata/meetings/meetings.h"
#include "patdata/saved/saved_odds.h"
#include "platform/lzh/lzh_archiver.h"
#include "platform/progress.h"
#include "windows/day_verification/day_verification_commands.h"
#include "windows/day_verification/exports.h"

namespace tw::cli {
namespace {

namespace fs = std::filesystem;
// Every object lists its members in the order the command has always printed them: the
// alphabetical order of the fields' own names (AxisHorse, AxisPlaceOdds, ... of BatchRecord), not an
// order by meaning, so that scripts and saved reports keep their layout. The printed names are
// English lowerCamelCase (tarnwick-cli(1) lists them).
using json = nlohmann::ordered_json;

// A text progress bar on stderr.
class TerminalProgress : public Progress {
 public:
  // Draws a 40-wide bar of '#' and '.' on err and redraws it in place on each SetValue; no line
  // break comes until Close.
  explicit TerminalProgress(std::ostream& err) : err_(err) {}
  // Only the value is reset; label and maximum stay from the last batch until they are set again.
  void Open() override { value_ = 0; }
  void SetLabel(const std::string& text) override { label_ = text; }
  // A maximum of zero or below becomes 1, so the division in SetValue never divides by zero.
  void SetMaximum(int maximum) override { maximum_ = maximum > 0 ? maximum : 1; }
  void SetValue(int value) override {
    value_ = value;
    const int width = 40;
    // The value is capped at the maximum, so filled never passes 40 and width minus filled never
    // goes negative; long long keeps 40 times the value from overflowing. With maximum 20 and
    // value 5, filled is 40 × 5 / 20 = 10.
    const int filled = static_cast<int>(static_cast<long long>(width) * std::min(value_, maximum_) / maximum_);
    // The carriage return goes back to the line's start so each call overwrites the last bar; the
    // count printed after it is the uncapped value.
    err_ << "\r" << label_ << " [" << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(width - filled), '.') << "] " << value_ << "/" << maximum_
         << std::flush;
  }
  // A terminal stops a command with Ctrl-C: there is nothing to offer.
  void OfferCancel(std::function<void()>) override {}
  // Ends the bar's line so later stderr output starts on a line of its own.
  void Close() override { err_ << "\n" << std::flush; }

 private:
  std::ostream& err_;
  std::string label_;
  int maximum_ = 100;
  int value_ = 0;
};

// A private work folder (mode 0700) removed again at the end.
class WorkFolder {
 public:
  // mkdtemp replaces the six X's in the buffer in place and creates the folder with mode 0700, so
  // the buffer then holds the real name; a failure throws before any batch work.
  WorkFolder() {
    std::string pattern = (fs::temp_directory_path() / "tarnwick-batch-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a work folder");
    path_ = pattern;
  }
  // The error_code form keeps the destructor from throwing; a folder that cannot be removed is
  // left behind without a message.
  ~WorkFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // The folder with a trailing slash, the form in which RaceFolders is given it below.
  std::string Dir() const { return path_.string() + "/"; }

 private:
  fs::path path_;
};

// Unpacks each archive into the runner's memory, where its races are read: nothing is written to
// the work folder and read back.
ArchiveExtractor LzhExtractor(BatchRunner& runner) { return InMemoryExtractor(runner, ReadLzhFiles); }

// One line on stderr; names from archives and files are shown escaped, never sent raw.
void ReportError(std::ostream& err, const std::string& message) { err << ErrorLine("batch", message) << "\n"; }

// Filled by the CLI11 options of the registration below before Run is called; there ksInfo is held
// to 0 or 1 and patType to 0..2.
struct Options {
  std::string patDir;
  std::string oddsDir;
  int ksInfo = 0;
  std::string archive;
  std::string archives;
  std::string model;
  std::string report;
  int patType = 0;
  std::string csv;
  std::string vorn;
};

const char* AlignName(CellAlign align) { return CellAlignName(align); }

// Row 0 of the grid is the header: it is printed apart under "header" with only its colour and
// text, and the data rows start at 1.
json GridJson(const GridModel& grid) {
  json columns = json::array();
  for (int c = 0; c < grid.ColumnCount(); ++c) {
    const GridColumn& col = grid.Column(c);
    columns.push_back({{"align", AlignName(col.align)}, {"header", col.header}, {"width", col.width}});
  }
  json rows = json::array();
  for (int r = 1; r < grid.RowCount(); ++r) {
    json row = json::array();
    for (int c = 0; c < grid.ColumnCount(); ++c) {
      const GridCell& cell = grid.Cell(r, c);
      row.push_back({{"back", RgbText(cell.back)}, {"fore", RgbText(cell.fore)}, {"text", cell.text}});
    }
    rows.push_back(std::move(row));
  }
  json header = json::array();
  for (int c = 0; c < grid.ColumnCount(); ++c)
    header.push_back({{"fore", RgbText(grid.Cell(0, c).fore)}, {"text", grid.Cell(0, c).text}});
  return {{"columns", columns}, {"header", header}, {"rows", rows}};
}

// Every one of the N texts is printed, empty ones included, so each such array has a fixed length.
template <std::size_t N>
json Texts(const std::array<std::string, N>& values) {
  json out = json::array();
  for (const auto& v : values) out.push_back(v);
  return out;
}

// The picks are written only for a race the model could predict, the results only when they loaded too.
json RecordJson(const BatchRecord& r) {
  json j = json::object();
  // A result is printed only for a predicted race whose results loaded; for a race that was not
  // predicted even hasResults is left out, since it goes through pick.
  const bool results = r.Predicted && r.HasResults;
  auto pick = [&](const char* name, json value) {
    if (r.Predicted) j[name] = std::move(value);
  };
  auto result = [&](const char* name, json value) {
    if (results) j[name] = std::move(value);
  };
  pick("axisHorse", r.AxisHorse);
  pick("axisPlaceOdds", r.AxisPlaceOdds);
  pick("axisWinOdds", r.AxisWinOdds);
  j["dateHeader"] = r.DateHeader;
  j["dateLine"] = r.DateTitle;
  j["dayGroup"] = r.DayMark;
  j["meetingDay"] = r.DayNo;
  pick("favouriteHorses", r.FavHorses);
  pick("favouriteOdds", r.FavOdds);
  pick("hasQuinellaOdds", r.HasQuinella);
  pick("hasResults", r.HasResults);
  // NineScratch sorts between HasResults and OddsTime, which is why this key sits out of its
  // printed name's order.
  j["scratchedInFieldOfNine"] = r.NineScratch;
  j["oddsTime"] = r.OddsTime;
  pick("bracketQuinellaPickOdds", Texts(r.PickBracketOdds));
  pick("quinellaPickOdds", Texts(r.PickQuinellaOdds));
  pick("trioPick", Texts(r.PickUmaFuk3));
  pick("quinellaPick", Texts(r.PickUmaRen));
  pick("exactaPick", Texts(r.PickUmaTan));
  pick("bracketQuinellaPick", Texts(r.PickWakRen));
  pick("quinellaPickWideOdds", Texts(r.PickWideOdds));
  j["predicted"] = r.Predicted;
  j["raceNumber"] = r.RaceNo;
  j["raceTitle"] = r.RaceTitle;
  result("trioResult", Texts(r.ResUmaFuk3));
  result("trioPayout", Texts(r.ResUmaFuk3Haito));
  result("quinellaPayout", Texts(r.ResUmaHaito));
  result("quinellaResult", Texts(r.ResUmaRen));
  result("exactaResult", Texts(r.ResUmaTan));
  result("exactaPayout", Texts(r.ResUmaTanHaito));
  result("bracketQuinellaPayout", Texts(r.ResWakHaito));
  result("bracketQuinellaResult", Texts(r.ResWakRen));
  result("widePayout", Texts(r.ResWideHaito));
  result("wideResult", Texts(r.ResWideRen));
  j["runnerCount"] = r.Runners;
  pick("secondHorse", r.SecondHorse);
  j["stored"] = r.Stored;
  j["venue"] = r.Venue;
  pick("verdict", r.Verdict);
  return j;
}

json SeasonLineJson(const SeasonLine& l) {
  return {{"hitRate", l.HitRate()}, {"hits", l.hits},   {"payout", l.payout},
          {"purchase", l.purchase}, {"races", l.races}, {"returnRate", l.ReturnRate()},
          {"venue", l.venue}};
}

// Any text but "ana" selects Hon; the option's check admits only hon and ana.
BatchModel ModelOf(const std::string& model) { return model == "ana" ? BatchModel::Ana : BatchModel::Hon; }

// Any other text falls back to quinella; the option's check admits only the three names.
ReportKind ReportOf(const std::string& report) {
  if (report == "exacta") return ReportKind::Exacta;
  if (report == "trio") return ReportKind::Trio;
  return ReportKind::Quinella;
}

// The model, report, records and exports of one batch table as JSON.
json BatchJson(const BatchTable& table, BatchModel model, ReportKind report, int patType, const Options& o,
               std::ostream& err, int& status) {
  // ShowBatchReport fills the content as the day verification window would show it; the caption,
  // grids and status lines below are read from it.
  DayVerificationContent window;
  ShowBatchReport(table, model, report, patType, window);
  json csv, vorn;
  if (!o.csv.empty()) {
    // The CSV holds the detail grid under the window's caption.
    const ExportResult res = WriteCsv(window.report.detail, window.caption, o.csv, nullptr);
    csv = {{"message", res.message}, {"ok", res.ok}, {"path", res.path.string()}};
    if (!res.ok) {
      ReportError(err, res.message);
      // status is only ever raised to failure here, never reset, so a failure the caller saw
      // earlier is kept; the JSON is still built and printed.
      status = kExitFailure;
    }
  }
  if (!o.vorn.empty()) {
    // With no recorded race no file is attempted: the entry carries ok false and a message, and
    // status is left as it was.
    if (table.BatchCount() == 0) {
      vorn = {{"message", "no race was recorded"}, {"ok", false}};
    } else {
      const ExportResult res = WriteVornText(table, static_cast<int>(model), VersionText(), o.vorn, o.vorn, nullptr);
      vorn = {{"message", res.message}, {"ok", res.ok}, {"path", res.path.string()}};
      if (!res.ok) {
        ReportError(err, res.message);
        status = kExitFailure;
      }
    }
  }
  json records = json::array();
  for (const BatchRecord& r : table.Records) records.push_back(RecordJson(r));
  json out = json::object();
  // recordCount and meetingDate lead, following BatchCount and BatchDateFile in the fields'
  // alphabetical order.
  out["recordCount"] = table.BatchCount();
  out["meetingDate"] = table.BatchDateFile;
  out["caption"] = window.caption;
  // csv and vorn appear only when their option was given.
  if (!o.csv.empty()) out["csv"] = std::move(csv);
  out["detail"] = GridJson(window.report.detail);
  out["model"] = o.model;
  out["records"] = std::move(records);
  out["report"] = o.report;
  out["status"] = Texts(window.report.status);
  out["summary"] = GridJson(window.report.summary);
  if (!o.vorn.empty()) out["vorn"] = std::move(vorn);
  return out;
}

// Checks made before any work: every named folder is there, and so is the folder of the CSV file.
void CheckInputs(const Options& o) {
  std::error_code ec;
  // Only the PAT mode has folders to check here; an --archive file is checked in Run.
  if (o.archives.empty() && o.archive.empty()) {
    if (o.patDir.empty() || o.oddsDir.empty())
      throw UsageError("name the races: --pat-dir DIR and --odds-dir DIR, --archive FILE or --archives DIR");
    // is_directory with an error_code returns false on any failure, so an unreadable path counts
    // as missing.
    for (const std::string& dir : {o.patDir, o.oddsDir})
      if (!fs::is_directory(dir, ec)) throw std::runtime_error("no folder at " + dir);
  }
  if (!o.csv.empty()) {
    const fs::path parent = fs::path(o.csv).parent_path();
    // An empty parent means a bare file name in the current folder, which is accepted.
    if (!parent.empty() && !fs::is_directory(parent, ec))
      throw std::runtime_error("no folder for the CSV file at " + parent.string());
    // A CSV path that names an existing folder cannot be written as a file, so it is refused
    // before the batch runs.
    if (fs::is_directory(o.csv, ec)) throw std::runtime_error("the CSV file " + o.csv + " is a folder");
  }
}

int Run(const Options& o, std::ostream& out, std::ostream& err) {
  CheckInputs(o);  // before any work: a failure here is one line, status 1 (usage errors 2)
  int status = kExitOk;
  try {
    const BatchModel model = ModelOf(o.model);
    const ReportKind report = ReportOf(o.report);
    const int patType = o.patType;
    TerminalProgress terminal(err);
    // The bar is shown only when stderr is a terminal and err is std::cerr itself; with any other
    // stream progress is null and nothing is drawn.
    Progress* progress = ::isatty(STDERR_FILENO) && &err == &std::cerr ? &terminal : nullptr;

    json result;
    // One race source is used, tried in this order: a folder of archives, one archive, then the
    // PAT folders; the excludes in the registration keep the first two apart from the rest.
    if (!o.archives.empty()) {
      // The work folder lives until the end of this branch, so it is removed after the season is
      // summed and before the JSON is printed.
      WorkFolder work;
      // The archive branches give no odds folder and put the work folder second; the PAT branch
      // below does the reverse.
      RaceFolders folders{"", work.Dir(), patType};
      BatchRunner runner(folders);
      const SeasonResult season = RunSeason(runner, model, report, o.archives, LzhExtractor(runner), progress);
      // A season-wide error stops the command with nothing printed on stdout.
      if (!season.error.empty()) {
        ReportError(err, season.error);
        return kExitFailure;
      }
      json archives = json::array();
      // A failed archive keeps its line with an error key and the season goes on; the exit status
      // records the failure.
      for (const SeasonArchive& a : season.archives) {
        json line = {{"recordCount", a.batchCount}, {"meetingDate", a.batchDateFile}};
        if (!a.error.empty()) {
          // The season goes on without it; the run as a whole failed.
          line["error"] = a.error;
          ReportError(err, a.file + ": " + a.error);
          status = kExitFailure;
        }
        line["file"] = a.file;
        // update appends the season line's keys after file, so each line reads recordCount,
        // meetingDate, error when there is one, file, then hitRate through venue.
        line.update(SeasonLineJson(a.line));
        archives.push_back(std::move(line));
      }
      json venues = json::array();
      for (const SeasonLine& l : season.summary.venues) venues.push_back(SeasonLineJson(l));
      result = {{"archives", std::move(archives)},
                {"model", o.model},
                {"report", o.report},
                {"season", {{"total", SeasonLineJson(season.summary.total)}, {"venues", std::move(venues)}}}};
    } else if (!o.archive.empty()) {
      // This form of is_regular_file throws on a filesystem error; the catch below turns that into
      // an error line.
      if (!fs::is_regular_file(o.archive)) {
        ReportError(err, "no archive at " + o.archive);
        return kExitFailure;
      }
      WorkFolder work;
      RaceFolders folders{"", work.Dir(), patType};
      BatchRunner runner(folders);
      const ArchiveResult unpacked = RunBatchFromArchiveFile(runner, model, o.archive, LzhExtractor(runner));
      if (!unpacked.ok) {
        // Only the archive's file name prefixes the message, not its folder.
        ReportError(err, fs::path(o.archive).filename().string() + ": " + unpacked.error);
        return kExitFailure;
      }
      result = BatchJson(runner.Table(), model, report, patType, o, err, status);
    } else {
      const std::string patDir = WithSeparator(o.patDir);
      const std::string oddsDir = WithSeparator(o.oddsDir);
      MeetingTable meetings;
      // LoadMeetings needs a RaceState to work in; this one is not read afterwards.
      RaceState scratch;
      LoadMeetings(o.ksInfo, meetings, patDir, oddsDir, scratch);
      RaceFolders folders{oddsDir, "", patType};
      BatchRunner runner(folders);
      runner.RunBatchFromPat(model, BatchMeetingsOf(meetings), progress);
      result = BatchJson(runner.Table(), model, report, patType, o, err, status);
    }
    // Texts from archives and files that are not UTF-8 are shown replaced, never lose the report.
    out << result.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
  } catch (const std::exception& e) {
    // Any exception from the work ends here with nothing on stdout, since the JSON is written only
    // after all the work succeeded.
    ReportError(err, std::string("一括予想 ERR 5 ") + e.what());
    return kExitFailure;
  }
  // kExitOk, or failure when an export or an archive of the season failed even though the JSON was
  // printed.
  return status;
}

CommandRegistration registration(
    {"batch",
     "runs a prediction model over a day, a saved archive or a folder of archives and prints the verification "
     "report as JSON",
     [](CLI::App& app) -> CommandAction {
       // Shared between the options, which CLI11 fills during parsing, and the returned action,
       // which reads them when the command runs after this lambda has returned.
       auto o = std::make_shared<Options>();
       // The group puts the race options under one heading in the help.
       const std::string races = "Races (one of): --pat-dir and --odds-dir, --archive, --archives";
       CLI::Option* patDir = app.add_option("--pat-dir", o->patDir,
                                            "folder of the PAT voting reports (Uy-?.jra), the day's meetings "
                                            "with --ks-info 0")
                                 ->type_name("DIR")
                                 ->group(races);
       CLI::Option* oddsDir = app.add_option("--odds-dir", o->oddsDir, "folder of the day's PAT odds files (*.jra)")
                                  ->type_name("DIR")
                                  ->group(races);
       // capture_default_str shows the default 0 in the help.
       CLI::Option* ksInfo =
           app.add_option("--ks-info", o->ksInfo,
                          "where the day's meetings come from: 0 the voting reports in --pat-dir, 1 the win-odds "
                          "files in --odds-dir")
               ->transform(WholeNumber(0, 1))
               ->type_name("0|1")
               ->capture_default_str()
               ->group(races);
       CLI::Option* archive =
           app.add_option("--archive", o->archive, "one saved archive (venue + yyyymmdd + .lzh) of a venue's day")
               ->type_name("FILE")
               ->group(races);
       CLI::Option* archives =
           app.add_option("--archives", o->archives,
                          "a folder of saved archives: each is run and the season's summary per venue is added")
               ->type_name("DIR")
               ->group(races);
       // description("") drops CLI11's own listing of the set, since type_name already shows the
       // choices.
       app.add_option("--model", o->model, "the prediction model: hon 本紙予想, ana 馬の穴")
           ->required()
           ->check(CLI::IsMember({"hon", "ana"}).description(""))
           ->type_name("hon|ana");
       app.add_option("--report", o->report,
                      "the bets the verification report counts: quinella 馬連, exacta 馬単, trio ３連複")
           ->required()
           ->check(CLI::IsMember({"quinella", "exacta", "trio"}).description(""))
           ->type_name("quinella|exacta|trio");
       app.add_option("--pat-type", o->patType,
                      "the PAT program whose file layouts are read: 0 JRA PAT for Windows v50, 1 JRA PAT for Win "
                      "98/95, 2 JRA PAT for Win 95")
           ->transform(WholeNumber(0, 2))
           ->type_name("0|1|2")
           ->capture_default_str();
       CLI::Option* csv = app.add_option("--csv", o->csv,
                                         "also write the detail grid as CSV (code page 932) to this file; its "
                                         "folder must exist (not with --archives)")
                              ->check(Utf8Name())
                              ->type_name("FILE");
       CLI::Option* vorn = app.add_option("--vorn", o->vorn,
                                          "also write the VORN text (本/穴 + date + .txt) into this folder, made "
                                          "when missing (not with --archives)")
                               ->check(Utf8Name())
                               ->type_name("DIR");
       // --archives takes none of the other race options, nor --csv or --vorn, since the season
       // branch never calls BatchJson, where the exports are written.
       archives->excludes(archive)->excludes(patDir)->excludes(oddsDir)->excludes(ksInfo)->excludes(csv)->excludes(
           vorn);
       // One archive may still be exported with --csv and --vorn.
       archive->excludes(patDir)->excludes(oddsDir)->excludes(ksInfo);
       return [o](std::ostream& out, std::ostream& err) { return Run(*o, out, err); };
     }});

}  // namespace
}  // namespace tw::cli
