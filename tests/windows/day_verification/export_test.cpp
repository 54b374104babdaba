/*
 * Tests the export side of the day-verification window. CsvCell rewrites a cell's text according
 * to its column. ExportCsv writes a report's detail grid as CP932 into a Txt subfolder and
 * announces the result in a dialog. VornText lays out the plain-text report, and WriteVornText
 * picks a folder, writes that text and opens the file in the shell's editor. The tests that write
 * files work in their own temporary directory and read the raw bytes back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/text/cp932.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_shell.h"
#include "windows/day_verification/exports.h"
#include "windows/day_verification/verification_report.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CRLF line ends and CP932 bytes exactly as written. A file that cannot be
// opened reads as an empty string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The directory name joins the process id and the running test's name, so tests and parallel runs
// never share a folder. A leftover tree from an earlier run is removed first. The constructor
// needs a running test, so it can only be built inside a test body.
class TempDir {
 public:
  TempDir() {
    path_ = fs::temp_directory_path() / ("tw_pred_export_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Builds a stored, predicted record for the first batch day with two quinella and two bracket
// picks; the other six pick slots are blank. The runner count decides whether the exports print
// the quinella or the bracket picks: in VornExport.Layout the 8-runner race prints the bracket
// ones.
BatchRecord Race(const std::string& venue, const std::string& raceNo, int runners) {
  BatchRecord r;
  r.Stored = true;
  r.DayMark = "1";
  r.Runners = static_cast<std::int16_t>(runners);
  r.Venue = venue;
  r.RaceNo = raceNo;
  r.OddsTime = "09:58";
  r.Predicted = true;
  r.AxisHorse = "3";
  r.Verdict = "順当";
  r.PickUmaRen = {" 3- 7", " 3- 5", "", "", "", "", "", ""};
  r.PickWakRen = {"3-6", "3-4", "", "", "", "", "", ""};
  return r;
}

// Each case is a column-specific rule. In columns 3, 10, 12 and 26 a pick gains a leading blank,
// so " 3- 7" becomes "  3- 7". In columns 13 and 27 the thousands comma is dropped ("12,340"
// becomes "12340"). Column 15 rounds "2.5" to "3". Columns 0, 11, 28, 29 and 30 pass their text
// through as given.
TEST(CsvExport, CellRules) {
  struct Case {
    std::string text;
    int col;
    std::string expected;
  } cases[] = {
      {"東京08日", 0, "東京08日"},
      {" 3- 7", 3, "  3- 7"},
      {" 1- 5", 10, "  1- 5"},
      {"1,230", 13, "1230"},
      {"", 13, ""},
      {"順当", 11, "順当"},
      {" 3- 5", 12, "  3- 5"},
      {" 5- 9", 26, "  5- 9"},
      {"12,340", 27, "12340"},
      {"420", 29, "420"},
      {" 5- 9", 28, " 5- 9"},
      {"2.5", 15, "3"},
      {"1R 新馬", 30, "1R 新馬"},
      {" 2.1 3.4 順当", 11, " 2.1 3.4 順当"},
  };
  // The streamed text and column name the failing case in the test output.
  for (const Case& c : cases) EXPECT_EQ(CsvCell(c.text, c.col), c.expected) << c.text << " col " << c.col;
}

TEST(CsvExport, WritesEveryRowAndTheCaptionInCp932) {
  TempDir dir;
  // The Txt subfolder has to exist already; UnwritableFileGivesErrMessage shows that without it
  // the export fails.
  fs::create_directories(dir.path() / "Txt");
  BatchTable table;
  table.Records = {Race("東京", "11", 12)};
  table.BatchDateFile = "20261212";
  // The CSV comes from the quinella report's detail grid, and the caption passed next is written
  // as the file's last line.
  BatchReport rep = ShowQuinellaReport(table, 0);
  FakeDialogs dialogs;
  ExportResult res = ExportCsv(rep.detail, "本紙予想", dir.path(), table.BatchDateFile, &dialogs);
  ASSERT_TRUE(res.ok) << res.message;
  EXPECT_EQ(res.path, dir.path() / "Txt" / "20261212.csv");
  const std::string text = FromCp932(ReadBytes(res.path));
  const std::string expectedStart = "馬場,発走,軸馬, １点,";
  EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
  // The data row follows a CRLF. Picks gain their leading blank, and empty pick cells are written
  // as a single blank between commas.
  EXPECT_NE(text.find("\r\n東京,11,3,  3- 7,  3- 5, , , , , , ,"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - std::string("本紙予想\r\n").size()), "本紙予想\r\n");
  // Success is reported by exactly one dialog message: the written path followed by the suffix
  // shown.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, res.path.string() + " 出力しました");
}

TEST(CsvExport, UnwritableFileGivesErrMessage) {
  TempDir dir;  // no Txt folder: the file cannot be created
  FakeDialogs dialogs;
  ExportResult res = ExportCsv(GridModel{}, "馬の穴", dir.path(), "20261212", &dialogs);
  EXPECT_FALSE(res.ok);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  // The message must start with the error prefix and a blank, and it must be longer than the
  // prefix, so a reason follows.
  EXPECT_EQ(dialogs.messages[0].text.rfind("ERR 75 ", 0), 0u) << dialogs.messages[0].text;  // number, blank, why
  EXPECT_GT(dialogs.messages[0].text.size(), std::string("ERR 75 ").size());
}

TEST(CsvExport, DamagedDateCannotLeaveTheFolder) {
  // Slashes and dots in the stem become underscores, so "../../x" turns into "______x" and the
  // file stays inside /p/Txt. A stem made only of digits is left unchanged.
  EXPECT_EQ(CsvExportPath("/p", "../../x"), fs::path("/p/Txt/______x.csv"));
  EXPECT_EQ(SafeFileStem("19991023"), "19991023");
}

// Records are printed in blocks framed by 76-dash rules. The first block's title is the first
// record's DateHeader plus the program suffix. The block opened at the record of another venue has
// no DateHeader, so its title is only the suffix. The unpredicted record prints nothing. A row is
// the race number, axis and picks, then 30 blanks, then "| ", the verdict, the odds time and 取得,
// ending in CRLF.
TEST(VornExport, Layout) {
  BatchTable table;
  BatchRecord first = Race("東京", " 1", 12);
  first.DateHeader = "東京 2026年  5回  3日目 12月 12日(土) [0000]";
  BatchRecord unpredicted = Race("東京", " 2", 12);
  unpredicted.Predicted = false;
  BatchRecord bracket = Race("京都", " 5", 8);
  table.Records = {first, unpredicted, bracket};
  const std::string rule(76, '-');
  const std::string text = VornText(table, 0, "5.0.6");
  const std::string expected = rule + "\r\n" +
                               "東京 2026年  5回  3日目 12月 12日(土) [0000] Tarnwick for PAT ver 5.0.6\r\n" + rule +
                               "\r\n" + " 1R   3  3- 7  3- 5 " + std::string(20 + 10, ' ') + "| 順当  09:58 取得\r\n" +
                               rule + "\r\n" + " Tarnwick for PAT ver 5.0.6\r\n" + rule + "\r\n" +
                               " 5R   3    36    34 " + std::string(20 + 10, ' ') + "| 順当  09:58 取得\r\n";
  EXPECT_EQ(text, expected);
  // Kind 1 adds 人気 after the verdict in each row.
  const std::string ana = VornText(table, 1, "5.0.6");
  EXPECT_NE(ana.find("| 順当人気  09:58 取得"), std::string::npos);
}

TEST(VornExport, CreatesFolderWritesFileAndOpensEditor) {
  TempDir dir;
  BatchTable table;
  table.Records = {Race("東京", "11", 12)};
  table.BatchDateFile = "20261212";
  FakeShell shell;
  const fs::path vorn = dir.path() / "a" / "b";
  // Both folder levels are missing; WriteVornText creates them. Kind 1 prefixes the file stem with
  // 穴.
  ExportResult res = WriteVornText(table, 1, "5.0.6", vorn.string(), dir.path(), &shell);
  ASSERT_TRUE(res.ok) << res.message;
  EXPECT_EQ(res.path, vorn / "穴20261212.txt");
  const std::string bytes = ReadBytes(res.path);
  // The file holds VornText's output plus one more CRLF. It is checked both as decoded text and as
  // raw CP932 bytes.
  EXPECT_EQ(FromCp932(bytes), VornText(table, 1, "5.0.6") + "\r\n");
  EXPECT_EQ(bytes, ToCp932(VornText(table, 1, "5.0.6") + "\r\n"));
  ASSERT_EQ(shell.editedFiles.size(), 1u);
  EXPECT_EQ(shell.editedFiles[0], res.path.string());
}

TEST(VornExport, EmptySettingUsesProgramFolder) {
  TempDir dir;
  // An empty setting and a lone backslash both fall back to the program folder. Kind 0 prefixes
  // the stem with 本.
  EXPECT_EQ(VornFolder("", dir.path()), dir.path());
  EXPECT_EQ(VornFolder("\\", dir.path()), dir.path());
  EXPECT_EQ(VornFilePath(dir.path(), 0, "20261212"), dir.path() / "本20261212.txt");
}

TEST(VornExport, FolderThatCannotBeMadeIsAnError) {
  TempDir dir;
  // A plain file stands where a folder must be created, so creating the folder fails. No shell is
  // passed, and the failure is reported only in res.message, which starts with the VORN ERR
  // prefix.
  std::ofstream(dir.path() / "file") << "x";
  BatchTable table;
  table.Records = {Race("東京", "11", 12)};
  ExportResult res = WriteVornText(table, 0, "5.0.6", (dir.path() / "file" / "sub").string(), dir.path(), nullptr);
  EXPECT_FALSE(res.ok);
  EXPECT_EQ(res.message.rfind("VORN ERR ", 0), 0u);
}

}  // namespace
}  // namespace tw
