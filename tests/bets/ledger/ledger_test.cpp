/*
 * Checks the bet ledger through everything that writes or reads it: bet files saved with
 * WriteAndRecordBetFile, folders imported with ImportBetFolder, hand-overs to PAT, settlement from
 * results in the odds folder, spending caps asked about before a save, and the caption and row
 * parsing underneath. Each test gets a folder named by process id with bet and odds subfolders and
 * one ledger file, and FakeDialogs keeps every message and gives queued answers, so a test reads
 * what the user would see. A damaged or locked ledger costs only the ledger entry, never the bet
 * file.
 */
#include "bets/ledger/ledger.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/text/cp932.h"
#include "bets/bet_file.h"
#include "bets/ledger/ledger_record.h"
#include "bets/ledger/ledger_rows.h"
#include "bets/ledger/spending_caps.h"
#include "fixture/writer.h"
#include "patdata/readers/pat_flags.h"
#include "patdata/readers/pwak.h"
#include "patdata/readers/race.h"
#include "platform/fake/fake_beep.h"
#include "platform/fake/fake_dialogs.h"
#include "race_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Its date agrees with the meeting date that Save passes.
constexpr const char* kCaption = "東京 24年 05月 26日 2回 12日";

BetRow Row(int race, std::string type, std::string a, std::string b, std::string c, std::string odds,
           std::string amount) {
  BetRow r;
  r.venue = "東京";
  r.race = std::to_string(race);
  r.betType = std::move(type);
  r.first = std::move(a);
  r.second = std::move(b);
  r.third = std::move(c);
  r.odds = std::move(odds);
  r.amount = std::move(amount);
  r.caption = kCaption;
  return r;
}

class LedgerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) / ("ledger-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(betDir_ = root_ / "bet");
    fs::create_directories(oddsDir_ = root_ / "odds");
    ledgerFile_ = root_ / kLedgerFileName;
  }
  void TearDown() override { fs::remove_all(root_); }

  BetList List(std::vector<BetRow> rows) {
    BetList list;
    for (BetRow& r : rows) list.Append(std::move(r));
    return list;
  }
  // Writes the bet file and records its bets in one call, with the meeting date fixed; the
  // BetStatus it fills is not looked at, and default caps ask nothing.
  BetFileResult Save(BetList& list, const SpendingCaps& caps = {}) {
    BetStatus status;
    return WriteAndRecordBetFile(list, status, betDir_.string() + "/", "20240526", dialogs_, beeper_, ledgerFile_,
                                 caps);
  }
  std::vector<LedgerEntry> All() { return Ledger(ledgerFile_).All(); }

  fs::path root_, betDir_, oddsDir_, ledgerFile_;
  FakeDialogs dialogs_;
  FakeBeeper beeper_;
};

TEST_F(LedgerTest, SavingABetFileRecordsEachBetOnceAndImportSkipsIt) {
  BetList list = List({Row(11, "馬連", "3", "11", "", "12.3", "1000"), Row(11, "単勝", "7", "", "", "4.5", "500"),
                       Row(9, "３連複", "1", "5", "12", "", "200")});
  const BetFileResult saved = Save(list);
  ASSERT_EQ(saved.status, BetFileResult::Status::Written);
  // A written file empties the list, and a healthy ledger adds no message.
  EXPECT_TRUE(list.Empty());
  EXPECT_TRUE(dialogs_.messages.empty());

  std::vector<LedgerEntry> all = All();
  ASSERT_EQ(all.size(), 3u);
  const std::string name = fs::path(saved.path).filename().string();
  EXPECT_EQ(all[0].race, (RaceId{"20240526", "東京", 11}));
  EXPECT_EQ(all[0].pool, BetPool::Quinella);
  EXPECT_EQ(all[0].Combination(), "03-11");
  EXPECT_EQ(all[0].amount, 1000);
  EXPECT_EQ(all[0].odds, 12.3);
  EXPECT_EQ(all[0].target, name);
  EXPECT_EQ(all[0].destination, LedgerDestination::BetFile);
  EXPECT_FALSE(all[0].placedAt.empty());
  EXPECT_EQ(all[1].pool, BetPool::Win);
  EXPECT_EQ(all[2].race.race, 9);
  EXPECT_EQ(all[2].Combination(), "01-05-12");
  // An empty odds text gives an entry with no odds rather than 0.
  EXPECT_FALSE(all[2].odds);

  Ledger ledger(ledgerFile_);
  // The file Save wrote is already known to the ledger, so importing the folder counts it as known
  // and takes no file again.
  const ImportReport first = ImportBetFolder(ledger, betDir_);
  EXPECT_EQ(first.known, 1);
  EXPECT_EQ(first.files, 0);
  EXPECT_EQ(ledger.All().size(), 3u);
}

