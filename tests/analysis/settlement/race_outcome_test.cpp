/*
 * Checks that OutcomeOf combines a parsed results file and a parsed odds file into one
 * RaceOutcome, and that Settle then pays, refunds, refuses or leaves open bets against it. Each
 * test writes description files with the fixture writer into its own temporary folder. The readers
 * parse those files and set the load flags, and then the outcome is built. The race identity comes
 * from the results file. Scratches and emptied brackets come from the odds file, so a missing
 * results file still yields scratches but no payouts.
 */
#include "analysis/settlement/race_outcome.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fixture/writer.h"
#include "patdata/readers/pat_flags.h"
#include "patdata/readers/pwak.h"
#include "patdata/readers/sei_reader.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class RaceOutcomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps concurrent test runs from sharing a folder; TearDown deletes the whole
    // folder afterwards.
    dir_ = fs::path(::testing::TempDir()) / ("outcome-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // These fields identify the race, and the outcome's RaceId is built from them, here "20240526",
  // "東京" and the race number.
  static json Header(int race) {
    return {{"Year", "2024"}, {"Month", "05"}, {"Day", "26"}, {"Baba", "東京"},
            {"Kaiji", "2"},   {"Nichi", "12"}, {"Race", race}};
  }
  // The file name is the kind plus "-test.jra". An empty version leaves the "version" key out
  // altogether, as the odds files here do.
  std::string Write(const std::string& kind, json fields, const std::string& version = "") {
    json d = {{"kind", kind}, {"file", kind + "-test.jra"}, {"fields", fields}};
    if (!version.empty()) d["version"] = version;
    return fixture::WriteDescriptionFile(d, dir_).string();
  }
  fs::path dir_;
};

TEST_F(RaceOutcomeTest, ReadsPayoutsDeadHeatsAndScratchesFromTheFiles) {
  json sei = Header(11);
  sei["Tan"] = {" 3", " 7"};
  sei["TanHaito"] = {"250", "1,230"};
  sei["Fuk"] = {" 3", " 7", " 5"};
  sei["FukHaito"] = {"120", "340", "180"};
  sei["WakRen"] = {"2-4"};
  sei["WakHaito"] = {"980"};
  sei["UmaRen"] = {"03-07"};
  sei["UmaHaito"] = {"1560"};
  sei["UmaTan"] = {"03-07", "07-03"};
  sei["UmaTanHaito"] = {"2100", "3050"};
  sei["UmaFuk3"] = {" 3- 5- 7"};
  sei["UmaFuk3Haito"] = {"4480"};
  json wak = Header(11);
  wak["Tosu"] = 10;
  // Ten entries for ten runners. The last two hold text instead of odds, and the outcome reads
  // them as scratches of horses 9 and 10.
  wak["Tan"] = {"  3.4", "  5.0", "  2.1", " 10.0", "  8.8", " 20.0", "  6.5", " 30.0", "ﾄﾘｹｼ", "ﾄﾘｹｼ"};

  PatFlags flags;
  pSei50 results;
  results.Pat_Sei(Write("Ks", sei, "50"), flags);
  ASSERT_TRUE(flags.SeiLoaded);
  pWak odds;
  odds.Pat_Wak(Write("Zo", wak), flags);
  ASSERT_TRUE(flags.WakLoaded);

  const RaceOutcome o = OutcomeOf(&results, &odds, 10);
  EXPECT_EQ(o.race, (RaceId{"20240526", "東京", 11}));
  EXPECT_TRUE(o.hasResults);
  // Two "Tan" entries make a dead heat for first, so the Win pool keeps both payouts in file
  // order.
  ASSERT_EQ(o.payouts[static_cast<int>(BetPool::Win)].size(), 2u);
  EXPECT_EQ(o.payouts[static_cast<int>(BetPool::Win)][1].numbers, std::vector<int>{7});
  // The payout text is kept as written, comma included; it is turned into yen only when a bet is
  // settled.
  EXPECT_EQ(o.payouts[static_cast<int>(BetPool::Win)][1].field, "1,230");
  // "07-03" keeps its order and drops the leading zeros, so the exacta's second entry is 7 then 3.
  EXPECT_EQ(o.payouts[static_cast<int>(BetPool::Exacta)][1].numbers, (std::vector<int>{7, 3}));
  EXPECT_EQ(o.payouts[static_cast<int>(BetPool::Trio)][0].numbers, (std::vector<int>{3, 5, 7}));
  // The results have no wide fields, so the pool stays empty instead of failing.
  EXPECT_EQ(o.payouts[static_cast<int>(BetPool::Wide)].size(), 0u);
  // Ten runners: horses 9 and 10 share bracket 8 and both are scratched.
  EXPECT_EQ(o.scratched, (std::set<int>{9, 10}));
  EXPECT_EQ(o.emptyBrackets, std::set<int>{8});

  const RaceId race{"20240526", "東京", 11};
  // 200 yen is two units of the 1,230 payout per 100 yen: 2 × 1230 = 2460.
  EXPECT_EQ(Settle({race, BetPool::Win, {7}, 200}, &o).returnYen, 2460);
  EXPECT_EQ(Settle({race, BetPool::Exacta, {7, 3}, 100}, &o).returnYen, 3050);
  // Horse 9 is scratched, so the pair is refunded even though horse 3 ran.
  EXPECT_EQ(Settle({race, BetPool::Quinella, {9, 3}, 300}, &o).status, SettleStatus::Refund);
  EXPECT_EQ(Settle({race, BetPool::BracketQuinella, {8, 1}, 300}, &o).status, SettleStatus::Refund);
  // Bracket 7 holds horses 7 and 8, which both ran, and the winning bracket pair was 2-4, so this
  // bet is a plain miss.
  EXPECT_EQ(Settle({race, BetPool::BracketQuinella, {7, 1}, 300}, &o).status, SettleStatus::Miss);
  // The wide block is there but empty: nothing to settle with yet.
  EXPECT_EQ(Settle({race, BetPool::Wide, {3, 7}, 100}, &o).status, SettleStatus::Open);
}

