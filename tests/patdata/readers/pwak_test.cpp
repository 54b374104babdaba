/*
 * Tests pWak, the reader for the win, place and bracket-pair odds record, along with the
 * odds-header accessors it shares with the other odds readers. Records are built byte by byte at
 * 1-based positions. Runner entries of 18 bytes start at 143, and the 36 bracket entries of 10
 * bytes follow directly at 467 (143 + 18*18). The tests check how header fields are normalized,
 * which entries each accessor can reach, how popularity ranks are assigned, and the texts derived
 * from the date, track and race number.
 */
#include <gtest/gtest.h>

#include "patdata/combination/combination.h"
#include "patdata/readers/pwak.h"
#include "record_builder.h"

namespace tw {
namespace {

using testing::BlankRecord;
using testing::Put;
using testing::PutOddsHeader;
using testing::TempFolder;

// Eighteen runner entries end at 143 + 324 = 467, where BracketPos(1) begins; the 36th bracket
// entry ends at byte 827 of the 828-byte record.
std::size_t RunnerPos(int i) { return 143 + 18 * static_cast<std::size_t>(i - 1); }
std::size_t BracketPos(int k) { return 467 + 10 * static_cast<std::size_t>(k - 1); }

// Within an entry: horse number at +1 (2 bytes), then win odds at +3, low place odds at +8 and
// high place odds at +13, each 5 bytes. num holds two digits plus the terminator, enough for 1 to
// 18.
void PutRunner(std::string& r, int i, const char* tan, const char* fukL = "  1.1", const char* fukH = "  1.5") {
  char num[3];
  std::snprintf(num, sizeof num, "%2d", i);
  Put(r, RunnerPos(i) + 1, num);
  Put(r, RunnerPos(i) + 3, tan);
  Put(r, RunnerPos(i) + 8, fukL);
  Put(r, RunnerPos(i) + 13, fukH);
}

pWak Loaded(const std::string& r, PatFlags& flags) {
  TempFolder dir;
  pWak wak;
  wak.Pat_Wak(dir.Write("Zo-52B.jra", r), flags);
  return wak;
}

TEST(OddsHeaderFields, DecodeEachField) {
  std::string r = BlankRecord(pWak::kLength);
  PutOddsHeader(r, "16");
  PatFlags flags;
  pWak wak = Loaded(r, flags);
  EXPECT_EQ(wak.Year(), "1999");
  EXPECT_EQ(wak.Month(), "10");
  EXPECT_EQ(wak.Day(), "23");
  EXPECT_EQ(wak.Baba(), "東京");
  EXPECT_EQ(wak.Kaiji(), "4");
  EXPECT_EQ(wak.Nichi(), "2");
  EXPECT_EQ(wak.Race(), "11");
  EXPECT_EQ(wak.GetOddsTime(), "15:05");
  EXPECT_EQ(wak.Racemei(), "天皇賞");
  EXPECT_EQ(wak.Joken(), "３歳以上オープン");
  EXPECT_EQ(wak.Tosu(), "16");
  // Pat_Wak copies the runner-count text "16" into flags.RunnerCount.
  EXPECT_EQ(flags.RunnerCount, 16);
}

TEST(OddsHeaderFields, EdgeCases) {
  std::string r = BlankRecord(pWak::kLength);
  pWak wak;
  auto set = [&](std::size_t pos, const char* text) {
    Put(r, pos, text);
    wak.SetRecord(r);
  };
  // The month is right-aligned in two characters whether written zero-padded, space-padded or
  // left-aligned, and a blank field becomes " 0".
  for (const char* month : {"05", " 5", "5 "}) {
    set(5, month);
    EXPECT_EQ(wak.Month(), " 5") << month;
  }
  set(5, "  ");
  EXPECT_EQ(wak.Month(), " 0");
  set(7, "07");
  EXPECT_EQ(wak.Day(), " 7");
  set(37, "10");
  // Kaiji keeps only the field's last character, so "10" reads as "0" and both "04" and " 4" read
  // as "4".
  EXPECT_EQ(wak.Kaiji(), "0");
  for (const char* meeting : {"04", " 4"}) {
    set(37, meeting);
    EXPECT_EQ(wak.Kaiji(), "4");
  }
  set(39, "４");  // a full-width digit fills the field: its last character is the whole digit
  EXPECT_EQ(wak.Nichi(), "４");
  set(29, "小倉");
  EXPECT_EQ(wak.Baba(), "小倉");
  set(41, " 9");
  EXPECT_EQ(wak.Race(), " 9");
  set(45, "    ");
  // The four time bytes are split into hour and minute around a colon, even when blank.
  EXPECT_EQ(wak.GetOddsTime(), "  :  ");
  set(49, std::string(28, ' ').c_str());
  EXPECT_EQ(wak.Racemei(), "");
  // A double-byte character cut by the end of the name field is dropped, never taken from the next field.
  std::string name(27, 'A');
  set(49, name.c_str());
  testing::PutBytes(r, 76, "\x93");  // lead byte of 東 as the 28th byte
  testing::PutBytes(r, 77,
                    "\x8C"
                    "ABC");
  wak.SetRecord(r);
  EXPECT_EQ(wak.Racemei(), name);
}

TEST(pWak, RunnerAndBracketEntries) {
  std::string r = BlankRecord(pWak::kLength);
  // Tosu is "5", yet runner 18 and bracket 36 are still readable: the accessors check the index
  // against the record's fixed table sizes, not the runner count.
  PutOddsHeader(r, "5");
  PutRunner(r, 1, "  3.4", "  1.2", "  1.8");
  PutRunner(r, 18, "123.4", " 10.0", " 25.5");
  int k = BracketPairIndex(3, 5);
  ASSERT_EQ(k, 18);
  Put(r, BracketPos(k) + 2, "3");
  Put(r, BracketPos(k) + 3, "-");
  Put(r, BracketPos(k) + 4, "5");
  Put(r, BracketPos(k) + 5, " 12.3");
  Put(r, BracketPos(36) + 2, "8");
  Put(r, BracketPos(36) + 4, "8");
  Put(r, BracketPos(36) + 5, "999.9");
  pWak wak;
  wak.SetRecord(r);
  EXPECT_EQ(wak.UmaBan(1), " 1");
  // The 5-byte odds field comes back padded to six characters with one leading space.
  EXPECT_EQ(wak.Tan(1), "   3.4");
  EXPECT_EQ(wak.FukL(1), "   1.2");
  EXPECT_EQ(wak.FukH(1), "   1.8");
  EXPECT_EQ(wak.UmaBan(18), "18");
  EXPECT_EQ(wak.Tan(18), " 123.4");
  EXPECT_EQ(wak.FukH(18), "  25.5");
  EXPECT_EQ(wak.WakBan1(18), "3");
  EXPECT_EQ(wak.WakBan2(18), "5");
  EXPECT_EQ(wak.Odds(18), "  12.3");
  EXPECT_EQ(wak.WakRen(18), "3-5");
  EXPECT_EQ(wak.WakRen(36), "8-8");
  EXPECT_EQ(wak.Odds(36), " 999.9");
  // A blank bracket entry still yields " - ", because the separator is always inserted between the
  // two bracket bytes.
  EXPECT_EQ(wak.WakRen(1), " - ");
  for (int bad : {0, -1, 19, 1000}) {
    EXPECT_EQ(wak.Tan(bad), "");
    EXPECT_EQ(wak.UmaBan(bad), "");
    EXPECT_EQ(wak.FukL(bad), "");
    EXPECT_EQ(wak.FukH(bad), "");
    // Out-of-range indices give rank 0 rather than failing.
    EXPECT_EQ(wak.Ninki(bad), 0);
    EXPECT_EQ(wak.NinkiFuk(bad), 0);
  }
  for (int bad : {0, 37}) {
    EXPECT_EQ(wak.Odds(bad), "");
    EXPECT_EQ(wak.WakRen(bad), "");
    EXPECT_EQ(wak.WakBan1(bad), "");
    EXPECT_EQ(wak.WakBan2(bad), "");
  }
}

TEST(pWak, RanksShareTheBetterRankAndScratchedHorsesGoLast) {
  std::string r = BlankRecord(pWak::kLength);
  PutOddsHeader(r, " 5");
  PutRunner(r, 1, "  5.0", "  1.5");
  PutRunner(r, 2, "  2.1", "  1.1");
  PutRunner(r, 3, "  2.1", "  1.3");
  PutRunner(r, 4, "ﾄﾘｹｼ ", "ﾄﾘｹｼ ");
  PutRunner(r, 5, " 10.2", "  1.1");
  PatFlags flags;
  pWak wak = Loaded(r, flags);
  // Win odds 5.0, 2.1, 2.1, scratched, 10.2. Runners 2 and 3 tie and both get rank 1. Runner 1 has
  // two ahead and gets rank 3, runner 5 gets rank 4, and the scratched runner goes last at 5.
  const int ninki[] = {3, 1, 1, 5, 4};
  // Place ranks come from the low place odds 1.5, 1.1, 1.3, scratched, 1.1. Runners 2 and 5 share
  // rank 1, runner 3 is 3rd, runner 1 is 4th and the scratched runner is 5th.
  const int ninkiFuk[] = {4, 1, 3, 5, 1};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(wak.Ninki(i), ninki[i - 1]) << i;
    EXPECT_EQ(wak.NinkiFuk(i), ninkiFuk[i - 1]) << i;
  }
  // Runner 6 lies beyond the runner count of 5, so it is given no rank.
  EXPECT_EQ(wak.Ninki(6), 0);
  // Read loads without computing ranks.
  TempFolder dir;
  pWak plain;
  plain.Read(dir.Write("Zo-1.jra", r), flags);
  EXPECT_TRUE(flags.WakLoaded);
  EXPECT_EQ(flags.RunnerCount, 5);
  EXPECT_EQ(plain.Ninki(1), 0);
}

TEST(pWak, BlankOddsRankAheadOfEveryHorseWithOdds) {
  std::string r = BlankRecord(pWak::kLength);
  PutOddsHeader(r, " 3");
  PutRunner(r, 1, "  2.0");
  PutRunner(r, 2, "     ");
  PutRunner(r, 3, "  3.5");
  pWak wak;
  wak.SetRecord(r);
  wak.ComputeRanks(3);
  // A blank odds field ranks ahead of every runner with odds, so blank runner 2 is 1st and the
  // runners with odds 2.0 and 3.5 follow at 2nd and 3rd.
  EXPECT_EQ(wak.Ninki(1), 2);
  EXPECT_EQ(wak.Ninki(2), 1);
  EXPECT_EQ(wak.Ninki(3), 3);
  // Every runner from 4 to 18 is blank, so entry 18 shares rank 1 with runner 2.
  wak.ComputeRanks(40);  // limited to the 18 entries of the record
  EXPECT_EQ(wak.Ninki(18), 1);
}

TEST(pWak, DerivedTexts) {
  std::string r = BlankRecord(pWak::kLength);
  PutOddsHeader(r, "16", "11");
  pWak wak;
  wak.SetRecord(r);
  EXPECT_EQ(wak.RaceCaption(), "天皇賞");
  EXPECT_EQ(wak.BabaNo(), "5");
  EXPECT_EQ(wak.Week(), "7");  // 1999-10-23 was a Saturday
  EXPECT_EQ(wak.Yobi(), "土");
  // The year is cut to two digits, month and day are space-padded, and meeting and day number
  // follow.
  EXPECT_EQ(wak.DateCaption(), "東京 99年 10月 23日 4回 2日");
  EXPECT_EQ(wak.DateFile(), "19991023");
  // The text is track number, last digit of the year, meeting, day, then the race as a letter: 5,
  // 9, 4, 2 and race 11 as "B". Below, race 10 becomes "A".
  EXPECT_EQ(wak.SeiFile(), "5942B");
  EXPECT_EQ(wak.Class(), "オープン");

  Put(r, 41, "10");
  Put(r, 5, " 5");
  Put(r, 7, " 2");
  Put(r, 49, std::string(28, ' '));
  Put(r, 29, "大井");
  wak.SetRecord(r);
  EXPECT_EQ(wak.SeiFile(), "0942A");
  // A track not found in the table gives "0".
  EXPECT_EQ(wak.BabaNo(), "0");
  EXPECT_EQ(wak.DateFile(), "19990502");
  EXPECT_EQ(wak.DateCaption(), "大井 99年  5月  2日 4回 2日");
  EXPECT_EQ(wak.Week(), "1");  // 1999-05-02 was a Sunday
  EXPECT_EQ(wak.Yobi(), "日");
  EXPECT_EQ(wak.RaceCaption(), "３歳以上オープン");

  Put(r, 7, "31");
  Put(r, 5, "02");
  wak.SetRecord(r);
  // February 31 fails as a date, so both weekday texts are empty rather than rolled into March.
  EXPECT_EQ(wak.Week(), "");  // no such date
  EXPECT_EQ(wak.Yobi(), "");
}

TEST(pWak, ClassIsTheLastWordFoundInTheListOrder) {
  struct Case {
    const char* joken;
    const char* cls;
  };
  // "新馬未出走" contains two listed words and gives the one later in the list. A conditions text with
  // none of them gives "".
  for (const Case& c : {Case{"３歳新馬", "新馬"}, Case{"３歳未勝利", "未勝利"}, Case{"４歳以上５００万下", "５００万"},
                        Case{"１０００万下", "１０００万"}, Case{"１６００万下", "１６００万"},
                        Case{"新馬未出走", "未出走"}, Case{"ハンデ", ""}}) {
    std::string r = BlankRecord(pWak::kLength);
    Put(r, 77, c.joken);
    pWak wak;
    wak.SetRecord(r);
    EXPECT_EQ(wak.Class(), c.cls) << c.joken;
  }
}

TEST(pWak, UmaFileLooksAtRunnersEightAndNineOnly) {
  std::string r = BlankRecord(pWak::kLength);
  for (int i = 1; i <= 10; ++i) PutRunner(r, i, "  5.0");
  pWak wak;
  wak.SetRecord(r);
  // With runners 1 to 10 all having odds, the argument 9 gives true and 8 gives false. Scratching
  // runner 3 changes nothing, but scratching runner 8 or 9 makes 9 give false; 10 stays true in
  // each case shown.
  EXPECT_TRUE(wak.UmaFile(9));
  EXPECT_FALSE(wak.UmaFile(8));
  EXPECT_TRUE(wak.UmaFile(10));
  PutRunner(r, 9, "ﾄﾘｹｼ ");
  wak.SetRecord(r);
  EXPECT_FALSE(wak.UmaFile(9));
  EXPECT_TRUE(wak.UmaFile(10));
  PutRunner(r, 9, "  5.0");
  PutRunner(r, 3, "ﾄﾘｹｼ ");
  wak.SetRecord(r);
  EXPECT_TRUE(wak.UmaFile(9));
  // The scratch mark is found even when shifted one byte to the right in the field.
  PutRunner(r, 8, " ﾄﾘｹｼ");
  wak.SetRecord(r);
  EXPECT_FALSE(wak.UmaFile(9));
}

}  // namespace
}  // namespace tw
