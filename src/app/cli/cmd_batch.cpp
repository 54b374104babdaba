// tarnwick-cli batch: one prediction model over every race of a day (PAT folders), of one saved
// archive, or of every archive in a folder (a season backtest), with the verification report.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <system_error>

#include "app/cli/args.h"
#include "app/cli/command.h"
#include "core/text/terminal_text.h"
#include "core/version.h"
#include "patdata/meetings/meetings.h"
#include "patdata/saved/saved_odds.h"
#include "platform/lzh/lzh_archiver.h"
#include "platform/progress.h"
#include "prediction/batch/batch_window.h"
#include "prediction/batch/exports.h"
#include "prediction/batch/season.h"

namespace tw::cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A text progress bar on stderr.
class TerminalProgress : public Progress {
 public:
  explicit TerminalProgress(std::ostream& err) : err_(err) {}
  void Open() override { value_ = 0; }
  void SetLabel(const std::string& text) override { label_ = text; }
  void SetMaximum(int maximum) override { maximum_ = maximum > 0 ? maximum : 1; }
  void SetValue(int value) override {
    value_ = value;
    const int width = 40;
    const int filled = static_cast<int>(static_cast<long long>(width) * std::min(value_, maximum_) / maximum_);
    err_ << "\r" << label_ << " [" << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(width - filled), '.') << "] " << value_ << "/" << maximum_
         << std::flush;
  }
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
  WorkFolder() {
    std::string pattern = (fs::temp_directory_path() / "tarnwick-batch-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a work folder");
    path_ = pattern;
  }
  ~WorkFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string Dir() const { return path_.string() + "/"; }

 private:
  fs::path path_;
};

// Unpacks an archive into the runner's unpack folder (SaveDir + "Tmp/"), through a private LZH
// work folder inside the same work folder.
ArchiveExtractor LzhExtractor(const std::string& saveDir) {
  return [saveDir](const std::string& archive) {
    SavedOddsFolders folders;
    folders.SaveDir = saveDir;
    folders.WorkDir = fs::path(saveDir) / "Lzh";
    LzhArchiver archiver;
    return SavedOddsExtractor(folders, archiver)(archive);
  };
}

// One line on stderr; names from archives and files are shown escaped, never sent raw.
void ReportError(std::ostream& err, const std::string& message) {
  err << "tarnwick-cli batch: " << EscapeForTerminal(message) << "\n";
}

const char* AlignName(CellAlign align) { return CellAlignName(align); }

json GridJson(const GridModel& grid) {
  json columns = json::array();
  for (int c = 0; c < grid.ColumnCount(); ++c) {
    const GridColumn& col = grid.Column(c);
    columns.push_back({{"header", col.header}, {"width", col.width}, {"align", AlignName(col.align)}});
  }
  json rows = json::array();
  for (int r = 1; r < grid.RowCount(); ++r) {
    json row = json::array();
    for (int c = 0; c < grid.ColumnCount(); ++c) {
      const GridCell& cell = grid.Cell(r, c);
      row.push_back({{"text", cell.text}, {"back", RgbText(cell.back)}, {"fore", RgbText(cell.fore)}});
    }
    rows.push_back(std::move(row));
  }
  json header = json::array();
  for (int c = 0; c < grid.ColumnCount(); ++c)
    header.push_back({{"text", grid.Cell(0, c).text}, {"fore", RgbText(grid.Cell(0, c).fore)}});
  return {{"columns", columns}, {"header", header}, {"rows", rows}};
}

template <std::size_t N>
json Texts(const std::array<std::string, N>& values) {
  json out = json::array();
  for (const auto& v : values) out.push_back(v);
  return out;
}