TEST_F(LedgerTest, ImportTakesEachBetFileOnceAndNamesOneThatDoesNotParse) {
  // Bet files written without the ledger (an older version, another machine).
  BetList a = List({Row(11, "馬単", "11", "3", "", "123.4", "300"), Row(5, "枠連", "1", "8", "", "7", "500")});
  ASSERT_EQ(SaveBetFile(a, betDir_.string() + "/", "20240526").status, BetFileResult::Status::Written);
  BetList b = List({Row(12, "ﾜｲﾄﾞ", "3", "11", "", "4.5", "2000")});
  ASSERT_EQ(SaveBetFile(b, betDir_.string() + "/", "20240526").status, BetFileResult::Status::Written);
  // Written straight to disk rather than through SaveBetFile, and its content does not parse; the
  // import must name this file among its problems.
  fixture::WriteBytes(betDir_ / "24052699.bet", ToCp932(" 11R  馬連   03-11   12.3  1000\r\n"));

  Ledger ledger(ledgerFile_);
  const ImportReport first = ImportBetFolder(ledger, betDir_);
  // Two good files with three bets between them; the unreadable one adds nothing.
  EXPECT_EQ(first.files, 2);
  EXPECT_EQ(first.bets, 3);
  ASSERT_EQ(first.problems.size(), 1u);
  EXPECT_NE(first.problems[0].find("24052699.bet"), std::string::npos) << first.problems[0];
  const std::vector<LedgerEntry> all = ledger.All();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].pool, BetPool::Exacta);
  // An exacta keeps its order, 11 then 3, and the unused third number is 0.
  EXPECT_EQ(all[0].numbers, (std::array<int, 3>{11, 3, 0}));
  EXPECT_EQ(all[1].pool, BetPool::BracketQuinella);
  EXPECT_EQ(all[1].Combination(), "1-8");
  EXPECT_EQ(all[2].pool, BetPool::Wide);
  EXPECT_EQ(all[2].amount, 2000);
  EXPECT_EQ(all[2].race, (RaceId{"20240526", "東京", 12}));

  const ImportReport second = ImportBetFolder(ledger, betDir_);
  EXPECT_EQ(second.files, 0);
  // Only the two parsed files count as known; the one that failed was never taken.
  EXPECT_EQ(second.known, 2);
  EXPECT_EQ(ledger.All().size(), 3u);

  // The same name with other content is another file.
  BetList c = List({Row(1, "単勝", "2", "", "", "3.0", "100")});
  // Overwriting the file that failed with valid content makes it importable: one file, one more
  // entry.
  fixture::WriteBytes(betDir_ / "24052699.bet", ToCp932(BetFileText(c)));
  EXPECT_EQ(ImportBetFolder(ledger, betDir_).files, 1);
  EXPECT_EQ(ledger.All().size(), 4u);
}

TEST_F(LedgerTest, HandOverToPatIsRecordedWithItsDestination) {
  const BetList list = List({Row(11, "複勝", "4", "", "", "1.8", "1000")});
  // Records without writing a bet file: the destination and target say where the bets went, and
  // the meeting date is given directly.
  const LedgerRecordResult r = RecordHandOver(ledgerFile_, list, LedgerDestination::Pat, "PAT50", "20240526");
  EXPECT_EQ(r.recorded, 1);
  EXPECT_TRUE(r.message.empty());
  const std::vector<LedgerEntry> all = All();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].destination, LedgerDestination::Pat);
  EXPECT_EQ(all[0].target, "PAT50");
  EXPECT_EQ(all[0].pool, BetPool::Place);
}

