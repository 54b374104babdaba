#pragma once
// The two exports of a batch: the detail grid as comma-separated text, and the VORN text (a
// fixed-layout listing of the picks per race for an outside program). Both files are code page 932.
#include <filesystem>
#include <string>

#include "analysis/verification/batch_table.h"
#include "windows/grid/grid_model.h"

namespace tw {

class Dialogs;
class Shell;

struct ExportResult {
  bool ok = false;
  std::filesystem::path path;
  std::string message;  // the text shown to the user
};

// A date text as it may appear in a file name: characters other than ASCII letters and digits
// become "_", so a damaged date field can never lead outside the export folder.
std::string SafeFileStem(const std::string& text);

// One CSV cell of column `col` as the export writes it (without its trailing comma).
std::string CsvCell(const std::string& text, int col);
// Every grid row (header included) as CSV lines, then the window caption; lines end in CR LF (UTF-8).
std::string CsvText(const GridModel& grid, const std::string& caption);
// program folder / "Txt" / BatchDateFile ".csv"
std::filesystem::path CsvExportPath(const std::filesystem::path& programFolder, const std::string& batchDateFile);
// Writes the CSV file (CP932, replacing any file). With dialogs, shows the path & " 出力しました", or the
// "ERR " message when the file cannot be written.
ExportResult WriteCsv(const GridModel& grid, const std::string& caption, const std::filesystem::path& path,
                      Dialogs* dialogs);
ExportResult ExportCsv(const GridModel& grid, const std::string& caption, const std::filesystem::path& programFolder,
                       const std::string& batchDateFile, Dialogs* dialogs);

// The VORN text of a batch for model 0 (本紙) or 1 (馬の穴), UTF-8, lines ending in CR LF.
std::string VornText(const BatchTable& table, int model, const std::string& versionText);
// The folder setting, or the program folder when the setting is empty or only a separator.
std::filesystem::path VornFolder(const std::string& vornSetting, const std::filesystem::path& programFolder);
// folder / ("本" or "穴") BatchDateFile ".txt"
std::filesystem::path VornFilePath(const std::filesystem::path& folder, int model, const std::string& batchDateFile);
// Creates the folder with every missing level, writes the text (CP932) followed by CR LF, and opens
// the file in the desktop's text editor when a shell is given. Failures come back as "VORN ERR ...".
ExportResult WriteVornText(const BatchTable& table, int model, const std::string& versionText,
                           const std::string& vornSetting, const std::filesystem::path& programFolder, Shell* shell);
// The message of a VORN text that was written but that the text editor could not open (the
// result stays ok and carries it).
std::string VornNotOpenedMessage(const std::filesystem::path& file);

}  // namespace tw
