/*
 * Tests the bet-file writer. BetLine formats one row as a fixed 44-byte CP932 line, and
 * BetFileText groups rows into caption runs with rule lines and CR LF endings. WriteBetFile checks
 * every row, picks a free numbered file name for the meeting date and writes the file into a
 * folder. Unsold amounts and control characters must surface through BetFileProblem and a BadRow
 * result before any file is created, and each failure keeps the list as it was. Fixtures use
 * per-process temporary folders, and a file-size limit forces a failed write.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/text/cp932.h"
#include "base/text/utf8.h"
#include "bets/bet_file.h"
#include "bets/bet_types.h"
#include "platform/fake/fake_beep.h"
#include "platform/fake/fake_dialogs.h"
#include "unsold_amounts.h"

namespace tw {
namespace {
namespace fs = std::filesystem;

const std::string kCaptionA = "東京 05年 12月 04日 5回 2日";
const std::string kCaptionB = "中山 05年 12月 04日 5回 2日";
// The rule line: a space and then '=' to fill 44 bytes, placed above and below each caption header
// and at the end of the file.
const std::string kRule = " ===========================================";

// Builds a row with the venue fixed and the caption defaulting to kCaptionA, so consecutive rows
// fall into one group.
BetRow Row(std::string race, std::string type, std::string a, std::string b, std::string c, std::string odds,
           std::string amount, std::string caption = kCaptionA) {
  BetRow r;
  r.venue = "東京";
  r.race = std::move(race);
  r.betType = std::move(type);
  r.first = std::move(a);
  r.second = std::move(b);
  r.third = std::move(c);
  r.odds = std::move(odds);
  r.amount = std::move(amount);
  r.caption = std::move(caption);
  return r;
}

TEST(BetLine, MatchesTheExampleByteForByte) {
  const std::string line = BetLine(Row("11", "馬連", "3", "11", "", "12.3", "1000"));
  EXPECT_EQ(line, " 11R  馬連   03-11              12.3    1000");
  const std::string bytes = ToCp932(line);
  // The bet type is the only non-ASCII part here and takes two bytes per character in CP932, which
  // keeps the line at 44 bytes.
  EXPECT_EQ(bytes, std::string(" 11R  \x94\x6E\x98\x41   03-11              12.3    1000"));
  EXPECT_EQ(bytes.size(), 44u);
}

struct LineCase {
  BetRow row;
  std::string line;
};

class BetLines : public testing::TestWithParam<LineCase> {};

TEST_P(BetLines, AreFortyFourBytesInCp932) {
  const std::string line = BetLine(GetParam().row);
  EXPECT_EQ(line, GetParam().line);
  EXPECT_EQ(ToCp932(line).size(), 44u) << line;
}

// The race is right-aligned with "R", and horse numbers take two digits while bracket numbers take
// one digit with a leading space. Odds get one decimal and the amount is right-aligned. Full-width
// digits in race and amount are read as digits, odds without a decimal gain ".0", odds that are
// not a number print as 0.0, an empty horse prints as 00, and 9999999999.96 rounds to
// 10000000000.0.
INSTANTIATE_TEST_SUITE_P(
    EveryBetType, BetLines,
    testing::Values(
        LineCase{Row("1", "単勝", "5", "", "", "3.4", "100"), "  1R  単勝   05                  3.4     100"},
        LineCase{Row("12", "複勝", "18", "", "", "1.1", "99900"), " 12R  複勝   18                  1.1   99900"},
        LineCase{Row("5", "枠連", "3", "3", "", "25.0", "500"), "  5R  枠連    3-3               25.0     500"},
        LineCase{Row("５", "枠連", "1", "8", "", "7", "500"), "  5R  枠連    1-8                7.0     500"},
        LineCase{Row("11", "ﾜｲﾄﾞ", "3", "11", "", "4.5", "2000"), " 11R  ﾜｲﾄﾞ   03-11               4.5    2000"},
        LineCase{Row("11", "馬単", "11", "3", "", "123.4", "300"), " 11R  馬単   11-03             123.4     300"},
        LineCase{Row("１０", "３連複", "01", "05", "12", "1234.5", "100"),
                 " 10R  ３連複 01-05-12         1234.5     100"},
        LineCase{Row("11", "馬連", "3", "11", "", "12", "1000"), " 11R  馬連   03-11              12.0    1000"},
        LineCase{Row("11", "馬連", "3", "11", "", "ﾄﾘｹｼ", "1000"), " 11R  馬連   03-11               0.0    1000"},
        LineCase{Row("11", "単勝", "", "", "", "9999999999.96", "１０００"),
                 " 11R  単勝   00        10000000000.0    1000"}));

class UnsoldAmounts : public testing::TestWithParam<std::string> {};

// 保存 with a row whose amount JRA does not sell: nothing is written, the list stays, and the
// message names the row and its amount.
TEST_P(UnsoldAmounts, AreNeverWrittenAndTheRowIsNamed) {
  FakeDialogs dialogs;
  FakeBeeper beeper;
  BetList list;
  list.Append(Row("11", "馬連", "3", "11", "", "12.3", "1000"));
  list.Append(Row("10", "単勝", "5", "", "", "3.4", GetParam()));
  const BetList before = list;
  BetStatus status;
  const fs::path dir = fs::temp_directory_path() / ("tw_bet_unsold_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);

  // Both the single-line formatter and the whole-text builder throw rather than format an unsold
  // amount; BetFileProblem reports the same finding as a message with rows numbered from 1.
  EXPECT_THROW(BetLine(list.At(1)), std::invalid_argument);
  EXPECT_THROW(BetFileText(list), std::invalid_argument);
  const std::string problem = BetFileProblem(list);
  EXPECT_EQ(problem,
            "買目 2 の金額「" + GetParam() + "」は買えない金額です。金額は100円単位で、100円から999,900円までです。");

  // The row check runs before anything is created in the folder, so neither the bet file nor a
  // temporary file appears, no beep sounds, and only the error dialog is shown.
  const BetFileResult r = WriteBetFile(list, status, dir.string(), "20051204", dialogs, beeper);
  EXPECT_EQ(r.status, BetFileResult::Status::BadRow);
  EXPECT_TRUE(fs::is_empty(dir));  // no file, no temporary file
  EXPECT_EQ(list.Rows(), before.Rows());
  EXPECT_EQ(beeper.beeps, 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(dialogs.messages[0].text, "買目ファイルを保存できませんでした。\n" + problem);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, UnsoldAmounts, testing::ValuesIn(kUnsoldAmounts));

// A header (rule, six spaces and caption, rule) opens each run of equal captions, and every run
// after the first is preceded by an empty line. kCaptionA appearing again after kCaptionB starts a
// new group rather than joining the first, and one closing rule ends the file.
TEST(BetFileText, GroupsByCaptionRunsWithHeaders) {
  BetList list;
  list.Append(Row("11", "馬連", "3", "11", "", "12.3", "1000"));
  list.Append(Row("11", "単勝", "5", "", "", "3.4", "100"));
  list.Append(Row("2", "３連複", "01", "05", "12", "88.1", "200", kCaptionB));
  list.Append(Row("3", "単勝", "1", "", "", "2.0", "300", kCaptionA));
  const std::string expected = "\r\n" + kRule + "\r\n      " + kCaptionA + "\r\n" + kRule + "\r\n" +
                               " 11R  馬連   03-11              12.3    1000\r\n"
                               " 11R  単勝   05                  3.4     100\r\n"
                               "\r\n" +
                               kRule + "\r\n      " + kCaptionB + "\r\n" + kRule + "\r\n" +
                               "  2R  ３連複 01-05-12           88.1     200\r\n"
                               "\r\n" +
                               kRule + "\r\n      " + kCaptionA + "\r\n" + kRule + "\r\n" +
                               "  3R  単勝   01                  2.0     300\r\n" + kRule + "\r\n";
  EXPECT_EQ(BetFileText(list), expected);
}

// An empty caption on the first row means no header at all: the file is just the bet line and the
// closing rule.
TEST(BetFileText, FirstRowWithoutCaptionHasNoHeader) {
  BetList list;
  list.Append(Row("1", "単勝", "5", "", "", "3.4", "100", ""));
  EXPECT_EQ(BetFileText(list), "  1R  単勝   05                  3.4     100\r\n" + kRule + "\r\n");
}

// The folder is named after the process and the test, so tests never see each other's files; the
// preset status matches the two rows and must be reset by a successful write.
class BetFolder : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tw_bets_" + std::to_string(::getpid()) + "_" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    list.Append(Row("11", "馬連", "3", "11", "", "12.3", "1000"));
    list.Append(Row("11", "単勝", "5", "", "", "3.4", "100"));
  }
  void TearDown() override { fs::remove_all(dir); }
  // Writes content to a file in the folder, only to occupy that file name.
  void Touch(const std::string& name, const std::string& content = "old") {
    std::ofstream(dir / name, std::ios::binary) << content;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Sorted file names, so comparisons do not depend on directory order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Every write uses the same meeting date, so names share their first six characters and differ
  // only in the two-digit number.
  BetFileResult Write() { return WriteBetFile(list, status, dir.string(), "20051204", dialogs, beeper); }

  fs::path dir;
  BetList list;
  BetStatus status{"　　２枚", "　　１，１００円"};
  FakeDialogs dialogs;
  FakeBeeper beeper;
};

TEST_F(BetFolder, WritesEveryBetTypeAndEmptiesTheList) {
  list.Clear();
  const char* types[] = {"単勝", "複勝", "枠連", "馬連", "ﾜｲﾄﾞ", "馬単", "３連複"};
  // Each type gets the same three numbers; types that use fewer numbers must ignore the rest.
  for (const char* t : types) list.Append(Row("11", t, "3", "8", "12", "12.3", "1000"));
  const std::string expectedText = BetFileText(list);
  BetFileResult r = Write();
  ASSERT_EQ(r.status, BetFileResult::Status::Written) << r.message;
  EXPECT_EQ(r.path, (dir / "05120401.bet").string());
  const std::string bytes = Read(r.path);
  EXPECT_EQ(bytes, ToCp932(expectedText));
  // The last 46 bytes are the 44-byte rule plus CR LF.
  EXPECT_EQ(bytes.substr(bytes.size() - 46), ToCp932(kRule) + "\r\n");
  // Every bet line and rule line is 44 bytes; every line ends in CR LF.
  std::size_t betLines = 0, pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find("\r\n", pos);
    ASSERT_NE(end, std::string::npos);
    const std::string line = bytes.substr(pos, end - pos);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // Empty lines and headers (six leading spaces) have no fixed width; every other line is a bet
    // or a rule, and a rule is told apart by '=' at index 1.
    if (line.size() > 0 && line.substr(0, 6) != "      ") {
      EXPECT_EQ(line.size(), 44u) << FromCp932(line);
      if (line[1] != '=') ++betLines;
    }
    pos = end + 2;
  }
  EXPECT_EQ(betLines, 7u);
  EXPECT_NE(bytes.find("\xDC\xB2\xC4\xDE"), std::string::npos);  // ﾜｲﾄﾞ as four single bytes
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(status, BetStatus{});
  EXPECT_EQ(beeper.beeps, 1);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(Names(), std::vector<std::string>{"05120401.bet"});  // no temporary file left
}

// The next number is one more than the count of this date's .bet files with twelve-character
// names: two match, so 03 is used. The short name, the other date and the .txt file are not
// counted.
TEST_F(BetFolder, NumbersAfterTheFilesOfThatDate) {
  Touch("05120401.bet");
  Touch("05120402.bet");
  Touch("0512041.bet");   // 11 characters: not counted
  Touch("05120501.bet");  // another date
  Touch("05120499.txt");
  BetFileResult r = Write();
  ASSERT_EQ(r.status, BetFileResult::Status::Written);
  EXPECT_EQ(fs::path(r.path).filename(), "05120403.bet");
  // CountBetFiles also sees the file just written, giving 3.
  EXPECT_EQ(CountBetFiles(dir.string(), "20051204"), 3);
}

// Counting gives 03, which exists; the writer moves up to 04 rather than replacing it, and both
// old files keep their contents.
TEST_F(BetFolder, NeverOverwritesAFileWhenTheNumberingHasGaps) {
  Touch("05120401.bet", "first");
  Touch("05120403.bet", "third");
  BetFileResult r = Write();  // two files: number 03, which is taken
  ASSERT_EQ(r.status, BetFileResult::Status::Written);
  EXPECT_EQ(fs::path(r.path).filename(), "05120404.bet");
  EXPECT_EQ(Read(dir / "05120403.bet"), "third");
  EXPECT_EQ(Read(dir / "05120401.bet"), "first");
}

// Two files give 03, which is free. Once 04 to 97 are filled as well, no number above the count is
// free, so the writer takes the lowest free number, 01.
TEST_F(BetFolder, TakesAFreeLowerNumberWhenTheTopIsUsed) {
  Touch("05120499.bet", "last");
  Touch("05120498.bet");
  // two files: 03 is free
  BetFileResult r = Write();
  ASSERT_EQ(r.status, BetFileResult::Status::Written);
  EXPECT_EQ(fs::path(r.path).filename(), "05120403.bet");
  list.Append(Row("11", "単勝", "5", "", "", "3.4", "100"));
  for (int n = 4; n <= 97; ++n) Touch("051204" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".bet");
  r = Write();  // 98 files, 99 taken: 01 is the free one
  ASSERT_EQ(r.status, BetFileResult::Status::Written);
  EXPECT_EQ(fs::path(r.path).filename(), "05120401.bet");
}

// With 01 to 99 all present no name is left: the write fails with an error dialog, keeps the list,
// and leaves no temporary file.
TEST_F(BetFolder, AllNumbersTakenIsReportedAndKeepsTheList) {
  for (int n = 1; n <= 99; ++n) Touch("051204" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".bet");
  BetFileResult r = Write();
  EXPECT_EQ(r.status, BetFileResult::Status::WriteFailed);
  EXPECT_EQ(list.Size(), 2u);
  EXPECT_EQ(beeper.beeps, 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text.rfind("買目ファイルを保存できませんでした。", 0), 0u);
  EXPECT_EQ(Names().size(), 99u);  // no temporary file left
}

// Twenty more rows make the file far larger than the 100-byte limit set below, so the write fails
// part-way.
TEST_F(BetFolder, AFailedWriteLeavesNoFileAndKeepsTheList) {
  for (int i = 0; i < 20; ++i) list.Append(Row("11", "単勝", "5", "", "", "3.4", "100"));
  // Files may grow to 100 bytes only: the write fails part-way even for root.
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  small.rlim_cur = 100;
  // SIGXFSZ is ignored so that exceeding the limit makes the write return an error instead of
  // ending the process.
  auto previous = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  BetFileResult r = Write();
  // The old limit and handler are restored before any assertion, so a failing check cannot leave
  // them in force for later tests.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(r.status, BetFileResult::Status::WriteFailed);
  // The partial file is removed, and the list and status are unchanged.
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(list.Size(), 22u);
  EXPECT_EQ(status.count, "　　２枚");
  EXPECT_EQ(beeper.beeps, 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
}

// A missing folder is reported in a warning that names it, and the folder is not created.
TEST_F(BetFolder, MissingFolderShowsItsNameAndKeepsTheList) {
  const std::string missing = (dir / "nowhere").string();
  BetFileResult r = WriteBetFile(list, status, missing, "20051204", dialogs, beeper);
  EXPECT_EQ(r.status, BetFileResult::Status::NoFolder);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, missing + "\n フォルダが見つかりません");
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(list.Size(), 2u);
  EXPECT_FALSE(fs::exists(missing));
}

// An empty list is a silent no-op: no dialog, no file and no beep.
TEST_F(BetFolder, EmptyListDoesNothing) {
  list.Clear();
  BetFileResult r = Write();
  EXPECT_EQ(r.status, BetFileResult::Status::EmptyList);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(beeper.beeps, 0);
}

TEST_F(BetFolder, AMeetingDateThatIsNotADateIsRefused) {
  // Each text that is not eight date digits, including one with path components, is refused with
  // one dialog apiece before any file is made.
  for (const char* date : {"", "2005", "2005/../12", "2005120x"}) {
    BetFileResult r = WriteBetFile(list, status, dir.string(), date, dialogs, beeper);
    EXPECT_EQ(r.status, BetFileResult::Status::NoMeetingDate) << date;
  }
  EXPECT_EQ(list.Size(), 2u);
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(dialogs.messages.size(), 4u);
}

// The name drops the first two characters of the date and appends the number in two digits and
// ".bet", twelve characters in all.
TEST(BetFileName, IsTwelveCharacters) {
  EXPECT_EQ(BetFileName("20051204", 1), "05120401.bet");
  EXPECT_EQ(BetFileName("20051204", 12), "05120412.bet");
}

// A written bet file split into its lines: every line ends in CR LF and holds no other CR or LF.
// Bet lines are those that are neither empty, a rule line nor a group header.
struct FileLines {
  std::vector<std::string> bets;
  std::vector<std::string> headers;
  bool wellFormed = true;
};

// Lines starting with six spaces are headers; empty lines and lines equal to the CP932 rule are
// skipped; everything else counts as a bet. The search set is built with an explicit length so
// that it includes NUL.
FileLines Split(const std::string& bytes) {
  FileLines out;
  std::size_t pos = 0;
  const std::string rule = ToCp932(kRule);
  while (pos < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", pos);
    if (end == std::string::npos) {
      out.wellFormed = false;
      break;
    }
    const std::string line = bytes.substr(pos, end - pos);
    if (line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) out.wellFormed = false;
    if (line.rfind("      ", 0) == 0) {
      out.headers.push_back(line);
    } else if (!line.empty() && line != rule) {
      out.bets.push_back(line);
    }
    pos = end + 2;
  }
  return out;
}

// A caption that would add a bet line of its own if it were written as it is.
const std::string kForgedCaption = "東京１日\r\n 11R  馬連   03-99        99999999.0  999999\r\n";

struct ForgedField {
  // A 1-based index into BetRow::Column and kBetColumns.
  int column;  // 1..9
  std::string text;
};

class ForgedFields : public testing::TestWithParam<ForgedField> {};

// Each forged row carries a control or line-breaking character in one column; formatting must
// refuse it, and the message must name row 2 and that column's header.
TEST_P(ForgedFields, AreNeverWrittenAndTheRowIsNamed) {
  FakeDialogs dialogs;
  FakeBeeper beeper;
  BetList list;
  list.Append(Row("11", "馬連", "3", "11", "", "12.3", "1000"));
  BetRow forged = Row("12", "単勝", "5", "", "", "3.4", "100");
  forged.Column(GetParam().column) = GetParam().text;
  list.Append(forged);
  const BetList before = list;
  BetStatus status{"　　２枚", "　　１，１００円"};
  const fs::path dir = fs::temp_directory_path() / ("tw_bet_forged_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);

  EXPECT_THROW(BetLine(forged), std::invalid_argument);
  EXPECT_THROW(BetFileText(list), std::invalid_argument);
  const std::string problem = BetFileProblem(list);
  EXPECT_NE(problem.find("買目 2"), std::string::npos) << problem;
  EXPECT_NE(problem.find(kBetColumns[GetParam().column - 1].header), std::string::npos) << problem;

  const BetFileResult r = WriteBetFile(list, status, dir.string(), "20051204", dialogs, beeper);
  EXPECT_EQ(r.status, BetFileResult::Status::BadRow);
  EXPECT_TRUE(fs::is_empty(dir));  // no file, no temporary file
  EXPECT_EQ(list.Rows(), before.Rows());
  EXPECT_EQ(beeper.beeps, 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(dialogs.messages[0].text, "買目ファイルを保存できませんでした。\n" + problem);
  fs::remove_all(dir);
}

// The caption column gets a line break, NUL, tab and multi-byte UTF-8 sequences; other columns get
// CR, LF or an escape sequence.
INSTANTIATE_TEST_SUITE_P(EveryColumn, ForgedFields,
                         testing::Values(ForgedField{9, kForgedCaption}, ForgedField{9, std::string("東京\0", 7)},
                                         ForgedField{9, "東京\t1日"}, ForgedField{9, "東京\xC2\x85"},
                                         ForgedField{9, "東京\xE2\x80\xA8"}, ForgedField{2, "12\r\n"},
                                         ForgedField{3, "単勝\n"}, ForgedField{4, "5\r"}, ForgedField{7, "3.4\n 1R"},
                                         ForgedField{8, "100\r\n 11R"}, ForgedField{1, "東京\x1B[2J"}));

// Fields arriving with CR and LF are still listed, yet the written file must hold exactly one
// 44-byte line per bet and one header per caption.
TEST(AddBet, ControlCharactersFromARecordNeverAddLinesToTheFile) {
  FakeDialogs dialogs;
  FakeBeeper beeper;
  BetList list;
  ASSERT_TRUE(
      AddBet(list, BetRace{"東京\n", "11", kForgedCaption}, kQuinella, "3", "11", "", "12.3\r\n", "1000\r", dialogs));
  ASSERT_TRUE(AddBet(list, BetRace{"東京", "12", "中山２日"}, kTrio, "1", "5", "12", "98.7", "200", dialogs));
  for (const BetRow& row : list.Rows())
    for (int c = 1; c <= 9; ++c) EXPECT_FALSE(HasControlCharacter(row.Column(c))) << c << ": " << row.Column(c);
  // Each control character becomes a space, so the caption's CR LF and the space after it turn
  // into three spaces, and the trailing CR LF into two.
  EXPECT_EQ(list.At(0).caption, "東京１日   11R  馬連   03-99        99999999.0  999999  ");

  const fs::path dir = fs::temp_directory_path() / ("tw_bet_addbet_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  BetStatus status;
  const BetList written = list;
  const BetFileResult r = WriteBetFile(list, status, dir.string(), "20051204", dialogs, beeper);
  ASSERT_EQ(r.status, BetFileResult::Status::Written) << r.message;
  std::ifstream in(r.path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const FileLines lines = Split(bytes.str());
  EXPECT_TRUE(lines.wellFormed);
  // Exactly the bets of the list, each in one 44-byte line, and one header per caption.
  ASSERT_EQ(lines.bets.size(), written.Size());
  for (std::size_t i = 0; i < written.Size(); ++i) {
    // Each bet line in the file equals the row formatted on its own, so no text from the caption
    // leaked into a line of its own.
    EXPECT_EQ(lines.bets[i], ToCp932(BetLine(written.At(i))));
    EXPECT_EQ(lines.bets[i].size(), 44u) << FromCp932(lines.bets[i]);
  }
  EXPECT_EQ(lines.headers.size(), 2u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tw