TEST_F(LedgerTest, ADamagedOrLockedLedgerNeverStopsTheBetFile) {
  {
    std::ofstream damaged(ledgerFile_, std::ios::binary);
    damaged << std::string(8192, 'x');
  }
  BetList list = List({Row(11, "馬連", "3", "11", "", "12.3", "1000")});
  BetFileResult saved = Save(list);
  ASSERT_EQ(saved.status, BetFileResult::Status::Written);
  EXPECT_TRUE(fs::exists(saved.path));
  EXPECT_TRUE(list.Empty());
  // One message that says both that the ledger is damaged and that the bet file was saved.
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.messages[0].text.find("壊れている"), std::string::npos) << dialogs_.messages[0].text;
  EXPECT_NE(dialogs_.messages[0].text.find("買目ファイルは保存しました"), std::string::npos);

  fs::remove(ledgerFile_);
  // A second connection that stays open so it can hold a lock while Save runs.
  SqliteDatabase holder(ledgerFile_);
  { Ledger create(ledgerFile_); }
  // The exclusive transaction keeps Save's ledger connection out until the rollback.
  holder.Execute("BEGIN EXCLUSIVE");
  dialogs_.messages.clear();
  list = List({Row(11, "単勝", "3", "", "", "2.0", "100")});
  saved = Save(list);
  holder.Execute("ROLLBACK");
  ASSERT_EQ(saved.status, BetFileResult::Status::Written);
  EXPECT_TRUE(fs::exists(saved.path));
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.messages[0].text.find("使用中"), std::string::npos) << dialogs_.messages[0].text;
  // The bet file was written but its bet never reached the ledger.
  EXPECT_TRUE(All().empty());
}

// Adds helpers that write a race's PAT files into the odds folder and name the folders settlement
// reads.
class LedgerSettleTest : public LedgerTest {
 protected:
  void WriteRace(const std::string& key, int race, int resultsRace) {
    test::WriteRaceFiles(oddsDir_, key, race, resultsRace);
  }
  RaceFolders Folders() const { return RaceFolders{oddsDir_.string() + "/", root_.string() + "/save/", 0}; }
};

// Race 11's results: win 3 pays 210, place 7 pays 230, quinella 3-7, exacta 3>7, horse 10
// scratched. So win 3 hits (2,100), quinella 3-5 and exacta 7>3 miss, place 7 hits (690), win 10
// is refunded (400) and race 12, without results, stays open.
TEST_F(LedgerSettleTest, ResultsInTheOddsFolderSettleEachOpenBetOnce) {
  WriteRace("5AB", 11, 11);
  WriteRace("5AC", 12, 0);  // no results yet
  BetList list = List({Row(11, "単勝", "3", "", "", "2.1", "1000"), Row(11, "馬連", "3", "5", "", "9.9", "500"),
                       Row(11, "馬単", "7", "3", "", "30.0", "100"), Row(11, "複勝", "7", "", "", "2.0", "300"),
                       Row(11, "単勝", "10", "", "", "", "400"), Row(12, "単勝", "1", "", "", "3.4", "100")});
  ASSERT_EQ(Save(list).status, BetFileResult::Status::Written);

  Ledger ledger(ledgerFile_);
  const SettleReport first = SettleFromFolder(ledger, Folders(), true);
  EXPECT_EQ(first.races, 1);
  EXPECT_EQ(first.settled, 5);
  EXPECT_EQ(first.hits, 2);
  EXPECT_EQ(first.returned, 2100 + 690 + 400);
  EXPECT_TRUE(first.problems.empty());
  const std::vector<LedgerEntry> all = ledger.All();
  const SettleStatus expected[] = {SettleStatus::Hit, SettleStatus::Miss,   SettleStatus::Miss,
                                   SettleStatus::Hit, SettleStatus::Refund, SettleStatus::Open};
  ASSERT_EQ(all.size(), 6u);
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].status, expected[i]) << i;
  EXPECT_EQ(all[3].payoutPer100, 230);
  EXPECT_FALSE(all[0].settledAt.empty());

  const SettleReport second = SettleFromFolder(ledger, Folders(), true);
  EXPECT_EQ(second.settled, 0);
  EXPECT_EQ(second.returned, 0);
  // A settled entry is never written again, whatever is passed.
  EXPECT_FALSE(ledger.Settle(all[1].id, Settlement{SettleStatus::Hit, 99999, 999, ""}, "x"));
  EXPECT_EQ(ledger.All()[1].returnYen, 0);
}

TEST_F(LedgerSettleTest, ResultsNamingAnotherRaceSettleNothingAndSaySo) {
  // The results file for race 11's odds names race 10, so it must not settle race 11's bets.
  WriteRace("5AB", 11, 10);
  BetList list = List({Row(11, "単勝", "3", "", "", "2.1", "1000")});
  ASSERT_EQ(Save(list).status, BetFileResult::Status::Written);
  Ledger ledger(ledgerFile_);
  const SettleReport report = SettleFromFolder(ledger, Folders(), true);
  EXPECT_EQ(report.settled, 0);
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_NE(report.problems[0].find("別のレース"), std::string::npos) << report.problems[0];
  EXPECT_EQ(ledger.All()[0].status, SettleStatus::Open);
}

