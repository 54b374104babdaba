#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/cli/args.h"
#include "app/cli/command.h"
#include "bets/bet_file.h"
#include "bets/bet_json.h"
#include "bets/bet_types.h"
#include "core/text/cp932.h"

namespace tw {
namespace {
namespace fs = std::filesystem;

struct Output {
  int rc;
  std::string out, err;
};

Output RunCommand(const std::string& name, const std::vector<std::string>& args) {
  for (const auto& c : cli::Commands()) {
    if (c.name != name) continue;
    std::ostringstream out, err;
    int rc = c.run(args, out, err);
    return {rc, out.str(), err.str()};
  }
  ADD_FAILURE() << "no command " << name;
  return {-1, "", ""};
}

const char* kBets = R"([
  {"venue": "東京", "race": "11", "type": "馬連", "first": "3", "second": "11", "odds": "2.0",
   "amount": "1000", "caption": "東京 05年 12月 04日 5回 2日"},
  {"venue": "東京", "race": 11, "type": "馬単", "first": 11, "second": 3, "odds": 4.0, "amount": 500,
   "caption": "東京 05年 12月 04日 5回 2日"},
  ["東京", "11", "単勝", "5", "", "", "ﾄﾘｹｼ", "300", "東京 05年 12月 04日 5回 2日"]
])";

class Cli : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tw_bets_cli_" + std::to_string(::getpid()) + "_" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
    bets = (dir / "bets.json").string();
    Write(bets, kBets);
  }
  void TearDown() override { fs::remove_all(dir); }
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  fs::path dir;
  std::string bets;
};

TEST_F(Cli, BetfileWritesTheNextFileAndPrintsItsPath) {
  std::ofstream(dir / "out" / "05120401.bet") << "old";
  Output o = RunCommand("betfile", {"--bets", bets, "--pat-bet", (dir / "out").string(), "--date", "20051204"});
  ASSERT_EQ(o.rc, 0) << o.err;
  const fs::path written = dir / "out" / "05120402.bet";
  EXPECT_EQ(o.out, written.string() + "\n");
  std::ifstream in(written, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = FromCp932(s.str());
  EXPECT_NE(text.find(" 11R  馬連   03-11               2.0    1000\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" 11R  馬単   11-03               4.0     500\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" 11R  単勝   05                  0.0     300\r\n"), std::string::npos) << text;
}

TEST_F(Cli, BetfileReportsAMissingFolderAndBadInput) {
  Output o = RunCommand("betfile", {"--bets", bets, "--pat-bet", (dir / "none").string(), "--date", "20051204"});
  EXPECT_EQ(o.rc, 1);
  EXPECT_NE(o.err.find("フォルダが見つかりません"), std::string::npos);
  Write(bets, R"([{"venue": "東京", "amout": "100"}])");
  o = RunCommand("betfile", {"--bets", bets, "--pat-bet", (dir / "out").string(), "--date", "20051204"});
  EXPECT_EQ(o.rc, 1);
  EXPECT_NE(o.err.find("unknown key \"amout\""), std::string::npos) << o.err;
  EXPECT_THROW(RunCommand("betfile", {"--bets", bets, "--pat-bet", (dir / "out").string(), "--date", "2005/12"}),
               cli::UsageError);
  EXPECT_TRUE(fs::is_empty(dir / "out"));
}

TEST_F(Cli, PlanPrintsTheAmountsOfTheCheckedRows) {
  Write(bets, R"([
    {"type": "馬連", "first": 3, "second": 11, "odds": "2.0"},
    {"type": "馬単", "first": 11, "second": 3, "odds": "4.0"},
    {"type": "単勝", "first": 5, "odds": "ﾄﾘｹｼ", "checked": false}
  ])");
  Output o = RunCommand("plan", {"--budget", "10000", "--method", "1", "--bets", bets});
  ASSERT_EQ(o.rc, 0) << o.err;
  const auto report = nlohmann::json::parse(o.out);
  ASSERT_EQ(report["amounts"].size(), 2u);
  EXPECT_EQ(report["amounts"][0]["index"], 0);
  EXPECT_EQ(report["amounts"][0]["amount"], 6700);
  EXPECT_EQ(report["amounts"][1]["amount"], 3300);
  o = RunCommand("plan", {"--budget", "10000", "--method", "0", "--bets", bets});
  EXPECT_EQ(nlohmann::json::parse(o.out)["amounts"][1]["amount"], 5000);
}

