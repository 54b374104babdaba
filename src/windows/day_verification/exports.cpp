/*
 * Writes the two batch exports. The CSV path renders each detail cell through CsvCell, adds the
 * caption line, converts the text to CP932 and writes it whole. WriteCsv then reports the result
 * through the optional dialogs and in an ExportResult. The VORN path lays out the records as text
 * with a header block per venue. WriteVornText works out the folder and creates it, writes the
 * file named by model and date, and may open it in a text editor. Failures to open, write or
 * create a folder come back in the result's message rather than ending the call.
 */
#include "windows/day_verification/exports.h"

#include <cmath>
#include <fstream>
#include <system_error>

#include "analysis/verification/report_format.h"
#include "base/text/cp932.h"
#include "base/text/numbers.h"
#include "platform/dialogs.h"
#include "platform/shell.h"

namespace tw {
namespace {

constexpr const char* kCrLf = "\r\n";

// The file is truncated and written in binary, so the CR LF endings stay as given. The stream is
// checked again after close, so a failed flush is also reported, through error.
bool WriteWhole(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot open " + path.string() + " for writing";
    return false;
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

// Each byte is tested on its own: "R1/5" gives "R1_5", and a multi-byte character becomes one "_"
// per byte.
std::string SafeFileStem(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    const bool safe = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    out += safe ? static_cast<char>(c) : '_';
  }
  return out;
}

std::string CsvCell(const std::string& text, int col) {
  // Columns 3..10 and the even columns 12..26 get a leading space. The odd columns 11..27 are
  // trimmed, stripped of commas and rounded to a whole number when numeric, so "1,234.5" gives
  // "1235". Text that is not a number is written unchanged.
  const bool blankBefore = (col >= 3 && col <= 10) || (col >= 12 && col <= 26 && col % 2 == 0);
  const bool numberFormat = col >= 11 && col <= 27 && col % 2 == 1;
  if (blankBefore) return " " + text;
  if (numberFormat) {
    std::string plain;
    for (char c : Trim(text))
      if (c != ',') plain += c;
    if (!IsNumberText(plain)) return text;
    return std::to_string(std::llround(NumericValue(plain)));
  }
  return text;
}

std::string CsvText(const GridModel& grid, const std::string& caption) {
  std::string out;
  for (int r = 0; r < grid.RowCount(); ++r) {
    for (int c = 0; c < grid.ColumnCount(); ++c) {
      out += CsvCell(grid.Cell(r, c).text, c);
      // Every cell, the last one included, is followed by a comma.
      out += ',';
    }
    out += kCrLf;
  }
  out += caption;
  out += kCrLf;
  return out;
}

std::filesystem::path CsvExportPath(const std::filesystem::path& programFolder, const std::string& batchDateFile) {
  // The Txt folder is not created here. If it is missing, the open fails and WriteCsv reports "ERR
  // 75".
  return programFolder / "Txt" / (SafeFileStem(batchDateFile) + ".csv");
}

ExportResult WriteCsv(const GridModel& grid, const std::string& caption, const std::filesystem::path& path,
                      Dialogs* dialogs) {
  ExportResult result;
  result.path = path;
  std::string error;
  if (WriteWhole(path, ToCp932(CsvText(grid, caption)), error)) {
    result.ok = true;
    result.message = path.string() + " 出力しました";
    if (dialogs) dialogs->ShowMessage(result.message, "", MessageIcon::None, MessageButtons::Ok);
  } else {
    result.message = "ERR 75 " + error;
    if (dialogs) dialogs->ShowMessage(result.message, "", MessageIcon::None, MessageButtons::Ok);
  }
  return result;
}

ExportResult ExportCsv(const GridModel& grid, const std::string& caption, const std::filesystem::path& programFolder,
                       const std::string& batchDateFile, Dialogs* dialogs) {
  return WriteCsv(grid, caption, CsvExportPath(programFolder, batchDateFile), dialogs);
}

// A header block is written whenever the venue differs from the previous record's venue. previous
// is updated before unpredicted records are skipped, so those records also open a block. Only the
// first six picks are listed. A bracket pick keeps its first and last characters, so "3-7" gives
// "37".
std::string VornText(const BatchTable& table, int model, const std::string& versionText) {
  const std::string rule(76, '-');
  const std::string versionLine = " Tarnwick for PAT ver " + versionText;
  const std::string modelWord = model == 0 ? "  " : "人気  ";
  std::string text;
  const BatchRecord* previous = nullptr;
  for (const BatchRecord& rec : table.Records) {
    if (previous == nullptr || rec.Venue != previous->Venue) {
      text += rule + kCrLf + rec.DateHeader + versionLine + kCrLf + rule + kCrLf;
    }
    previous = &rec;
    if (!rec.Predicted) continue;
    text += rec.RaceNo + "R  " + RightAlign2(rec.AxisHorse) + " ";
    const bool bracket = rec.IsBracketRace();
    for (int k = 0; k < 6; ++k) {
      if (rec.PickUmaRen[k].empty()) {
        text += "     ";
      } else if (bracket) {
        text += "   " + FirstChars(rec.PickWakRen[k], 1) + LastChars(rec.PickWakRen[k], 1) + " ";
      } else {
        text += rec.PickUmaRen[k] + " ";
      }
    }
    text += std::string(10, ' ') + "| " + rec.Verdict + modelWord + rec.OddsTime + " 取得" + kCrLf;
  }
  return text;
}

std::filesystem::path VornFolder(const std::string& vornSetting, const std::filesystem::path& programFolder) {
  const std::string_view setting = Trim(vornSetting);
  // The setting is trimmed first. An empty setting, or a lone "\" or "/", falls back to the
  // program folder.
  if (setting.empty() || setting == "\\" || setting == "/") return programFolder;
  return std::filesystem::path(std::string(setting));
}

std::filesystem::path VornFilePath(const std::filesystem::path& folder, int model, const std::string& batchDateFile) {
  return folder / ((model == 0 ? std::string("本") : std::string("穴")) + SafeFileStem(batchDateFile) + ".txt");
}

ExportResult WriteVornText(const BatchTable& table, int model, const std::string& versionText,
                           const std::string& vornSetting, const std::filesystem::path& programFolder, Shell* shell) {
  ExportResult result;
  const std::filesystem::path folder = VornFolder(vornSetting, programFolder);
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      result.message = "VORN ERR 76 " + ec.message();
      return result;
    }
  }
  result.path = VornFilePath(folder, model, table.BatchDateFile);
  std::string error;
  // One extra CR LF follows the text. Failing to create the folder gives ERR 76, and failing to
  // write gives ERR 75.
  if (!WriteWhole(result.path, ToCp932(VornText(table, model, versionText) + kCrLf), error)) {
    result.message = "VORN ERR 75 " + error;
    return result;
  }
  result.ok = true;
  // The result stays ok when the editor cannot open the file; only the message is filled.
  if (shell && !shell->OpenInTextEditor(result.path.string())) result.message = VornNotOpenedMessage(result.path);
  return result;
}

std::string VornNotOpenedMessage(const std::filesystem::path& file) {
  return "VORN テキストを書き出しましたが、テキストエディタで開けませんでした。\n" + file.string();
}

}  // namespace tw
