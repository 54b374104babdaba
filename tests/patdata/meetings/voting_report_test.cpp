/*
 * Tests GetFile's text built from Uy voting report files. It lists one line per meeting, then a
 * blank line, then three account figures from the last report: bank balance, amount available to
 * buy and the previous day's balance. Amounts are counted in hundreds of yen and formatted by
 * ReportAmount. Pat_Info passes the text or a warning to the dialogs, and the tests record these
 * through FakeDialogs.
 */
#include <gtest/gtest.h>

#include "patdata/meetings/temp_folder.h"
#include "patdata/meetings/voting_report.h"
#include "platform/fake/fake_dialogs.h"

namespace tw {
namespace {

using nlohmann::json;
using testing::TempFolder;

json Report(const std::string& venue, const std::string& day, const std::string& limit, const std::string& bank) {
  return {{"Year", "1999"}, {"Month", "05"},  {"Day", "02"},    {"Venue", venue}, {"Kaiji", "04"},
          {"Nichi", day},   {"Weekday", "1"}, {"Limit", limit}, {"Bank", bank}};
}

TEST(VotingReportTest, MeetingLinesAndAccountFigures) {
  TempFolder dir("report");
  dir.Write("Uy-a.jra", "Uy", Report("05", "01", "000012345", "01000000"));
  GetFile report(dir.Dir());
  // Limit 000012345 gives 12345 * 100 = 1,234,500. The first six bank characters, 010000, give
  // 1,000,000. The previous day's figure is the difference, 234,500.
  EXPECT_EQ(report.ReportText(),
            "1999年05月02日  東京１日\r\n"
            "\r\n"
            "銀行口座高   1,000,000円\r\n"
            "購入可能額   1,234,500円\r\n"
            "前日収支高     234,500円");
}

TEST(VotingReportTest, FiguresComeFromTheLastReport) {
  TempFolder dir("report");
  dir.Write("Uy-a.jra", "Uy", Report("05", "01", "000012345", "01000000"));
  dir.Write("Uy-d.jra", "Uy", Report("10", " 3", "      500", "00100012"));
  GetFile report(dir.Dir());
  // The last report sets the figures: 500 * 100 = 50,000 available against 100,000 in the bank, a
  // difference of -50,000. Both meetings still get a line.
  EXPECT_EQ(report.ReportText(),
            "1999年05月02日  東京１日\r\n"
            "1999年05月02日  小倉３日\r\n"
            "\r\n"
            "銀行口座高     100,000円\r\n"  // the first six characters: '001000'
            "購入可能額      50,000円\r\n"
            "前日収支高     -50,000円");
}

TEST(VotingReportTest, Amounts) {
  // Each amount is multiplied by 100, grouped in threes and padded to nine columns, with the minus
  // sign placed next to the digits.
  EXPECT_EQ(ReportAmount(10000), "1,000,000");
  EXPECT_EQ(ReportAmount(2345), "  234,500");
  EXPECT_EQ(ReportAmount(0), "        0");
  EXPECT_EQ(ReportAmount(-5000), " -500,000");
  EXPECT_EQ(ReportAmount(123456789), "12,345,678,900");  // wider than nine columns: no blanks
}

TEST(VotingReportTest, PatInfoShowsTheTextOrTheMissingFileMessage) {
  TempFolder dir("report");
  FakeDialogs dialogs;
  GetFile(dir.Dir()).Pat_Info(dialogs);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "投票結果ファイルがありません");
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Warning);
  // With no report, ReportText has no value at all, not an empty string.
  EXPECT_EQ(GetFile(dir.Dir()).ReportText(), std::nullopt);

  dir.Write("Uy-h.jra", "Uy", Report("08", "02", "000000100", "00005000"));
  GetFile(dir.Dir()).Pat_Info(dialogs);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1].icon, MessageIcon::Information);
  EXPECT_EQ(dialogs.messages[1].buttons, MessageButtons::Ok);
  // Limit 100 gives 10,000. Bank 000050 gives 5,000. The difference is 5,000.
  EXPECT_EQ(dialogs.messages[1].text,
            "1999年05月02日  京都２日\r\n\r\n"
            "銀行口座高       5,000円\r\n"
            "購入可能額      10,000円\r\n"
            "前日収支高       5,000円");
}

// With no date fields, the year, month and day read as blanks and every figure reads as 0.
TEST(VotingReportTest, BlankFiguresReadAsZero) {
  TempFolder dir("report");
  dir.Write("Uy-b.jra", "Uy", json{{"Venue", "06"}, {"Nichi", "01"}});
  EXPECT_EQ(GetFile(dir.Dir()).ReportText(),
            "    年  月  日  中山１日\r\n\r\n"
            "銀行口座高           0円\r\n"
            "購入可能額           0円\r\n"
            "前日収支高           0円");
}

}  // namespace
}  // namespace tw
