/*
 * Checks the JSON that cli::PredictionJson builds from a loaded RaceState. The demo race 57B gives
 * both the main-paper and the longshot prediction with no error. A copy of race 571 with part of
 * each of 18 records blanked makes the main-paper model return an error object with number 11. The
 * longshot model still predicts from that copy, but not from combination odds. A RaceState that
 * was never loaded gives an error for the longshot model.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/cli/prediction_json.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Folders for LoadRace with only OddsDir and PatType set; both callers pass a folder path that
// ends in '/'.
RaceFolders DemoFolders(const std::string& dir) {
  RaceFolders f;
  f.OddsDir = dir;
  f.PatType = 0;
  return f;
}

TEST(PredictionJson, BothModelsOfADemoRace) {
  RaceState race;
  LoadRace(race, "57B", false, DemoFolders(std::string(TW_SOURCE_DIR) + "/data/demo/"));
  ASSERT_TRUE(race.WakLoaded);
  const nlohmann::ordered_json j = cli::PredictionJson(race);
  const auto& hon = j["mainPaperPrediction"];
  ASSERT_FALSE(hon.contains("error")) << hon.dump();
  EXPECT_TRUE(hon["fromCombinationOdds"]);
  EXPECT_EQ(hon["pickHorse"].size(), 9u);
  EXPECT_EQ(hon["pickMark"][0], "◎");
  EXPECT_EQ(hon["quinellaPick"].size(), 8u);
  EXPECT_EQ(hon["horseByPopularity"].size(), static_cast<std::size_t>(race.RunnerCount));
  EXPECT_EQ(hon["patternKeyText"].get<std::string>().size(), 6u);
  EXPECT_EQ(hon["patternRecord"].get<std::string>().size(), 23u);  // 19 characters, the verdict in UTF-8
  // Compares single bytes: the first byte of gradeText must equal byte 7 of patternRecord.
  EXPECT_EQ(hon["gradeText"].get<std::string>().substr(0, 1), hon["patternRecord"].get<std::string>().substr(7, 1));
  EXPECT_GE(hon["depthStart"].get<int>(), 1);
  EXPECT_GE(hon["runnersWithOdds"].get<int>(), 2);
  EXPECT_TRUE(hon.contains("caption"));
  EXPECT_TRUE(hon.contains("standardValue"));
  const auto& ana = j["longshotPrediction"];
  ASSERT_FALSE(ana.contains("error")) << ana.dump();
  EXPECT_TRUE(ana["fromCombinationOdds"]);
  EXPECT_EQ(ana["popularityGap"].size(), static_cast<std::size_t>(race.RunnerCount));
  EXPECT_EQ(ana["verdict"].get<std::string>().front(), '(');
}

TEST(PredictionJson, ModelThatCannotPredictShowsItsError) {
  // A per-process temporary folder, removed first so files left by an earlier run cannot take part
  // in this load.
  const fs::path dir = fs::temp_directory_path() / ("tw_pred_json_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string bytes;
  {
    std::ifstream in(fs::path(TW_SOURCE_DIR) / "data" / "demo" / "Zo-571.jra", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Overwrites 5 bytes with spaces in each of 18 records laid out at a fixed offset and an 18-byte
  // stride, so the file keeps its length. This blanking is what the main-paper model cannot
  // predict from.
  for (int i = 1; i <= 18; ++i) bytes.replace(142 + 18 * (i - 1) + 3, 5, "     ");
  std::ofstream(dir / "Zo-571.jra", std::ios::binary) << bytes;
  RaceState race;
  LoadRace(race, "571", false, DemoFolders(dir.string() + "/"));
  ASSERT_TRUE(race.WakLoaded);
  const nlohmann::ordered_json j = cli::PredictionJson(race);
  ASSERT_TRUE(j["mainPaperPrediction"].contains("error"));
  EXPECT_EQ(j["mainPaperPrediction"]["error"]["number"], 11);
  EXPECT_FALSE(j["longshotPrediction"].contains("error"));
  EXPECT_FALSE(j["longshotPrediction"]["fromCombinationOdds"]);  // 18 runners and no quinella file
  fs::remove_all(dir);

  // A RaceState that LoadRace never filled.
  RaceState empty;
  EXPECT_TRUE(cli::PredictionJson(empty)["longshotPrediction"].contains("error"));
}

}  // namespace
}  // namespace tw
