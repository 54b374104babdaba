#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/cli/prediction_json.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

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
  const nlohmann::json j = cli::PredictionJson(race);
  const auto& hon = j["YosouHon"];
  ASSERT_FALSE(hon.contains("error")) << hon.dump();
  EXPECT_TRUE(hon["OdzFile"]);
  EXPECT_EQ(hon["Uma"].size(), 9u);
  EXPECT_EQ(hon["Mark"][0], "◎");
  EXPECT_EQ(hon["UmaRen"].size(), 8u);
  EXPECT_EQ(hon["Ninki"].size(), static_cast<std::size_t>(race.RunnerCount));
  EXPECT_EQ(hon["PatternKeyText"].get<std::string>().size(), 6u);
  EXPECT_EQ(hon["PatternRecord"].get<std::string>().size(), 23u);  // 19 characters, the verdict in UTF-8
  EXPECT_EQ(hon["GradeText"].get<std::string>().substr(0, 1), hon["PatternRecord"].get<std::string>().substr(7, 1));
  EXPECT_GE(hon["DepthStart"].get<int>(), 1);
  EXPECT_GE(hon["OddsCount"].get<int>(), 2);
  EXPECT_TRUE(hon.contains("Caption"));
  EXPECT_TRUE(hon.contains("TanStd"));
  const auto& ana = j["YosouAna"];
  ASSERT_FALSE(ana.contains("error")) << ana.dump();
  EXPECT_TRUE(ana["OdzFile"]);
  EXPECT_EQ(ana["AtPoint"].size(), static_cast<std::size_t>(race.RunnerCount));
  EXPECT_EQ(ana["Hyoka"].get<std::string>().front(), '(');
}

TEST(PredictionJson, ModelThatCannotPredictShowsItsError) {
  const fs::path dir = fs::temp_directory_path() / ("tw_pred_json_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string bytes;
  {
    std::ifstream in(fs::path(TW_SOURCE_DIR) / "data" / "demo" / "Zo-571.jra", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (int i = 1; i <= 18; ++i) bytes.replace(142 + 18 * (i - 1) + 3, 5, "     ");
  std::ofstream(dir / "Zo-571.jra", std::ios::binary) << bytes;
  RaceState race;
  LoadRace(race, "571", false, DemoFolders(dir.string() + "/"));
  ASSERT_TRUE(race.WakLoaded);
  const nlohmann::json j = cli::PredictionJson(race);
  ASSERT_TRUE(j["YosouHon"].contains("error"));
  EXPECT_EQ(j["YosouHon"]["error"]["number"], 11);
  EXPECT_FALSE(j["YosouAna"].contains("error"));
  EXPECT_FALSE(j["YosouAna"]["OdzFile"]);  // 18 runners and no quinella file
  fs::remove_all(dir);

  RaceState empty;
  EXPECT_TRUE(cli::PredictionJson(empty)["YosouAna"].contains("error"));
}

}  // namespace
}  // namespace tw
