/*
 * Tests that cli::RaceJson turns a loaded RaceState into one ordered JSON object. It holds a
 * member per reader, any members the caller adds, and a closing "flags" object of load flags. Each
 * test fills a temporary folder with generated race files, loads them through LoadRace, and then
 * checks one of four things: key order, array lengths, the blank padding of properties a version
 * lacks, or the output for a race whose files are absent.
 */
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

// Writes the six files named after race key "52B" and the results file under its own key "5942B",
// which LoadRace reaches through the win odds. It then loads them with both folders set to the
// same temporary folder; 18 runners make the odds arrays full length.
RaceState Load(int patType, TempFolder& dir) {
  auto records = RaceRecords(patType, 18);
  for (const char* p : {"De-", "Ut-", "Zo-", "Uo-", "So-", "Yo-"}) dir.Write(std::string(p) + "52B.jra", records[p]);
  dir.Write("Ks-5942B.jra", records["Ks-"]);
  RaceState race;
  // false reads the live files, named prefix + key + ".jra" in the first folder, rather than the
  // saved ones under "Tmp".
  LoadRace(race, "52B", false, RaceFolders{dir.Dir(), dir.Dir(), patType});
  return race;
}

// Every reader with every property, in the order the command has always printed them (the
// alphabetical order of the properties' own names): scripts and saved outputs keep their layout.
TEST(RaceJson, EveryReaderWithEveryPropertyInThePrintedOrderAndFullLengthArrays) {
  TempFolder dir;
  RaceState race = Load(0, dir);
  json j = cli::RaceJson(race);
  // ordered_json keeps insertion order, so comparing these key lists checks the printed order as
  // well as the set of keys.
  auto keys = [](const json& o) {
    std::vector<std::string> k;
    for (auto it = o.begin(); it != o.end(); ++it) k.push_back(it.key());
    return k;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(keys(j), (V{"raceCard", "trioOdds", "runnerCount", "results", "exactaOdds", "horseWeights",
                        "quinellaWideOdds", "winPlaceBracketOdds", "flags"}));
  EXPECT_EQ(keys(j["flags"]), (V{"raceCardLoaded", "trioOddsLoaded", "resultsLoaded", "exactaOddsLoaded",
                                 "horseWeightsLoaded", "quinellaWideOddsLoaded", "winPlaceBracketOddsLoaded"}));
  // All seven files were written, so every flag must be true; the flag's name is printed when one
  // is not.
  for (const auto& [flag, loaded] : j["flags"].items()) EXPECT_EQ(loaded, true) << flag;
  EXPECT_EQ(j["runnerCount"], 18);
  EXPECT_EQ(keys(j["raceCard"]),
            (V{"venue",    "horseName", "day",         "conditions",  "meetingNumber", "weightCarried", "jockey",
               "distance", "month",     "meetingDay",  "raceNumber",  "raceTitle",     "raceName",      "turnDirection",
               "surface",  "postTime",  "runnerCount", "horseNumber", "bracket",       "year"}));
  EXPECT_EQ(keys(j["horseWeights"]),
            (V{"venue", "bodyWeight", "day", "conditions", "meetingNumber", "distance", "apprenticeMark", "month",
               "meetingDay", "weightChangeSign", "raceNumber", "raceTitle", "raceName", "postTime", "runnerCount",
               "horseNumber", "year", "weightChange"}));
  EXPECT_EQ(keys(j["winPlaceBracketOdds"]), (V{"venue",       "venueCode",   "raceClass",       "dateLine",
                                               "meetingDate", "day",         "placeOddsHigh",   "placeOddsLow",
                                               "oddsTime",    "conditions",  "meetingNumber",   "month",
                                               "meetingDay",  "popularity",  "placePopularity", "bracketQuinellaOdds",
                                               "raceNumber",  "raceTitle",   "raceName",        "resultsKey",
                                               "winOdds",     "runnerCount", "horseNumber",     "quinellaOddsExist",
                                               "bracket1",    "bracket2",    "bracketQuinella", "weekdayDigit",
                                               "year",        "weekday"}));
  // The three combination-odds readers: the header, the pool's odds, the horses and the combination.
  auto pool = [](V middle, V tail) {
    // Key list shared by the three pools: the common header keys, then the pool's own odds key,
    // more header keys, the reader's horse and combination keys, and "year" last.
    V all = {"venue", "day", "oddsTime", "conditions", "meetingNumber", "month", "meetingDay"};
    all.insert(all.end(), middle.begin(), middle.end());
    all.insert(all.end(), {"raceNumber", "raceTitle", "raceName", "runnerCount"});
    all.insert(all.end(), tail.begin(), tail.end());
    all.push_back("year");
    return all;
  };
  EXPECT_EQ(keys(j["quinellaWideOdds"]),
            pool({"quinellaOdds"}, {"horse1", "horse2", "quinella", "wideOddsHigh", "wideOddsLow"}));
  EXPECT_EQ(keys(j["exactaOdds"]), pool({"exactaOdds"}, {"horse1", "horse2", "exacta"}));
  EXPECT_EQ(keys(j["trioOdds"]), pool({"trioOdds"}, {"horse1", "horse2", "horse3", "trio"}));
  EXPECT_EQ(keys(j["results"]), (V{"venue",
                                   "going",
                                   "horseName",
                                   "horseNumber",
                                   "finishingPosition",
                                   "margin",
                                   "day",
                                   "placeHorse",
                                   "placePayout",
                                   "conditions",
                                   "meetingNumber",
                                   "confirmedPosition",
                                   "month",
                                   "meetingDay",
                                   "raceNumber",
                                   "raceTitle",
                                   "raceName",
                                   "winHorse",
                                   "winPayout",
                                   "weather",
                                   "confirmedHorseNumber",
                                   "trio",
                                   "trioPayout",
                                   "quinellaPayout",
                                   "quinella",
                                   "exacta",
                                   "exactaPayout",
                                   "bracketQuinellaPayout",
                                   "bracketQuinella",
                                   "widePayout",
                                   "wide",
                                   "year"}));
  // One jockey per runner: 18.
  EXPECT_EQ(j["raceCard"]["jockey"].size(), 18u);
  // 8 brackets give 8·9/2 = 36 bracket pairs, same-bracket pairs included.
  EXPECT_EQ(j["winPlaceBracketOdds"]["bracketQuinella"].size(), 36u);
  EXPECT_EQ(j["winPlaceBracketOdds"]["popularity"][0].type(), json::value_t::number_integer);
  EXPECT_EQ(j["winPlaceBracketOdds"]["quinellaOddsExist"], true);
  EXPECT_EQ(j["winPlaceBracketOdds"]["resultsKey"], "5942B");
  // 18 runners give 18·17/2 = 153 unordered pairs.
  EXPECT_EQ(j["quinellaWideOdds"]["wideOddsLow"].size(), 153u);
  // An exacta is an ordered pair: 18·17 = 306.
  EXPECT_EQ(j["exactaOdds"]["exacta"].size(), 306u);
  // 18·17·16/6 = 816 trios; the last one, index 815, is the highest three numbers.
  EXPECT_EQ(j["trioOdds"]["trio"][815], "16-17-18");
  EXPECT_EQ(j["results"]["winPayout"][0], "260");
  // PAT type 0 reads results with pSei50, whose blocks hold 10 wide and 4 trio entries.
  EXPECT_EQ(j["results"]["wide"].size(), 10u);
  EXPECT_EQ(j["results"]["trio"].size(), 4u);
  // pSei50 fills confirmed positions from the same fields as the finishing positions.
  EXPECT_EQ(j["results"]["confirmedPosition"], j["results"]["finishingPosition"]);
  EXPECT_EQ(j["raceCard"]["jockey"][0], "騎手名1");
}

// What the race command adds goes before "flags", in the order it is given.
TEST(RaceJson, AddedMembersComeBeforeTheFlags) {
  TempFolder dir;
  RaceState race = Load(0, dir);
  // Two extra members, in the order given, are expected just before "flags".
  const json j = cli::RaceJson(race, json{{"winOrderHorse", json::array()}, {"longshotPrediction", 1}});
  std::vector<std::string> tail;
  for (auto it = j.begin(); it != j.end(); ++it) tail.push_back(it.key());
  // Keeps only the last three keys.
  tail.erase(tail.begin(), tail.end() - 3);
  EXPECT_EQ(tail, (std::vector<std::string>{"winOrderHorse", "longshotPrediction", "flags"}));
}

// PAT type 2 reads results with pSei95, which has 5 finishers and 5 quinella entries but no wide,
// exacta, trio or confirmed fields. Those properties are still printed, as blank strings, as many
// as the fullest version has: 10 wide, 6 exacta, 7 confirmed positions. The pUma95 odds have no
// wide odds, so the 153 wide entries are blank too.
TEST(RaceJson, MissingPropertiesAreEmptyArraysAsLongAsTheFullestVersions) {
  TempFolder dir;
  RaceState race = Load(2, dir);
  json j = cli::RaceJson(race);
  EXPECT_EQ(j["results"]["finishingPosition"].size(), 5u);
  EXPECT_EQ(j["results"]["quinella"].size(), 5u);
  for (const char* name : {"wide", "widePayout", "exacta", "exactaPayout", "trio", "trioPayout", "confirmedPosition",
                           "confirmedHorseNumber"}) {
    ASSERT_FALSE(j["results"][name].empty()) << name;
    for (const json& v : j["results"][name]) EXPECT_EQ(v, "") << name;
  }
  EXPECT_EQ(j["results"]["wide"].size(), 10u);
  EXPECT_EQ(j["results"]["exacta"].size(), 6u);
  EXPECT_EQ(j["results"]["confirmedPosition"].size(), 7u);
  for (const json& v : j["quinellaWideOdds"]["wideOddsHigh"]) EXPECT_EQ(v, "");
  EXPECT_EQ(j["quinellaWideOdds"]["wideOddsHigh"].size(), 153u);
}

// Nothing is found in the folders, so every flag is false. Every reader still prints its arrays
// from a blank record: 18 win odds, each its field's blanks.
TEST(RaceJson, AnUnloadedRaceStillShowsEveryReader) {
  RaceState race;
  LoadRace(race, "52B", false, RaceFolders{"/nonexistent/", "/nonexistent/", 1});
  json j = cli::RaceJson(race);
  EXPECT_EQ(j["flags"]["winPlaceBracketOddsLoaded"], false);
  EXPECT_EQ(j["winPlaceBracketOdds"]["winOdds"].size(), 18u);
  EXPECT_EQ(j["winPlaceBracketOdds"]["winOdds"][0], "      ");
  // PAT type 1 uses pSei98, whose own wide block has 6 entries; its exacta block is absent, so
  // exacta is padded to the fullest length of 6.
  EXPECT_EQ(j["results"]["wide"].size(), 6u);
  EXPECT_EQ(j["results"]["exacta"].size(), 6u);
}

}  // namespace
}  // namespace tw