// The caps are a daily limit and a per-race limit; the 9,000 yen already on race 11 counts towards
// both.
TEST_F(LedgerTest, CapsAskFirstAndSayByHowMuch) {
  BetList earlier = List({Row(11, "単勝", "3", "", "", "2.1", "9000")});
  ASSERT_EQ(Save(earlier).status, BetFileResult::Status::Written);

  const SpendingCaps caps{10000, 5000};
  BetList list = List({Row(11, "単勝", "5", "", "", "3.0", "1500"), Row(12, "単勝", "1", "", "", "3.0", "500")});
  // The queued answer No makes Save decline: the list keeps both rows and nothing new reaches the
  // ledger.
  dialogs_.messageAnswers.push_back(MessageResult::No);
  const BetFileResult declined = Save(list, caps);
  EXPECT_EQ(declined.status, BetFileResult::Status::Declined);
  EXPECT_EQ(list.Size(), 2u);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  const std::string question = dialogs_.messages[0].text;
  EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::YesNo);
  // Daily: 9,000 + 2,000 = 11,000 over 10,000; race 11: 9,000 + 1,500 = 10,500 over 5,000; race 12 is within.
  EXPECT_NE(question.find("1日の上限 10,000円を 1,000円超えます（合計 11,000円）"), std::string::npos) << question;
  EXPECT_NE(question.find("東京 11R の1レースの上限 5,000円を 5,500円超えます"), std::string::npos) << question;
  // Race 12's 500 stays within 5,000, so it is not mentioned.
  EXPECT_EQ(question.find("12R"), std::string::npos) << question;
  EXPECT_EQ(All().size(), 1u);

  // Answering Yes to the same question writes the file and records both new bets.
  dialogs_.messageAnswers.push_back(MessageResult::Yes);
  EXPECT_EQ(Save(list, caps).status, BetFileResult::Status::Written);
  EXPECT_EQ(All().size(), 3u);

  // Within the caps nothing is asked.
  dialogs_.messages.clear();
  BetList small = List({Row(1, "単勝", "5", "", "", "3.0", "100")});
  // A daily cap of 0 asks nothing although the day then holds 11,100 yen, and 100 on race 1 is
  // within 1,000.
  EXPECT_EQ(Save(small, SpendingCaps{0, 1000}).status, BetFileResult::Status::Written);
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST(LedgerRows, CaptionDatesAndRowsThatNameNoBet) {
  EXPECT_EQ(CaptionDate("東京 24年  5月 26日 2回 12日"), "20240526");
  EXPECT_EQ(CaptionDate("東京 99年 10月 23日 4回 2日", "19991023"), "19991023");
  // Without a meeting date (a bet file imported from the bet folder, whose name has six digits) a
  // two-digit year is read as POSIX %y reads it, never as a year far in the future.
  EXPECT_EQ(CaptionDate("東京 99年 10月 23日 4回 2日"), "19991023");
  // POSIX %y puts 69 to 99 in the 1900s and 00 to 68 in the 2000s, so 69 is the first year of the
  // old century and 68 the last of the new.
  EXPECT_EQ(CaptionDate("東京 69年  1月  5日 1回 1日"), "19690105");
  EXPECT_EQ(CaptionDate("東京 68年  1月  5日 1回 1日"), "20680105");
  EXPECT_EQ(CaptionDate("東京"), "");
  EXPECT_FALSE(LedgerEntryOf(Row(11, "馬連", "3", "", "", "1.0", "100"), "20240526"));   // a number missing
  EXPECT_FALSE(LedgerEntryOf(Row(11, "馬連", "3", "4", "", "1.0", "0"), "20240526"));    // no amount
  EXPECT_FALSE(LedgerEntryOf(Row(11, "枠連", "3", "9", "", "1.0", "100"), "20240526"));  // no bracket 9
  BetRow noRace = Row(11, "単勝", "3", "", "", "1.0", "100");
  noRace.race = "";
  EXPECT_FALSE(LedgerEntryOf(noRace, "20240526"));
  BetRow noCaption = Row(11, "ワイド", "3", "4", "", "1.0", "100");
  noCaption.caption = "";
  // An empty caption is not a failure: the date passed in is used.
  const std::optional<LedgerEntry> e = LedgerEntryOf(noCaption, "20240601");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->race.date, "20240601");
  EXPECT_EQ(e->pool, BetPool::Wide);
}

}  // namespace
}  // namespace tw
