#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "patdata/readers/find_file.h"
#include "patdata/readers/pden.h"
#include "patdata/readers/pfuk3.h"
#include "patdata/readers/pwak.h"
#include "patdata/readers/sei_reader.h"
#include "patdata/readers/uma_reader.h"
#include "record_builder.h"

namespace tw {
namespace {

using testing::BlankRecord;
using testing::Put;
using testing::PutBytes;
using testing::PutOddsHeader;
using testing::TempFolder;

TEST(LoadProtocol, MissingFileLeavesFlagFalseAndBufferAndRunnerCount) {
  TempFolder dir;
  std::string r = BlankRecord(pWak::kLength);
  PutOddsHeader(r, "12");
  pWak wak;
  PatFlags flags;
  wak.Pat_Wak(dir.Write("Zo-52B.jra", r), flags);
  ASSERT_TRUE(flags.WakLoaded);
  EXPECT_EQ(flags.RunnerCount, 12);
  flags.RunnerCount = 7;
  wak.Pat_Wak(dir.Dir() + "Zo-missing.jra", flags);
  EXPECT_FALSE(flags.WakLoaded);
  EXPECT_EQ(flags.RunnerCount, 7);
  EXPECT_EQ(wak.Record().Bytes(), r);  // buffer as it was
  EXPECT_EQ(wak.Tosu(), "12");
}

TEST(LoadProtocol, NewReaderIsBlank) {
  pDen den;
  EXPECT_EQ(den.Record().Bytes(), std::string(pDen::kLength, ' '));
  EXPECT_EQ(den.Racemei(), "");
  EXPECT_EQ(den.Month(), " 0");
}

TEST(LoadProtocol, ShortRecordReadsAsPaddedWithBlanksAndLongFileOnlyItsRecord) {
  TempFolder dir;
  std::string r = BlankRecord(pWak::kLength);
  PutOddsHeader(r, "10");
  Put(r, 143 + 3, "  3.4");
  pWak wak;
  PatFlags flags;
  wak.Pat_Wak(dir.Write("long.jra", r + std::string(500, 'X')), flags);
  EXPECT_TRUE(flags.WakLoaded);
  EXPECT_EQ(wak.Record().Bytes(), r);

  wak.Pat_Wak(dir.Write("short.jra", r.substr(0, 148)), flags);  // ends inside the win odds of runner 1
  EXPECT_TRUE(flags.WakLoaded);
  EXPECT_EQ(wak.Record().Bytes(), r.substr(0, 148) + std::string(pWak::kLength - 148, ' '));
  EXPECT_EQ(wak.Tan(1), "   3  ");
  EXPECT_EQ(wak.Tan(2), "      ");

  wak.Pat_Wak(dir.Write("empty.jra", ""), flags);
  EXPECT_TRUE(flags.WakLoaded);
  EXPECT_EQ(flags.RunnerCount, 0);
  EXPECT_EQ(wak.Record().Bytes(), std::string(pWak::kLength, ' '));
}

TEST(LoadProtocol, TosuThatIsNotANumberCountsAsNoRunners) {
  TempFolder dir;
  for (const char* tosu : {"xx", "  ", "\x82\x60"}) {
    std::string r = BlankRecord(pDen::kLength);
    PutBytes(r, 91, tosu);
    pDen den;
    PatFlags flags;
    flags.RunnerCount = 9;
    den.Pat_den(dir.Write("De-111.jra", r), flags);
    EXPECT_TRUE(flags.DenLoaded);
    EXPECT_EQ(flags.RunnerCount, 0) << tosu;
  }
}

TEST(LoadProtocol, FileNamesMatchIgnoringCase) {
  TempFolder dir;
  std::string r = BlankRecord(pWak::kLength);
  PutOddsHeader(r, "10");
  dir.Write("ZO-52b.JRA", r);
  pWak wak;
  PatFlags flags;
  wak.Pat_Wak(dir.Dir() + "Zo-52B.jra", flags);
  EXPECT_TRUE(flags.WakLoaded);
  EXPECT_EQ(wak.Tosu(), "10");
  EXPECT_EQ(FindFileIgnoringCase(dir.Dir() + "zo-52B.jra"), dir.Dir() + "ZO-52b.JRA");
  EXPECT_EQ(FindFileIgnoringCase(dir.Dir() + "Zo-52C.jra"), std::nullopt);
  EXPECT_EQ(FindFileIgnoringCase(dir.Dir() + "nofolder/Zo-52B.jra"), std::nullopt);
  EXPECT_EQ(FindFileIgnoringCase(""), std::nullopt);
}

TEST(LoadProtocol, APipeIsNotReadAndNothingWaitsForIt) {
  TempFolder dir;
  const std::string pipe = dir.Dir() + "Zo-52B.jra";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  pWak wak;
  PatFlags flags;
  flags.WakLoaded = true;
  wak.Pat_Wak(pipe, flags);  // returns at once: no writer will ever come
  EXPECT_FALSE(flags.WakLoaded);
}

TEST(LoadProtocol, AFolderIsNotAFileButAFileInAnotherCaseIs) {
  TempFolder dir;
  std::filesystem::create_directories(dir.Dir() + "Zo-52B.jra");
  std::string r = BlankRecord(pWak::kLength);
  PutOddsHeader(r, "12");
  dir.Write("zo-52b.jra", r);
  pWak wak;
  PatFlags flags;
  wak.Pat_Wak(dir.Dir() + "Zo-52B.jra", flags);
  EXPECT_TRUE(flags.WakLoaded);
  EXPECT_EQ(wak.Tosu(), "12");
}

TEST(LoadProtocol, AFolderIsNotAFile) {
  TempFolder dir;
  std::filesystem::create_directories(dir.Dir() + "Zo-52B.jra");
  pWak wak;
  PatFlags flags;
  flags.WakLoaded = true;
  wak.Pat_Wak(dir.Dir() + "Zo-52B.jra", flags);
  EXPECT_FALSE(flags.WakLoaded);
}

TEST(LoadProtocol, TrioFileAboveEighteenRunnersCountsAsNotLoaded) {
  TempFolder dir;
  std::string r = BlankRecord(pFuk3::kLength);
  PutOddsHeader(r, "19");
  pFuk3 fuk3;
  PatFlags flags;
  fuk3.Pat_Uma(dir.Write("Yo-52B.jra", r), flags);
  EXPECT_FALSE(flags.Fuk3Loaded);
  EXPECT_EQ(flags.RunnerCount, 19);
  PutOddsHeader(r, "18");
  fuk3.Pat_Uma(dir.Write("Yo-52B.jra", r), flags);
  EXPECT_TRUE(flags.Fuk3Loaded);
  EXPECT_EQ(fuk3.TrioOffsets()(2), 136);
}

TEST(LoadProtocol, EachLoadSetsOnlyItsOwnFlag) {
  TempFolder dir;
  PatFlags flags;
  pUma95 uma;
  uma.Pat_Uma(dir.Write("Uo-1.jra", BlankRecord(pUma95::kLength)), flags);
  pSei98 sei;
  sei.Pat_Sei(dir.Write("Ks-1.jra", BlankRecord(pSei98::kLength)), flags);
  EXPECT_TRUE(flags.UmaLoaded);
  EXPECT_TRUE(flags.SeiLoaded);
  EXPECT_FALSE(flags.WakLoaded || flags.DenLoaded || flags.TkgLoaded || flags.TanLoaded || flags.Fuk3Loaded);
  EXPECT_EQ(flags.RunnerCount, 0);
}

}  // namespace
}  // namespace tw
