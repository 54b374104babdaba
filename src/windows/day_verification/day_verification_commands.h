#pragma once
// The batch commands of the main window and of the batch window: StartBatch, ShowBatchReport,
// the archive source and the VORN export, over a headless model of the batch window.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analysis/verification/archive_batch.h"
#include "analysis/verification/batch_run.h"
#include "patdata/meetings/meetings.h"
#include "patdata/saved/saved_odds.h"
#include "windows/day_verification/exports.h"
#include "windows/day_verification/verification_report.h"

namespace tw {

class Dialogs;
class Progress;
class Shell;

// What the batch window (frmZen) shows.
struct DayVerificationContent {
  bool shown = false;
  std::string caption;         // "本紙予想" or "馬の穴"
  bool honMenuEnabled = true;  // 予想 > 本紙
  bool anaMenuEnabled = true;  // 予想 > 馬の穴
  BatchModel model = BatchModel::Hon;
  BatchReport report;
};

// The meetings of the meeting list as the batch reads them.
std::vector<BatchMeeting> BatchMeetingsOf(const MeetingTable& table);

// The archive of 検証: the open dialog (title "ファイルを開く", starting in saveDir, LZH files);
// empty when it was cancelled.
std::string ChooseBatchArchive(Dialogs& dialogs, const std::string& saveDir);
// Asks for an archive (ChooseBatchArchive) and runs the batch over its races. False when the
// dialog was cancelled (the table is then unchanged) or when the archive could not be unpacked
// (the reason is shown; the table is then empty).
bool RunBatchFromArchive(BatchRunner& runner, BatchModel model, Dialogs& dialogs, const ArchiveExtractor& extract);
// The same for an archive the user has chosen already.
bool RunBatchFromChosenArchive(BatchRunner& runner, BatchModel model, const std::string& archivePath, Dialogs& dialogs,
                               const ArchiveExtractor& extract);
// Rebuilds the report from the existing table and shows the window (caption by model; for
// 馬の穴 the header of column 11 names the axis popularity).
void ShowBatchReport(const BatchTable& table, BatchModel model, ReportKind report, int patType,
                     DayVerificationContent& window);

struct BatchSources {
  std::vector<BatchMeeting> meetings;  // source 0
  Dialogs* dialogs = nullptr;          // source 1: the open dialog; every source: error messages
  Progress* progress = nullptr;        // source 0
  ArchiveExtractor extract;            // source 1
  std::string archive;                 // source 1: the archive chosen already; empty: asked for
};

// Runs the batch (source 0 PAT folder, 1 archive), builds the report and shows the window. An error
// ends the command with "一括予想 ERR " & number & " " & description (warning icon); the records
// written before it stay. Returns false when nothing was shown (cancel or error).
bool StartBatch(BatchRunner& runner, BatchModel model, int source, ReportKind report, const BatchSources& sources,
                DayVerificationContent& window);

// VORN形式: runs the batch from the PAT folder and writes the VORN text (nothing when no race was
// recorded). Errors give "VORN ERR " & number & " " & description (warning icon); a text the editor
// could not open is named in VornNotOpenedMessage (information icon).
ExportResult ExportVornText(BatchRunner& runner, BatchModel model, const std::vector<BatchMeeting>& meetings,
                            const std::string& versionText, const std::string& vornSetting,
                            const std::filesystem::path& programFolder, Progress* progress, Dialogs* dialogs,
                            Shell* shell);

}  // namespace tw