json RecordJson(const BatchRecord& r) {
  json j = {{"Stored", r.Stored},       {"DayMark", r.DayMark},     {"DateHeader", r.DateHeader},
            {"Runners", r.Runners},     {"Venue", r.Venue},         {"DayNo", r.DayNo},
            {"RaceNo", r.RaceNo},       {"RaceTitle", r.RaceTitle}, {"DateTitle", r.DateTitle},
            {"OddsTime", r.OddsTime},   {"NineScratch", r.NineScratch}, {"Predicted", r.Predicted}};
  if (r.Predicted) {
    j.update({{"AxisHorse", r.AxisHorse},
              {"SecondHorse", r.SecondHorse},
              {"Verdict", r.Verdict},
              {"FavOdds", r.FavOdds},
              {"FavHorses", r.FavHorses},
              {"AxisWinOdds", r.AxisWinOdds},
              {"AxisPlaceOdds", r.AxisPlaceOdds},
              {"HasQuinella", r.HasQuinella},
              {"PickUmaRen", Texts(r.PickUmaRen)},
              {"PickWakRen", Texts(r.PickWakRen)},
              {"PickUmaTan", Texts(r.PickUmaTan)},
              {"PickUmaFuk3", Texts(r.PickUmaFuk3)},
              {"PickQuinellaOdds", Texts(r.PickQuinellaOdds)},
              {"PickWideOdds", Texts(r.PickWideOdds)},
              {"PickBracketOdds", Texts(r.PickBracketOdds)},
              {"HasResults", r.HasResults}});
    if (r.HasResults) {
      j.update({{"ResWakRen", Texts(r.ResWakRen)},
                {"ResWakHaito", Texts(r.ResWakHaito)},
                {"ResUmaRen", Texts(r.ResUmaRen)},
                {"ResUmaHaito", Texts(r.ResUmaHaito)},
                {"ResWideRen", Texts(r.ResWideRen)},
                {"ResWideHaito", Texts(r.ResWideHaito)},
                {"ResUmaTan", Texts(r.ResUmaTan)},
                {"ResUmaTanHaito", Texts(r.ResUmaTanHaito)},
                {"ResUmaFuk3", Texts(r.ResUmaFuk3)},
                {"ResUmaFuk3Haito", Texts(r.ResUmaFuk3Haito)}});
    }
  }
  return j;
}

json SeasonLineJson(const SeasonLine& l) {
  return {{"venue", l.venue},     {"races", l.races},         {"hits", l.hits},
          {"purchase", l.purchase}, {"payout", l.payout},     {"hitRate", l.HitRate()},
          {"returnRate", l.ReturnRate()}};
}

BatchModel ModelOf(const Args& args) {
  const std::string model = args.Require("--model");
  if (model == "hon") return BatchModel::Hon;
  if (model == "ana") return BatchModel::Ana;
  throw UsageError("--model must be hon or ana");
}

ReportKind ReportOf(const Args& args) {
  const std::string report = args.Require("--report");
  if (report == "quinella") return ReportKind::Quinella;
  if (report == "exacta") return ReportKind::Exacta;
  if (report == "trio") return ReportKind::Trio;
  throw UsageError("--report must be quinella, exacta or trio");
}

// The report, records, exports of one batch table as JSON.
json BatchJson(const BatchTable& table, BatchModel model, ReportKind report, int patType, const Args& args,
               std::ostream& err, int& status) {
  BatchWindow window;
  ShowBatchReport(table, model, report, patType, window);
  json out;
  out["caption"] = window.caption;
  out["BatchCount"] = table.BatchCount();
  out["BatchDateFile"] = table.BatchDateFile;
  json records = json::array();
  for (const BatchRecord& r : table.Records) records.push_back(RecordJson(r));
  out["records"] = records;
  out["detail"] = GridJson(window.report.detail);
  out["summary"] = GridJson(window.report.summary);
  out["status"] = Texts(window.report.status);
  if (auto csv = args.Get("--csv")) {
    const ExportResult res = WriteCsv(window.report.detail, window.caption, *csv, nullptr);
    out["csv"] = {{"ok", res.ok}, {"path", res.path.string()}, {"message", res.message}};
    if (!res.ok) {
      err << "batch: " << res.message << "\n";
      status = 1;
    }
  }
  if (auto vorn = args.Get("--vorn")) {
    if (table.BatchCount() == 0) {
      out["vorn"] = {{"ok", false}, {"message", "no race was recorded"}};
    } else {
      const ExportResult res = WriteVornText(table, static_cast<int>(model), VersionText(), *vorn, *vorn, nullptr);
      out["vorn"] = {{"ok", res.ok}, {"path", res.path.string()}, {"message", res.message}};
      if (!res.ok) {
        err << "batch: " << res.message << "\n";
        status = 1;
      }
    }
  }
  return out;
}

