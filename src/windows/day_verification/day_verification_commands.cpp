/*
 * Runs the day verification's batch prediction and its export. StartBatch picks the source (the
 * PAT meetings, or an LHA archive that is chosen or given), runs the BatchRunner and shows the
 * report in the window content. ExportVornText runs a batch from PAT and writes the VORN text.
 * Exceptions from a run are caught here, and ErrorOf turns them into a number and a description
 * for a warning. ChooseBatchArchive, RunBatchFromArchive and RunBatchFromChosenArchive form the
 * archive path that StartBatch uses when source is not 0.
 */
#include "windows/day_verification/day_verification_commands.h"

#include <exception>
#include <filesystem>

#include "analysis/pattern/shape.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

namespace tw {
namespace {

// The number and description a message box shows for an error.
std::pair<int, std::string> ErrorOf(const std::exception& e) {
  // A pattern key error keeps its own number; any other exception is reported as number 5 with its
  // what() text.
  if (const auto* key = dynamic_cast<const PatternKeyError*>(&e)) return {key->Number(), key->Description()};
  return {5, e.what()};
}

}  // namespace

std::vector<BatchMeeting> BatchMeetingsOf(const MeetingTable& table) {
  std::vector<BatchMeeting> meetings;
  // Meetings 1..MeetingCount are taken, but never more than Rows holds: a MeetingCount of 3 with
  // two rows gives two meetings.
  for (int p = 1; p <= table.MeetingCount && p <= static_cast<int>(table.Rows.size()); ++p)
    meetings.push_back({table.Row(p).KeyPrefix, table.Row(p).DayGroup});
  return meetings;
}

std::string ChooseBatchArchive(Dialogs& dialogs, const std::string& saveDir) {
  // The chooser opens in the save folder and offers .lzh files.
  return dialogs.ChooseOpenFile("ファイルを開く", saveDir, "Lha ﾌｧｲﾙ (*.lzh)");
}

bool RunBatchFromArchive(BatchRunner& runner, BatchModel model, Dialogs& dialogs, const ArchiveExtractor& extract) {
  const std::string path = ChooseBatchArchive(dialogs, runner.Folders().SaveDir);
  // An empty path (nothing chosen) returns false with no message.
  return !path.empty() && RunBatchFromChosenArchive(runner, model, path, dialogs, extract);
}

bool RunBatchFromChosenArchive(BatchRunner& runner, BatchModel model, const std::string& path, Dialogs& dialogs,
                               const ArchiveExtractor& extract) {
  const ArchiveResult unpacked = RunBatchFromArchiveFile(runner, model, path, extract);
  if (!unpacked.ok) {
    // The message names only the file, not its folder, followed by the extractor's reason.
    dialogs.ShowMessage(
        std::filesystem::path(path).filename().string() + " を展開できませんでした。\n" + unpacked.error, "",
        MessageIcon::Warning, MessageButtons::Ok);
    return false;
  }
  return true;
}

void ShowBatchReport(const BatchTable& table, BatchModel model, ReportKind report, int patType,
                     DayVerificationContent& window) {
  window.report = BuildReport(table, report, patType);
  window.model = model;
  // For Ana, header cell 11 of the detail grid is relabelled according to the report kind.
  if (model == BatchModel::Ana)
    window.report.detail.EditCell(0, 11).text = report == ReportKind::Quinella ? "123人気ｵｯｽﾞ 軸人気" : "軸人気";
  window.caption = model == BatchModel::Hon ? "本紙予想" : "馬の穴";
  window.shown = true;
}

bool StartBatch(BatchRunner& runner, BatchModel model, int source, ReportKind report, const BatchSources& sources,
                DayVerificationContent& window) {
  try {
    if (source == 0) {
      // Source 0 runs from the PAT meetings; any other value reads an archive.
      runner.RunBatchFromPat(model, sources.meetings, sources.progress);
    } else {
      // The archive path needs dialogs, to choose the file or report a failure, so without them
      // nothing runs.
      if (sources.dialogs == nullptr) return false;
      Dialogs& dialogs = *sources.dialogs;
      // A given archive path skips the file chooser.
      const bool ran = sources.archive.empty()
                           ? RunBatchFromArchive(runner, model, dialogs, sources.extract)
                           : RunBatchFromChosenArchive(runner, model, sources.archive, dialogs, sources.extract);
      if (!ran) return false;
    }
    // Both items enabled, then the other model's item disabled: the table holds this model's picks.
    window.honMenuEnabled = model == BatchModel::Hon;
    window.anaMenuEnabled = model == BatchModel::Ana;
    ShowBatchReport(runner.Table(), model, report, runner.Folders().PatType, window);
    return true;
  } catch (const std::exception& e) {
    // The progress window is closed first; the message is then shown only when dialogs are at
    // hand.
    if (sources.progress) sources.progress->Close();
    const auto [number, description] = ErrorOf(e);
    if (sources.dialogs)
      sources.dialogs->ShowMessage("一括予想 ERR " + std::to_string(number) + " " + description, "",
                                   MessageIcon::Warning, MessageButtons::Ok);
    return false;
  }
}

ExportResult ExportVornText(BatchRunner& runner, BatchModel model, const std::vector<BatchMeeting>& meetings,
                            const std::string& versionText, const std::string& vornSetting,
                            const std::filesystem::path& programFolder, Progress* progress, Dialogs* dialogs,
                            Shell* shell) {
  ExportResult result;
  try {
    runner.RunBatchFromPat(model, meetings, progress);
    // A run that recorded no race writes nothing and returns with this message.
    if (runner.Table().BatchCount() == 0) {
      result.message = "no race was recorded";
      return result;
    }
    // The model is passed as its enum's integer value.
    result = WriteVornText(runner.Table(), static_cast<int>(model), versionText, vornSetting, programFolder, shell);
  } catch (const std::exception& e) {
    const auto [number, description] = ErrorOf(e);
    result.ok = false;
    result.message = "VORN ERR " + std::to_string(number) + " " + description;
  }
  // The prefix test picks out the errors caught just above; other failed results get no message
  // here.
  if (!result.ok && result.message.rfind("VORN ERR ", 0) == 0 && dialogs)
    dialogs->ShowMessage(result.message, "", MessageIcon::Warning, MessageButtons::Ok);
  // Written, but the text editor could not show it: say where it is.
  if (result.ok && !result.message.empty() && dialogs)
    dialogs->ShowMessage(result.message, "", MessageIcon::Information, MessageButtons::Ok);
  return result;
}

}  // namespace tw