TEST_F(Cli, PlanFailuresGoToStandardError) {
  Output o = RunCommand("plan", {"--budget", "10000", "--method", "0", "--bets", bets});  // ﾄﾘｹｼ is checked
  EXPECT_EQ(o.rc, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find("投資計算 Err "), std::string::npos);
  Write(bets, R"([{"type": "単勝", "first": 5, "odds": "2.0", "checked": false}])");
  o = RunCommand("plan", {"--budget", "10000", "--method", "0", "--bets", bets});
  EXPECT_EQ(o.rc, 1);
  EXPECT_NE(o.err.find("計算対象の買目がありません"), std::string::npos);
  EXPECT_THROW(RunCommand("plan", {"--budget", "10000", "--method", "2", "--bets", bets}), cli::UsageError);
}

TEST(BetJson, ReadsObjectsAndColumnArrays) {
  BetList list = ParseBetListJson(
      R"({"bets": [["東京", "11", "馬連", "3", "11", "", "12.3", "1000", "c"],
                   {"type": "ﾜｲﾄﾞ", "odds": 4.5, "selected": true, "checked": false, "third": null}]})");
  ASSERT_EQ(list.Size(), 2u);
  EXPECT_EQ(list.At(0).caption, "c");
  EXPECT_TRUE(list.At(0).checked);
  EXPECT_EQ(list.At(1).odds, "4.5");
  EXPECT_TRUE(list.At(1).selected);
  EXPECT_FALSE(list.At(1).checked);
  for (const char* bad : {"{", "{}", "[1]", R"([["a"]])", R"([{"odds": [1]}])", R"([{"checked": 1}])"})
    EXPECT_THROW(ParseBetListJson(bad), BetJsonError) << bad;
  std::string many = "[";
  for (int i = 0; i < 901; ++i) many += std::string(i ? "," : "") + "{}";
  EXPECT_THROW(ParseBetListJson(many + "]"), BetJsonError);
}

TEST(BetJson, HandOverRowsAreCheckedAndOrderedAsAddBetOrdersThem) {
  BetList rows = ParseBetListJson(R"([
    {"race": "０１", "type": "馬連", "first": "11", "second": "3", "amount": "1000"},
    {"race": 2, "type": "３連複", "first": 12, "second": 3, "third": 7},
    {"race": 3, "type": "枠連", "first": 8, "second": 8, "checked": false}
  ])");
  BetList list = PrepareHandOverList(rows);
  ASSERT_EQ(list.Size(), 3u);
  EXPECT_EQ(list.At(0).race, "1");
  EXPECT_EQ(list.At(0).first, "3");
  EXPECT_EQ(list.At(0).second, "11");
  EXPECT_EQ(list.At(1).first + list.At(1).second + list.At(1).third, "030712");
  EXPECT_EQ(list.At(2).first + "-" + list.At(2).second, "8-8");
  EXPECT_FALSE(list.At(2).checked);

  // Every row that passes gives a 44-byte line: all races, every type, the widest numbers.
  for (int race = 1; race <= 12; ++race)
    for (auto type : kBetTypes) {
      BetRow row;
      row.race = std::to_string(race);
      row.betType = std::string(type);
      row.first = type == kBracketQuinella ? "8" : "18";
      if (!IsSingleHorseType(type)) row.second = type == kBracketQuinella ? "1" : "10";
      if (type == kTrio) row.third = "1";
      row.odds = "99999999999.9";
      row.amount = "999999";
      BetList one;
      one.Append(row);
      const std::string line = BetLine(PrepareHandOverList(one).At(0));
      EXPECT_EQ(ToCp932(line).size(), 44u) << line;
    }

  const char* bad[] = {
      R"([{"race": 1, "type": "馬複", "first": 1, "second": 2}])",             // unknown type
      R"([{"race": 13, "type": "単勝", "first": 1}])",                          // race
      R"([{"race": 1, "type": "単勝", "first": 19}])",                          // horse
      R"([{"race": 1, "type": "単勝", "first": 1, "second": 2}])",              // extra number
      R"([{"race": 1, "type": "枠連", "first": 9, "second": 1}])",              // bracket
      R"([{"race": 1, "type": "馬連", "first": 4, "second": 4}])",              // same horse
      R"([{"race": 1, "type": "ﾜｲﾄﾞ", "first": 4}])",                           // missing number
      R"([{"race": 1, "type": "３連複", "first": 1, "second": 2, "third": 2}])",  // same horse
      R"([{"race": 1, "type": "単勝", "first": "1a"}])",                        // not a number
      R"([{"race": 1, "type": "単勝", "first": 1, "amount": "1000000"}])",      // seven digits
      R"([{"race": 1, "type": "単勝", "first": 1, "amount": "1,000"}])",
      R"([{"race": 1, "type": "単勝", "first": 1, "odds": "100000000000"}])",     // wider than the field
      R"([{"race": 1, "type": "単勝", "first": 1, "odds": -2}])"};
  for (const char* json : bad) EXPECT_THROW(PrepareHandOverList(ParseBetListJson(json)), BetJsonError) << json;
}

}  // namespace
}  // namespace tw