int Run(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  int status = 0;
  try {
    const Args args(argv);
    const BatchModel model = ModelOf(args);
    const ReportKind report = ReportOf(args);
    const int patType = args.GetInt("--pat-type", 0);
    if (patType < 0 || patType > 2) throw UsageError("--pat-type must be 0, 1 or 2");
    TerminalProgress terminal(err);
    Progress* progress = ::isatty(STDERR_FILENO) && &err == &std::cerr ? &terminal : nullptr;

    json result;
    result["model"] = args.Require("--model");
    result["report"] = args.Require("--report");
    if (auto folder = args.Get("--archives")) {
      WorkFolder work;
      RaceFolders folders{"", work.Dir(), patType};
      BatchRunner runner(folders);
      const SeasonResult season = RunSeason(runner, model, report, *folder, LzhExtractor(work.Dir()), progress);
      if (!season.error.empty()) {
        ReportError(err, season.error);
        return 1;
      }
      json archives = json::array();
      for (const SeasonArchive& a : season.archives) {
        json line = SeasonLineJson(a.line);
        line["file"] = a.file;
        line["BatchCount"] = a.batchCount;
        line["BatchDateFile"] = a.batchDateFile;
        if (!a.error.empty()) {
          // The season goes on without it; the run as a whole failed.
          line["error"] = a.error;
          ReportError(err, a.file + ": " + a.error);
          status = 1;
        }
        archives.push_back(std::move(line));
      }
      json venues = json::array();
      for (const SeasonLine& l : season.summary.venues) venues.push_back(SeasonLineJson(l));
      result["archives"] = archives;
      result["season"] = {{"venues", venues}, {"total", SeasonLineJson(season.summary.total)}};
    } else if (auto archive = args.Get("--archive")) {
      if (!fs::is_regular_file(*archive)) {
        ReportError(err, "no archive at " + *archive);
        return 1;
      }
      WorkFolder work;
      RaceFolders folders{"", work.Dir(), patType};
      BatchRunner runner(folders);
      const ArchiveResult unpacked = RunBatchFromArchiveFile(runner, model, *archive, LzhExtractor(work.Dir()));
      if (!unpacked.ok) {
        ReportError(err, fs::path(*archive).filename().string() + ": " + unpacked.error);
        return 1;
      }
      result.update(BatchJson(runner.Table(), model, report, patType, args, err, status));
    } else {
      const std::string patDir = WithSeparator(args.Require("--pat-dir"));
      const std::string oddsDir = WithSeparator(args.Require("--odds-dir"));
      const int ksInfo = args.GetInt("--ks-info", 0);
      if (ksInfo != 0 && ksInfo != 1) throw UsageError("--ks-info must be 0 or 1");
      MeetingTable meetings;
      RaceState scratch;
      LoadMeetings(ksInfo, meetings, patDir, oddsDir, scratch);
      RaceFolders folders{oddsDir, "", patType};
      BatchRunner runner(folders);
      runner.RunBatchFromPat(model, BatchMeetingsOf(meetings), progress);
      result.update(BatchJson(runner.Table(), model, report, patType, args, err, status));
    }
    out << result.dump(2) << "\n";
  } catch (const UsageError& e) {
    err << "batch: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    err << "一括予想 ERR 5 " << e.what() << "\n";
    return 1;
  }
  return status;
}

CommandRegistration registration(
    {"batch",
     "--pat-dir DIR --odds-dir DIR --ks-info 0|1 | --archive FILE | --archives DIR; --model hon|ana "
     "--report quinella|exacta|trio [--pat-type N] [--csv FILE] [--vorn DIR]",
     "runs a prediction model over a day, a saved archive or a folder of archives and prints the verification "
     "report",
     &Run});

}  // namespace
}  // namespace tw::cli
