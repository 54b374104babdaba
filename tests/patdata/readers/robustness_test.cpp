#include <gtest/gtest.h>

#include <random>

#include "app/cli/race_json.h"
#include "record_builder.h"

namespace tw {
namespace {

using nlohmann::json;
using testing::TempFolder;

// Every property of every reader, over the given bytes as the file of each kind.
json ReadEverything(const std::string& bytes, TempFolder& dir) {
  const std::string path = dir.Write("record.jra", bytes);
  PatFlags flags;
  json j;
  pDen den;
  den.Pat_den(path, flags);
  j["Den"] = cli::DenJson(den);
  pTkg tkg;
  tkg.Pat_Tkg(path, flags);
  j["Tkg"] = cli::TkgJson(tkg);
  pWak wak;
  wak.Pat_Wak(path, flags);
  j["Wak"] = cli::WakJson(wak, flags.RunnerCount);
  pUma98 uma98;
  uma98.Pat_Uma(path, flags);
  j["Uma98"] = cli::UmaJson(uma98);
  pUma95 uma95;
  uma95.Pat_Uma(path, flags);
  j["Uma95"] = cli::UmaJson(uma95);
  pTan50 tan;
  tan.Pat_Uma(path, flags);
  j["Tan"] = cli::TanJson(tan);
  pFuk3 fuk3;
  fuk3.Pat_Uma(path, flags);
  j["Fuk3"] = cli::Fuk3Json(fuk3);
  pSei50 s50;
  s50.Pat_Sei(path, flags);
  j["Sei50"] = cli::SeiJson(s50);
  pSei98 s98;
  s98.Pat_Sei(path, flags);
  j["Sei98"] = cli::SeiJson(s98);
  pSei95 s95;
  s95.Pat_Sei(path, flags);
  j["Sei95"] = cli::SeiJson(s95);
  // A kind is read when the bytes hold its whole record (the trio reader can still refuse a
  // runner count above 18).
  const std::size_t n = bytes.size();
  EXPECT_EQ(flags.DenLoaded, n >= pDen::kLength) << n;
  EXPECT_EQ(flags.TkgLoaded, n >= pTkg::kLength) << n;
  EXPECT_EQ(flags.WakLoaded, n >= pWak::kLength) << n;
  EXPECT_EQ(flags.UmaLoaded, n >= pUma95::kLength) << n;
  EXPECT_EQ(flags.TanLoaded, n >= pTan50::kLength) << n;
  EXPECT_EQ(flags.SeiLoaded, n >= pSei95::kLength) << n;
  if (n < pFuk3::kLength) EXPECT_FALSE(flags.Fuk3Loaded) << n;
  return j;
}

TEST(Robustness, JunkTruncatedAndOverLongRecordsDecodeToValidText) {
  TempFolder dir;
  std::mt19937 random(20261212);
  for (std::size_t length : {0u, 1u, 21u, 141u, 143u, 577u, 829u, 3970u, 12383u, 13000u}) {
    for (int round = 0; round < 3; ++round) {
      std::string bytes(length, ' ');
      for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
      json j = ReadEverything(bytes, dir);
      // dump() throws on text that is not UTF-8.
      EXPECT_NO_THROW((void)j.dump()) << length;
    }
  }
}

TEST(Robustness, LeadBytesEverywhereNeverTakeBytesOfTheNextField) {
  TempFolder dir;
  // Every byte a CP932 lead byte: each field cut at its end drops the half character.
  json j = ReadEverything(std::string(13000, '\x81'), dir);
  EXPECT_NO_THROW((void)j.dump());
  EXPECT_EQ(j["Den"]["horseNumber"][0], "＝");  // 0x81 0x81
  EXPECT_EQ(j["Wak"]["bracket1"][0], "");       // one byte: the first half of a character
  // Bytes that are never CP932 become one replacement character each.
  json bad = ReadEverything(std::string(13000, '\xFF'), dir);
  EXPECT_EQ(bad["Den"]["horseNumber"][0], "\xEF\xBF\xBD\xEF\xBF\xBD");
  // "\x81\x40" is the full-width blank: fields of whole characters decode, odd widths drop the cut one.
  std::string blanks;
  while (blanks.size() < 13000) blanks += "\x81\x40";
  json k = ReadEverything(blanks, dir);
  EXPECT_EQ(k["Wak"]["runnerCount"], "　");
  EXPECT_EQ(k["Wak"]["bracket1"][0], "");  // one byte: the first half of a character
}

TEST(Robustness, NegativeAndHugeRunnerCountsAreHarmless) {
  TempFolder dir;
  for (const char* tosu : {"-5", "99", "\xFF\xFF"}) {
    std::string bytes(12384, ' ');
    bytes.replace(140, 2, tosu);
    PatFlags flags;
    pWak wak;
    wak.Pat_Wak(dir.Write("Zo-1.jra", bytes), flags);
    EXPECT_TRUE(flags.WakLoaded);
    for (int i = 1; i <= 18; ++i) EXPECT_GE(wak.Ninki(i), 0);
    pFuk3 fuk3;
    fuk3.Pat_Uma(dir.Write("Yo-1.jra", bytes), flags);
    const int n = flags.RunnerCount;
    EXPECT_EQ(flags.Fuk3Loaded, n >= 0 && n <= 18) << tosu;
  }
}

}  // namespace
}  // namespace tw
