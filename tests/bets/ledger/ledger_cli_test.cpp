// tarnwick-cli ledger, run in-process through the program's argument handling, on a real ledger.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/cli/command.h"
#include "bets/bet_file.h"
#include "bets/ledger/ledger.h"
#include "race_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Exit code and both captured streams of one run, so a step can parse out as JSON and print err
// when it fails.
struct Output {
  int rc;
  std::string out, err;
};

class LedgerCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named by process id so parallel test binaries get separate folders; leftovers of an earlier
    // run with that id are removed first.
    root_ = fs::path(::testing::TempDir()) / ("ledger-cli-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "bet");
    fs::create_directories(root_ / "odds");
    ledger_ = (root_ / "Ledger.sqlite").string();
  }
  void TearDown() override { fs::remove_all(root_); }

  Output Run(std::vector<std::string> args) {
    std::vector<std::string> all = {"ledger", "--ledger", ledger_};
    all.insert(all.end(), args.begin(), args.end());
    std::ostringstream out, err;
    const int rc = cli::RunProgram(all, out, err);
    return {rc, out.str(), err.str()};
  }

  fs::path root_;
  std::string ledger_;
};

BetRow Row(int race, std::string type, std::string a, std::string b, std::string amount) {
  BetRow r;
  r.venue = "東京";
  r.race = std::to_string(race);
  r.betType = std::move(type);
  r.first = std::move(a);
  r.second = std::move(b);
  r.odds = "5.0";
  r.amount = std::move(amount);
  r.caption = "東京 24年 05月 26日 2回 9日";
  return r;
}

// Race 11 gets odds and results (win 3 pays 210, place 7 pays 230, exacta 3>7) and race 12 gets
// none, so the win and place bets hit, the 7>3 exacta misses and the quinella stays open.
TEST_F(LedgerCliTest, ImportSettleShowAndExport) {
  BetList list;
  list.Append(Row(11, "単勝", "3", "", "1000"));
  list.Append(Row(11, "馬単", "7", "3", "500"));
  list.Append(Row(11, "複勝", "7", "", "300"));
  list.Append(Row(12, "馬連", "1", "2", "200"));
  ASSERT_EQ(SaveBetFile(list, (root_ / "bet").string() + "/", "20240526").status, BetFileResult::Status::Written);
  test::WriteRaceFiles(root_ / "odds", "5AB", 11, 11);

  Output r = Run({"import", "--bet-dir", (root_ / "bet").string()});
  ASSERT_EQ(r.rc, 0) << r.err;
  json j = json::parse(r.out);
  EXPECT_EQ(j["files"], 1);
  EXPECT_EQ(j["bets"], 4);
  // Importing again recognises the file and adds no bet.
  r = Run({"import", "--bet-dir", (root_ / "bet").string()});
  EXPECT_EQ(json::parse(r.out)["known"], 1);
  EXPECT_EQ(json::parse(r.out)["bets"], 0);

  r = Run({"settle", "--odds-dir", (root_ / "odds").string()});
  ASSERT_EQ(r.rc, 0) << r.err;
  j = json::parse(r.out);
  EXPECT_EQ(j["settled"], 3);
  EXPECT_EQ(j["hits"], 2);
  // 1000 yen on win 3 at 210 per 100 is 2,100; 300 on place 7 at 230 is 690.
  EXPECT_EQ(j["return"], 2100 + 690);
  EXPECT_EQ(json::parse(Run({"settle", "--odds-dir", (root_ / "odds").string()}).out)["settled"], 0);

  r = Run({"show", "--by", "pool", "--bets"});
  ASSERT_EQ(r.rc, 0) << r.err;
  j = json::parse(r.out);
  EXPECT_EQ(j["overall"]["bets"], 4);
  EXPECT_EQ(j["overall"]["settled"], 3);
  EXPECT_EQ(j["overall"]["open"], 1);
  // Stake counts the settled bets only, 1000 + 500 + 300, leaving out the open 200; profit is 2790
  // - 1800.
  EXPECT_EQ(j["overall"]["stake"], 1800);
  EXPECT_EQ(j["overall"]["return"], 2790);
  EXPECT_EQ(j["overall"]["profit"], 990);
  EXPECT_DOUBLE_EQ(j["overall"]["returnRate"].get<double>(), 2790.0 / 1800.0);
  EXPECT_DOUBLE_EQ(j["overall"]["hitRate"].get<double>(), 2.0 / 3.0);
  // Averaged over the two hits' payouts per 100 yen, not over yen returned.
  EXPECT_DOUBLE_EQ(j["overall"]["averagePayout"].get<double>(), (210.0 + 230.0) / 2);
  ASSERT_EQ(j["totals"].size(), 4u);
  EXPECT_EQ(j["totals"][0]["key"], "単勝");
  EXPECT_EQ(j["totals"][3]["key"], "馬単");
  EXPECT_EQ(j["totals"][3]["hits"], 0);
  ASSERT_EQ(j["balance"].size(), 1u);
  EXPECT_EQ(j["balance"][0]["balance"], 990);
  // Horse numbers are zero-padded and kept in the order bet.
  EXPECT_EQ(j["bets"][1]["combination"], "07-03");
  EXPECT_EQ(j["bets"][1]["status"], "miss");
  EXPECT_EQ(j["bets"][3]["status"], "open");

  r = Run({"export"});
  ASSERT_EQ(r.rc, 0) << r.err;
  // rfind at position 0 asserts that the output starts with this header.
  EXPECT_EQ(r.out.rfind("id,placed,date,venue,race,pool,combination,amount", 0), 0u);
  EXPECT_NE(r.out.find(",20240526,東京,11,単勝,03,1000,5.0,"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(",hit,2100,210,"), std::string::npos) << r.out;

  EXPECT_EQ(Run({"show", "--by", "week"}).rc, cli::kExitUsage);
  EXPECT_EQ(Run({"settle"}).rc, cli::kExitUsage);
}

// 8192 bytes of 'x' are no SQLite database; the error must name the damage on exactly one line.
TEST_F(LedgerCliTest, ADamagedLedgerIsOneClearLine) {
  fixture::WriteBytes(ledger_, std::string(8192, 'x'));
  const Output r = Run({"show"});
  EXPECT_EQ(r.rc, cli::kExitFailure);
  EXPECT_NE(r.err.find("壊れている"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
}

}  // namespace
}  // namespace tw
