#include <gtest/gtest.h>

#include "patdata/readers/race.h"
#include "race_files.h"

namespace tw {
namespace {

using testing::RaceRecords;
using testing::TempFolder;

const char* const kPrefixes[] = {"De-", "Ut-", "Zo-", "Uo-", "So-", "Yo-"};

TEST(LoadRace, LiveKeyReadsEveryFileAndTheResultsThroughSeiFile) {
  for (int patType : {0, 1, 2}) {
    TempFolder dir;
    auto records = RaceRecords(patType, 16);
    for (const char* p : kPrefixes) dir.Write(std::string(p) + "52B.jra", records[p]);
    dir.Write("Ks-5942B.jra", records["Ks-"]);
    RaceState state;
    LoadRace(state, "52B", false, RaceFolders{dir.Dir(), "/nonexistent/", patType});
    EXPECT_TRUE(state.DenLoaded && state.TkgLoaded && state.WakLoaded && state.UmaLoaded && state.TanLoaded &&
                state.Fuk3Loaded && state.SeiLoaded)
        << patType;
    EXPECT_EQ(state.RunnerCount, 16);
    EXPECT_EQ(state.RaceKey, "52B");
    EXPECT_EQ(state.CurWak->SeiFile(), "5942B");
    EXPECT_EQ(state.CurSei->TanHaito(1), "260");
    EXPECT_EQ(state.CurSei->Tan(1), " 2");
    EXPECT_EQ(state.CurUma->UmaRen(1), "01-02");
    EXPECT_EQ(state.CurTan->UmaRen(16), "02-01");
    EXPECT_EQ(state.CurFuk3->UmaRen(1), "01-02-03");
    EXPECT_EQ(state.CurDen->Uma(16), "16");
    EXPECT_EQ(state.CurTkg->Minarai(3), "▲");
    // The classes chosen by the PAT type.
    EXPECT_EQ(dynamic_cast<pUma95*>(state.CurUma.get()) != nullptr, patType == 2);
    EXPECT_EQ(dynamic_cast<pSei50*>(state.CurSei.get()) != nullptr, patType == 0);
    EXPECT_EQ(dynamic_cast<pSei98*>(state.CurSei.get()) != nullptr, patType == 1);
    EXPECT_EQ(dynamic_cast<pSei95*>(state.CurSei.get()) != nullptr, patType == 2);
    EXPECT_EQ(state.CurUma->WideL(1).empty(), patType == 2);
  }
}

TEST(LoadRace, RunnerCountPrecedenceTrioThenWinThenRaceCard) {
  TempFolder dir;
  auto records = RaceRecords(0, 12, {{"De-", "10"}, {"Zo-", "11"}, {"Yo-", "12"}});
  const RaceFolders folders{dir.Dir(), dir.Dir(), 0};
  for (const char* p : kPrefixes) dir.Write(std::string(p) + "52B.jra", records[p]);
  RaceState state;
  LoadRace(state, "52B", false, folders);
  EXPECT_EQ(state.RunnerCount, 12);
  std::filesystem::remove(dir.Dir() + "Yo-52B.jra");
  LoadRace(state, "52B", false, folders);
  EXPECT_FALSE(state.Fuk3Loaded);
  EXPECT_EQ(state.RunnerCount, 11);
  std::filesystem::remove(dir.Dir() + "Zo-52B.jra");
  LoadRace(state, "52B", false, folders);
  EXPECT_FALSE(state.WakLoaded);
  EXPECT_EQ(state.RunnerCount, 10);
}

TEST(LoadRace, NoWinOddsMeansNoResultsAndFreshReaders) {
  TempFolder dir;
  auto records = RaceRecords(1, 10);
  const RaceFolders folders{dir.Dir(), dir.Dir(), 1};
  for (const char* p : kPrefixes) dir.Write(std::string(p) + "52B.jra", records[p]);
  dir.Write("Ks-5942B.jra", records["Ks-"]);
  RaceState state;
  LoadRace(state, "52B", false, folders);
  ASSERT_TRUE(state.SeiLoaded);
  std::filesystem::remove(dir.Dir() + "Zo-52B.jra");
  std::filesystem::remove(dir.Dir() + "De-52B.jra");
  LoadRace(state, "52B", false, folders);
  EXPECT_FALSE(state.WakLoaded);
  EXPECT_FALSE(state.SeiLoaded);  // the results file exists but is named through the win odds
  EXPECT_FALSE(state.DenLoaded);
  EXPECT_EQ(state.CurDen->Racemei(), "");  // never data of the previous load
  EXPECT_EQ(state.CurSei->TanHaito(1), "");
  EXPECT_TRUE(state.UmaLoaded);
}

TEST(LoadRace, SavedKeyReadsSevenExtensionsFromTmp) {
  TempFolder dir;
  auto records = RaceRecords(2, 9);
  const std::string key = "東京２日01";
  const std::map<std::string, std::string> ext = {{"De-", ".den"}, {"Ut-", ".tkg"}, {"Zo-", ".wak"}, {"Uo-", ".uma"},
                                                  {"So-", ".tan"}, {"Yo-", ".fk3"}, {"Ks-", ".sei"}};
  for (const auto& [prefix, e] : ext) dir.Write("save/Tmp/" + key + e, records[prefix]);
  RaceState state;
  LoadRace(state, key, true, RaceFolders{dir.Dir() + "odds/", dir.Dir() + "save/", 2});
  EXPECT_TRUE(state.DenLoaded && state.TkgLoaded && state.WakLoaded && state.UmaLoaded && state.TanLoaded &&
              state.Fuk3Loaded && state.SeiLoaded);
  EXPECT_EQ(state.RunnerCount, 9);
  EXPECT_EQ(state.RaceKey, key);
  EXPECT_EQ(state.CurSei->TanHaito(1), "260");
  EXPECT_EQ(SavedFileName(RaceFolders{"", "/s/", 0}, key, ".den"), "/s/Tmp/東京２日01.den");
  EXPECT_EQ(LiveFileName(RaceFolders{"/o/", "", 0}, "Ks-", "5942B"), "/o/Ks-5942B.jra");
}

TEST(LoadRace, FileNamesMatchIgnoringCase) {
  TempFolder dir;
  auto records = RaceRecords(0, 8);
  for (const char* p : kPrefixes) {
    std::string name = std::string(p) + "52b.JRA";
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    dir.Write(name, records[p]);
  }
  dir.Write("ks-5942b.jra", records["Ks-"]);
  RaceState state;
  LoadRace(state, "52B", false, RaceFolders{dir.Dir(), dir.Dir(), 0});
  EXPECT_TRUE(state.DenLoaded && state.WakLoaded && state.Fuk3Loaded && state.SeiLoaded);
}

TEST(LoadRace, DamagedResultsKeyNeverNamesAFileOutsideTheFolder) {
  TempFolder dir;
  auto records = RaceRecords(0, 8);
  std::string wak = records["Zo-"];
  testing::Put(wak, 37, "0/");  // meeting field whose last character is a separator
  dir.Write("Zo-52B.jra", wak);
  dir.Write("Ks-59/2B.jra", records["Ks-"]);  // would be reached through a folder "Ks-59"
  RaceState state;
  LoadRace(state, "52B", false, RaceFolders{dir.Dir(), dir.Dir(), 0});
  EXPECT_TRUE(state.WakLoaded);
  EXPECT_EQ(state.CurWak->SeiFile(), "59/2B");
  EXPECT_FALSE(state.SeiLoaded);
  for (const char* key : {"../52B", "", ".."}) {
    LoadRace(state, key, false, RaceFolders{dir.Dir(), dir.Dir(), 0});
    EXPECT_FALSE(state.WakLoaded) << key;
  }
}

TEST(LoadRace, UnknownPatTypeUsesTheNewestReaders) {
  RaceState state;
  LoadRace(state, "52B", false, RaceFolders{"/nonexistent/", "/nonexistent/", 7});
  EXPECT_NE(dynamic_cast<pSei50*>(state.CurSei.get()), nullptr);
  EXPECT_FALSE(state.WakLoaded);
}

}  // namespace
}  // namespace tw
