#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/cli/race_json.h"
#include "race_files.h"

namespace tw {
namespace {

using json = nlohmann::ordered_json;
using testing::RaceRecords;
using testing::TempFolder;

RaceState Load(int patType, TempFolder& dir) {
  auto records = RaceRecords(patType, 18);
  for (const char* p : {"De-", "Ut-", "Zo-", "Uo-", "So-", "Yo-"}) dir.Write(std::string(p) + "52B.jra", records[p]);
  dir.Write("Ks-5942B.jra", records["Ks-"]);
  RaceState race;
  LoadRace(race, "52B", false, RaceFolders{dir.Dir(), dir.Dir(), patType});
  return race;
}

TEST(RaceJson, EveryReaderWithEveryPropertyAndFullLengthArrays) {
  TempFolder dir;
  RaceState race = Load(0, dir);
  json j = cli::RaceJson(race);
  for (const char* flag : {"DenLoaded", "TkgLoaded", "WakLoaded", "UmaLoaded", "TanLoaded", "Fuk3Loaded", "SeiLoaded"})
    EXPECT_EQ(j["flags"][flag], true) << flag;
  EXPECT_EQ(j["RunnerCount"], 18);
  auto keys = [](const json& o) {
    std::vector<std::string> k;
    for (auto it = o.begin(); it != o.end(); ++it) k.push_back(it.key());
    return k;
  };
  using V = std::vector<std::string>;
  const V header = {"Baba", "Day", "Kaiji", "Month", "Nichi", "Race", "Year"};
  auto with = [&](V extra) {
    V all = header;
    all.insert(all.end(), extra.begin(), extra.end());
    std::sort(all.begin(), all.end());
    return all;
  };
  const V odds = {"GetOddsTime", "Joken", "RaceCaption", "Racemei", "Tosu"};
  auto withOdds = [&](V extra) {
    extra.insert(extra.end(), odds.begin(), odds.end());
    return with(extra);
  };
  EXPECT_EQ(keys(j["Den"]), with({"StartTime", "SibaDirt", "RightLeft", "Kyori", "Racemei", "Joken", "Tosu",
                                  "RaceCaption", "Wak", "Uma", "Bamei", "Kisi", "Kinryou"}));
  EXPECT_EQ(keys(j["Tkg"]), with({"StartTime", "Kyori", "Racemei", "Joken", "Tosu", "RaceCaption", "Uma", "Minarai",
                                  "Batai", "Zogen", "PlsMns"}));
  EXPECT_EQ(keys(j["Wak"]),
            withOdds({"BabaNo", "Week", "Yobi", "DateCaption", "DateFile", "SeiFile", "UmaFile", "Class", "UmaBan",
                      "Tan", "FukL", "FukH", "WakBan1", "WakBan2", "Odds", "WakRen", "Ninki", "NinkiFuk"}));
  EXPECT_EQ(keys(j["Uma"]), withOdds({"UmaBan1", "UmaBan2", "Odds", "UmaRen", "WideL", "WideH"}));
  EXPECT_EQ(keys(j["Tan"]), withOdds({"UmaBan1", "UmaBan2", "Odds", "UmaRen"}));
  EXPECT_EQ(keys(j["Fuk3"]), withOdds({"UmaBan1", "UmaBan2", "UmaBan3", "Odds", "UmaRen"}));
  EXPECT_EQ(keys(j["Sei"]),
            with({"Babajoutai",   "Joken",    "Racemei", "RaceCaption", "Tenki",    "Chakjun",     "Bamei",
                  "Chaksa",       "ChakUma",  "Fuk",     "FukHaito",    "TanHaito", "Tan",         "UmaHaito",
                  "UmaRen",       "WakHaito", "WakRen",  "WideHaito",   "WideRen",  "UmaTanHaito", "UmaTan",
                  "UmaFuk3Haito", "UmaFuk3",  "Kakutei", "Uma"}));
  EXPECT_EQ(j["Den"]["Kisi"].size(), 18u);
  EXPECT_EQ(j["Wak"]["WakRen"].size(), 36u);
  EXPECT_EQ(j["Wak"]["Ninki"][0].type(), json::value_t::number_integer);
  EXPECT_EQ(j["Wak"]["UmaFile"], true);
  EXPECT_EQ(j["Wak"]["SeiFile"], "5942B");
  EXPECT_EQ(j["Uma"]["WideL"].size(), 153u);
  EXPECT_EQ(j["Tan"]["UmaRen"].size(), 306u);
  EXPECT_EQ(j["Fuk3"]["UmaRen"][815], "16-17-18");
  EXPECT_EQ(j["Sei"]["TanHaito"][0], "260");
  EXPECT_EQ(j["Sei"]["WideRen"].size(), 10u);
  EXPECT_EQ(j["Sei"]["UmaFuk3"].size(), 4u);
  EXPECT_EQ(j["Sei"]["Kakutei"], j["Sei"]["Chakjun"]);
  EXPECT_EQ(j["Den"]["Kisi"][0], "騎手名1");
}

TEST(RaceJson, MissingPropertiesAreEmptyArraysAsLongAsTheFullestVersions) {
  TempFolder dir;
  RaceState race = Load(2, dir);
  json j = cli::RaceJson(race);
  EXPECT_EQ(j["Sei"]["Chakjun"].size(), 5u);
  EXPECT_EQ(j["Sei"]["UmaRen"].size(), 5u);
  for (const char* name :
       {"WideRen", "WideHaito", "UmaTan", "UmaTanHaito", "UmaFuk3", "UmaFuk3Haito", "Kakutei", "Uma"}) {
    ASSERT_FALSE(j["Sei"][name].empty()) << name;
    for (const json& v : j["Sei"][name]) EXPECT_EQ(v, "") << name;
  }
  EXPECT_EQ(j["Sei"]["WideRen"].size(), 10u);
  EXPECT_EQ(j["Sei"]["UmaTan"].size(), 6u);
  EXPECT_EQ(j["Sei"]["Kakutei"].size(), 7u);
  for (const json& v : j["Uma"]["WideH"]) EXPECT_EQ(v, "");
  EXPECT_EQ(j["Uma"]["WideH"].size(), 153u);
}

TEST(RaceJson, AnUnloadedRaceStillShowsEveryReader) {
  RaceState race;
  LoadRace(race, "52B", false, RaceFolders{"/nonexistent/", "/nonexistent/", 1});
  json j = cli::RaceJson(race);
  EXPECT_EQ(j["flags"]["WakLoaded"], false);
  EXPECT_EQ(j["Wak"]["Tan"].size(), 18u);
  EXPECT_EQ(j["Wak"]["Tan"][0], "      ");
  EXPECT_EQ(j["Sei"]["WideRen"].size(), 6u);
  EXPECT_EQ(j["Sei"]["UmaTan"].size(), 6u);
}

}  // namespace
}  // namespace tw
