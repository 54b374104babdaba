/*
 * Tests the race-card reader pDen and the horse-weight reader pTkg field by field. Each test
 * builds a record with BlankRecord and Put at fixed byte offsets after PutRaceHeader. DenRunner
 * and TkgRunner give the byte where each runner's block starts. Loading through Pat_den or Pat_Tkg
 * sets the reader's flag, while SetRecord swaps the bytes directly for edge cases. The checks
 * cover trimming, full-width text turned into half-width, runner numbers out of range read as
 * empty, and which loads change RunnerCount.
 */
#include <gtest/gtest.h>

#include "patdata/readers/pden.h"
#include "patdata/readers/ptkg.h"
#include "record_builder.h"

namespace tw {
namespace {

using testing::BlankRecord;
using testing::Put;
using testing::PutRaceHeader;
using testing::TempFolder;

// Race-card blocks are 48 bytes from byte 93, so runner 18 starts at 93 + 17*48 = 909. Weight
// blocks are 10 bytes from byte 89.
std::size_t DenRunner(int i) { return 93 + 48 * static_cast<std::size_t>(i - 1); }
std::size_t TkgRunner(int i) { return 89 + 10 * static_cast<std::size_t>(i - 1); }

std::string DenRecord() {
  std::string r = BlankRecord(pDen::kLength);
  PutRaceHeader(r);
  Put(r, 23, "15");
  Put(r, 25, "40");
  Put(r, 27, "芝");
  Put(r, 29, "右");
  Put(r, 31, "2000");
  Put(r, 35, " 小倉記念");
  Put(r, 63, "３歳以上ハンデ");
  Put(r, 91, "18");
  Put(r, DenRunner(1), " 1");
  Put(r, DenRunner(1) + 2, " 1");
  Put(r, DenRunner(1) + 6, "　サイレンススズカ");  // full-width katakana, a full-width blank in front
  // The surname at +24 and the given name at +32 are joined without a space.
  Put(r, DenRunner(1) + 24, "武");
  Put(r, DenRunner(1) + 32, "豊");
  // A weight of 57.0 reads as 57, but 54.5 keeps its half and full-width ５５ reads as 55.
  Put(r, DenRunner(1) + 44, "57.0");
  Put(r, DenRunner(18), " 8");
  Put(r, DenRunner(18) + 2, "18");
  Put(r, DenRunner(18) + 6, "ＡＢＣ１２");
  Put(r, DenRunner(18) + 24, "ﾃｽﾄ");
  Put(r, DenRunner(18) + 32, "ABCDEFGHIJ");  // only the first 8 bytes belong to the name
  Put(r, DenRunner(18) + 44, "５５");
  return r;
}

TEST(pDen, EveryField) {
  TempFolder dir;
  pDen den;
  PatFlags flags;
  // The count of 18 runners in the record sets RunnerCount.
  den.Pat_den(dir.Write("De-A29.jra", DenRecord()), flags);
  ASSERT_TRUE(flags.DenLoaded);
  EXPECT_EQ(flags.RunnerCount, 18);
  EXPECT_EQ(den.Year(), "1999");
  EXPECT_EQ(den.Month(), " 5");
  EXPECT_EQ(den.Day(), " 2");
  EXPECT_EQ(den.Baba(), "小倉");
  EXPECT_EQ(den.Kaiji(), "4");
  EXPECT_EQ(den.Nichi(), "2");
  EXPECT_EQ(den.Race(), " 9");
  // The hour at 23 and the minute at 25 are joined with a colon.
  EXPECT_EQ(den.StartTime(), "15:40");
  EXPECT_EQ(den.SibaDirt(), "芝");
  EXPECT_EQ(den.RightLeft(), "右");
  EXPECT_EQ(den.Kyori(), "2000");
  EXPECT_EQ(den.Racemei(), "小倉記念");
  EXPECT_EQ(den.Joken(), "３歳以上ハンデ");
  EXPECT_EQ(den.Tosu(), "18");
  // The caption is the trimmed race name and the conditions, separated by one space.
  EXPECT_EQ(den.RaceCaption(), "小倉記念 ３歳以上ハンデ");
  EXPECT_EQ(den.Wak(1), " 1");
  EXPECT_EQ(den.Uma(1), " 1");
  EXPECT_EQ(den.Bamei(1), "ｻｲﾚﾝｽｽｽﾞｶ");
  EXPECT_EQ(den.Kisi(1), "武豊");
  EXPECT_EQ(den.Kinryou(1), "57");
  EXPECT_EQ(den.Wak(18), " 8");
  EXPECT_EQ(den.Uma(18), "18");
  EXPECT_EQ(den.Bamei(18), "ABC12");
  EXPECT_EQ(den.Kisi(18), "ﾃｽﾄABCDEFGH");
  EXPECT_EQ(den.Kinryou(18), "55");
  // A runner left blank keeps four blanks for the weight, while numbers 0 and 19 give empty
  // strings.
  EXPECT_EQ(den.Kinryou(2), "    ");
  for (int bad : {0, 19}) {
    EXPECT_EQ(den.Wak(bad), "");
    EXPECT_EQ(den.Bamei(bad), "");
    EXPECT_EQ(den.Kisi(bad), "");
    EXPECT_EQ(den.Kinryou(bad), "");
  }
}

TEST(pDen, EdgeCases) {
  std::string r = DenRecord();
  pDen den;
  Put(r, 23, "  ");
  Put(r, DenRunner(2) + 44, "54.5");
  Put(r, 35, std::string(28, ' '));
  Put(r, 27, "ダ");
  den.SetRecord(r);
  // A blank hour gives an empty start time here, unlike pTkg, which keeps "  :  ".
  EXPECT_EQ(den.StartTime(), "");
  EXPECT_EQ(den.Kinryou(2), "54.5");
  // A blank race name leaves the conditions alone in the caption, with no leading space.
  EXPECT_EQ(den.RaceCaption(), "３歳以上ハンデ");
  EXPECT_EQ(den.SibaDirt(), "ダ");
  Put(r, 27, "D ");
  den.SetRecord(r);
  EXPECT_EQ(den.SibaDirt(), "D ");  // not trimmed
}

TEST(pTkg, EveryField) {
  std::string r = BlankRecord(pTkg::kLength);
  PutRaceHeader(r);
  Put(r, 23, "  ");
  Put(r, 25, "  ");
  Put(r, 27, "1800");
  Put(r, 31, "  小倉記念");
  Put(r, 59, "ハンデ");
  Put(r, 87, "12");
  struct Runner {
    const char* uma;
    const char* mark;
    const char* batai;
    const char* zogen;
    const char* sign;
    const char* minarai;
    const char* bataiOut;
    const char* zogenOut;
    const char* plsMns;
  };
  // Each runner has a mark digit, a three-character body weight, a two-character change and a sign
  // digit. Blanks, an unknown mark x and a weight broken by x show how bad input reads.
  const Runner runners[] = {
      {" 1", "3", "486", "10", "1", "▲", "486", "10", "+"},   {" 2", " ", "   ", "  ", " ", "", "   ", "", ""},
      {" 3", "2", "450", " 4", "2", "☆", "450", "4", "-"},    {" 4", "4", "502", " 0", "3", "△", "502", "0", ""},
      {" 5", "9", "  0", "  ", "7", "ﾄﾘｹｼ", "  0", "", "初"}, {" 6", "x", "4x6", "  ", "6", "", "4", "", ""},
  };
  for (int i = 1; i <= 6; ++i) {
    const Runner& x = runners[i - 1];
    Put(r, TkgRunner(i), x.uma);
    Put(r, TkgRunner(i) + 2, x.mark);
    Put(r, TkgRunner(i) + 3, x.batai);
    Put(r, TkgRunner(i) + 6, x.zogen);
    Put(r, TkgRunner(i) + 8, x.sign);
  }
  TempFolder dir;
  pTkg tkg;
  PatFlags flags;
  flags.RunnerCount = 3;
  tkg.Pat_Tkg(dir.Write("Ut-A29.jra", r), flags);
  ASSERT_TRUE(flags.TkgLoaded);
  // RunnerCount is set to 3 before the load and is still 3 after it.
  EXPECT_EQ(flags.RunnerCount, 3);  // the horse-weight file does not set it
  EXPECT_EQ(tkg.Baba(), "小倉");
  EXPECT_EQ(tkg.StartTime(), "  :  ");
  EXPECT_EQ(tkg.Kyori(), "1800");
  EXPECT_EQ(tkg.Racemei(), "小倉記念");
  EXPECT_EQ(tkg.Joken(), "ハンデ");
  EXPECT_EQ(tkg.Tosu(), "12");
  EXPECT_EQ(tkg.RaceCaption(), "小倉記念 ハンデ");
  for (int i = 1; i <= 6; ++i) {
    const Runner& x = runners[i - 1];
    EXPECT_EQ(tkg.Uma(i), x.uma) << i;
    EXPECT_EQ(tkg.Minarai(i), x.minarai) << i;
    EXPECT_EQ(tkg.Batai(i), x.bataiOut) << i;
    EXPECT_EQ(tkg.Zogen(i), x.zogenOut) << i;
    EXPECT_EQ(tkg.PlsMns(i), x.plsMns) << i;
  }
  for (int bad : {0, 19}) {
    EXPECT_EQ(tkg.Uma(bad), "");
    EXPECT_EQ(tkg.Minarai(bad), "");
    EXPECT_EQ(tkg.Batai(bad), "");
    EXPECT_EQ(tkg.PlsMns(bad), "");
  }
  // As with pDen, a blank race name leaves only the conditions.
  Put(r, 31, std::string(28, ' '));
  tkg.SetRecord(r);
  EXPECT_EQ(tkg.RaceCaption(), "ハンデ");
}

}  // namespace
}  // namespace tw