TEST_F(RaceOutcomeTest, ResultsNamingAnotherRaceAndBadPayoutFields) {
  json sei = Header(10);
  sei["Tan"] = {" 3"};
  sei["TanHaito"] = {"250"};
  sei["UmaRen"] = {"03-07"};
  sei["UmaHaito"] = {"1x60"};
  PatFlags flags;
  pSei98 results;
  results.Pat_Sei(Write("Ks", sei, "98"), flags);
  ASSERT_TRUE(flags.SeiLoaded);
  json wak = Header(11);
  wak["Tan"] = {"  3.4", "  5.0"};
  pWak odds;
  odds.Pat_Wak(Write("Zo", wak), flags);

  // The results name race 10 and the odds race 11; the outcome takes the results' race.
  const RaceOutcome o = OutcomeOf(&results, &odds, 2);
  EXPECT_EQ(o.race.race, 10);  // the race the results file names, not the odds file's
  // The bet names the odds file's race, 11, so Settle refuses it and quotes the race the results
  // belong to.
  const Settlement wrong = Settle({RaceIdOf(odds), BetPool::Win, {3}, 100}, &o);
  EXPECT_EQ(wrong.status, SettleStatus::Refused);
  EXPECT_NE(wrong.message.find("20240526 東京 10R"), std::string::npos) << wrong.message;

  const RaceId ten{"20240526", "東京", 10};
  EXPECT_EQ(Settle({ten, BetPool::Win, {3}, 100}, &o).status, SettleStatus::Hit);
  // "1x60" is not a number. The quinella is refused with the bad text quoted, while the win bet
  // above still settles.
  const Settlement bad = Settle({ten, BetPool::Quinella, {3, 7}, 100}, &o);
  EXPECT_EQ(bad.status, SettleStatus::Refused);
  EXPECT_NE(bad.message.find("1x60"), std::string::npos) << bad.message;
}

TEST_F(RaceOutcomeTest, NoResultsFileLeavesTheRaceOpen) {
  json wak = Header(11);
  wak["Tan"] = {"  3.4", "ﾄﾘｹｼ"};
  PatFlags flags;
  pWak odds;
  odds.Pat_Wak(Write("Zo", wak), flags);
  // With no results reader, scratches still come from the odds. A bet on scratched horse 2 stays
  // open and is not refunded.
  const RaceOutcome o = OutcomeOf(nullptr, &odds, 2);
  EXPECT_FALSE(o.hasResults);
  EXPECT_EQ(o.scratched, std::set<int>{2});
  EXPECT_EQ(Settle({RaceIdOf(odds), BetPool::Win, {2}, 100}, &o).status, SettleStatus::Open);
}

}  // namespace
}  // namespace tw
