// The bundled demo day loads like a PAT folder: every race has all its files, results exist
// for races 1 to 10 only, and the readers see the generator's runners and payouts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "base/text/numbers.h"
#include "fixture/day_generator.h"
#include "patdata/meetings/meetings.h"
#include "patdata/readers/race.h"

namespace tw {
namespace {

// Demo files sit under the source tree's data/demo folder, and the trailing slash lets file names
// be appended directly, as Summary and RaceFolders do.
const std::string kDemo = std::string(TW_SOURCE_DIR) + "/data/demo/";

// Parses day.json, the generator's summary of the demo day that each loaded race is compared
// against; nlohmann's parse throws if the stream holds no valid JSON.
nlohmann::json Summary() {
  std::ifstream in(kDemo + "day.json");
  return nlohmann::json::parse(in);
}

// Inserts a comma before each group of three digits counted from the right, the form the results
// reader gives payouts in: for 12340 the digits have size 5, so a comma goes before k = 2 and the
// result is "12,340", while 260 stays "260".
std::string Thousands(long long v) {
  std::string digits = std::to_string(v), out;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    if (k > 0 && (digits.size() - k) % 3 == 0) out.push_back(',');
    out.push_back(digits[k]);
  }
  return out;
}

TEST(DemoDayTest, EveryRaceLoadsWithResultsForRacesOneToTen) {
  nlohmann::json summary = Summary();
  MeetingTable meetings;
  RaceState unused;
  LoadMeetingsFromReports(meetings, kDemo);
  ASSERT_EQ(meetings.MeetingCount, 2);
  int checked = 0;
  for (int m = 1; m <= meetings.MeetingCount; ++m) {
    const nlohmann::json& meeting = summary.at("meetings").at(m - 1);
    // Race numbers index the string "0123456789ABC", so races 1 to 9 add their digit to the
    // meeting's key prefix and races 10, 11 and 12 add 'A', 'B' and 'C'.
    for (int race = 1; race <= 12; ++race) {
      const std::string key = meetings.Row(m).KeyPrefix + "0123456789ABC"[race];
      RaceState state;
      LoadRace(state, key, false, RaceFolders{kDemo, "", 0});
      // Races 11 and 12 have no results file in the demo, so for them SeiLoaded must be false
      // while every other file still loads.
      const bool results = race <= 10;
      EXPECT_TRUE(state.DenLoaded && state.TkgLoaded && state.WakLoaded && state.UmaLoaded && state.TanLoaded &&
                  state.Fuk3Loaded)
          << key;
      EXPECT_EQ(state.SeiLoaded, results) << key;
      const nlohmann::json& r = meeting.at("races").at(race - 1);
      EXPECT_EQ(r.at("key"), key);
      EXPECT_EQ(state.RunnerCount, r.at("runners").get<int>()) << key;
      EXPECT_EQ(state.CurWak->SeiFile(), r.at("results_key").get<std::string>()) << key;
      EXPECT_EQ(state.CurWak->DateFile(), "19991024");
      // Each runner number listed as scratched in the summary must read back with the ﾄﾘｹｼ mark
      // from the weights reader.
      for (int s : r.at("scratched")) EXPECT_EQ(state.CurTkg->Minarai(s), "ﾄﾘｹｼ") << key;
      if (results) {
        const nlohmann::json& pay = r.at("payouts");
        // Only entry 1 of each bet type is compared, against the summary's number formatted with
        // Thousands.
        EXPECT_EQ(state.CurSei->TanHaito(1), Thousands(pay.at("win")));
        EXPECT_EQ(state.CurSei->UmaHaito(1), Thousands(pay.at("quinella")));
        EXPECT_EQ(state.CurSei->UmaFuk3Haito(1), Thousands(pay.at("trio")));
        EXPECT_EQ(state.CurSei->UmaTanHaito(1), Thousands(pay.at("exacta")));
        EXPECT_EQ(IntegerValue(state.CurSei->Tan(1)), r.at("order").at(0).get<int>());
      }
      ++checked;
    }
  }
  // Two meetings of twelve races each give 24.
  EXPECT_EQ(checked, 24);
}

TEST(GeneratedDayTest, EveryPatTypeLoadsThroughItsOwnReaders) {
  // Each PAT type gets its own folder, named with the process id so parallel runs do not collide;
  // one venue, three races, results only for races 1 and 2, and a fixed seed.
  for (int patType : {0, 1, 2}) {
    auto dir = std::filesystem::temp_directory_path() /
               ("tw_generated_day_" + std::to_string(::getpid()) + "_" + std::to_string(patType));
    fixture::DayOptions o;
    o.date = "20000109";
    o.venues = {6};
    o.races = 3;
    o.resultsUpto = 2;
    o.patType = patType;
    o.seed = 5;
    fixture::WriteDay(o, dir);
    for (int race = 1; race <= 3; ++race) {
      RaceState state;
      LoadRace(state, "61" + std::to_string(race), false, RaceFolders{dir.string() + "/", "", patType});
      EXPECT_TRUE(state.WakLoaded && state.UmaLoaded && state.TanLoaded && state.Fuk3Loaded) << patType;
      EXPECT_EQ(state.SeiLoaded, race <= 2) << patType << " race " << race;
      // Wide odds exist in the quinella files of PAT types 0 and 1 only.
      bool anyWide = false;
      // 153 is the number of pairs among 18 runners (18 · 17 / 2), the entry count scanned here.
      for (int k = 1; k <= 153; ++k) anyWide = anyWide || !Trim(state.CurUma->WideL(k)).empty();
      EXPECT_EQ(anyWide, patType != 2) << patType;
      if (race <= 2) {
        EXPECT_FALSE(state.CurSei->UmaHaito(1).empty());
        // Wide payouts are empty only for type 2, and trio payouts are present only for type 0.
        EXPECT_EQ(state.CurSei->WideHaito(1).empty(), patType == 2);
        EXPECT_EQ(state.CurSei->UmaFuk3Haito(1).empty(), patType != 0);
      }
    }
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace tw
