// The rule simulator over a generated season of saved archives against a hand-written check of the
// same rule, worked out from the generator's own record of each race (its win probabilities, the
// odds the generator derived from them, the finishing order and the payouts).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "analysis/simulation/simulator.h"
#include "fixture/odds_model.h"
#include "fixture/season_archives.h"
#include "platform/lzh/lzh_archiver.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class SimulatorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new fs::path(fs::temp_directory_path() / ("tw_simulator_" + std::to_string(::getpid())));
    fs::remove_all(*root_);
    fixture::DayOptions first;
    first.date = "20260124";  // two months: January and February
    first.venues = {5, 9};
    first.seed = 77;
    LzhArchiver archiver;
    season_ = new fixture::SeasonArchives(fixture::WriteSeasonArchives(first, 6, *root_ / "season", archiver));
  }
  static void TearDownTestSuite() {
    fs::remove_all(*root_);
    delete root_;
    delete season_;
  }

  static SimReport Run(const SimulationRule& rule) {
    const fs::path work = *root_ / "work";
    fs::create_directories(work);
    BatchRunner runner(RaceFolders{"", work.string() + "/", 0});
    SavedOddsFolders folders;
    folders.SaveDir = work.string() + "/";
    folders.WorkDir = work / "Lzh";
    LzhArchiver archiver;
    return RunSimulation(rule, runner, (*root_ / "season").string(), SavedOddsExtractor(folders, archiver), nullptr);
  }

  static fs::path* root_;
  static fixture::SeasonArchives* season_;
};
fs::path* SimulatorTest::root_ = nullptr;
fixture::SeasonArchives* SimulatorTest::season_ = nullptr;

// The rank of each odds among those above 0: 1 + how many are lower.
std::vector<int> Ranks(const std::vector<double>& odds) {
  std::vector<int> ranks;
  for (double o : odds) {
    int rank = 1;
    for (double other : odds)
      if (other > 0 && other < o) ++rank;
    ranks.push_back(rank);
  }
  return ranks;
}

struct HandTotals {
  std::int64_t races = 0, bets = 0, hits = 0, stake = 0, payout = 0;
};

TEST_F(SimulatorTest, FlatStakesAgreeToTheYenWithAHandWrittenCheck) {
  const SimulationRule rule = ParseRule(
      "pools = win, quinella\n"
      "popularity = 1-2\n"
      "odds = -20\n"
      "runners = 10-18\n"
      "venues = 東京\n"
      "stake = flat 200\n");

  // The rule by hand: at 東京, in races of 10 to 18 runners, the two most popular horses to win
  // and the two most popular quinella pairs, each at odds of 20 or less, 200 yen a bet.
  HandTotals total;
  std::map<std::string, HandTotals> byMonth;
  std::map<std::string, HandTotals> byPool;
  std::int64_t balance = 0, peak = 0, drawdown = 0, run = 0, longest = 0, racesRun = 0;
  for (const fs::path& summary : season_->summaries) {  // day order
    std::ifstream in(summary);
    const nlohmann::json day = nlohmann::json::parse(in);
    const std::string date = day["date"];
    const std::string month = date.substr(0, 4) + "-" + date.substr(4, 2);
    for (const nlohmann::json& meeting : day["meetings"]) {
      if (meeting["name"] != "東京") continue;
      for (const nlohmann::json& race : meeting["races"]) {
        const int runners = race["runners"];
        if (!race.contains("order") || runners < 10) continue;
        ++racesRun;
        const std::vector<double> p = race["probabilities"];
        const std::vector<int> order = race["order"];
        const fixture::RaceOdds odds = fixture::ComputeOdds(p);
        bool any = false;
        auto bet = [&](const std::string& pool, bool hit, std::int64_t per100) {
          const std::int64_t returned = hit ? per100 * 2 : 0;
          for (HandTotals* t : {&total, &byMonth[month], &byPool[pool]}) {
            ++t->bets;
            t->hits += hit ? 1 : 0;
            t->stake += 200;
            t->payout += returned;
          }
          balance += returned - 200;
          run = hit ? 0 : run + 1;
          longest = std::max(longest, run);
          any = true;
        };
        const std::vector<int> winRank = Ranks(odds.win);
        for (int h = 1; h <= runners; ++h) {
          const double o = odds.win[h - 1];
          if (o > 0 && winRank[h - 1] <= 2 && o <= 20) bet("win", order[0] == h, race["payouts"]["win"]);
        }
        std::vector<double> pairOdds;
        for (const fixture::PairOdds& q : odds.quinella) pairOdds.push_back(q.odds);
        const std::vector<int> pairRank = Ranks(pairOdds);
        for (std::size_t i = 0; i < odds.quinella.size(); ++i) {
          const fixture::PairOdds& q = odds.quinella[i];
          const bool hit =
              (q.first == order[0] && q.second == order[1]) || (q.first == order[1] && q.second == order[0]);
          if (q.odds > 0 && pairRank[i] <= 2 && q.odds <= 20) bet("quinella", hit, race["payouts"]["quinella"]);
        }
        if (any) {
          ++total.races;
          ++byMonth[month].races;
          peak = std::max(peak, balance);
          drawdown = std::max(drawdown, peak - balance);
        }
      }
    }
  }
  ASSERT_GT(total.bets, 50);
  ASSERT_GT(total.hits, 5);

  const SimReport report = Run(rule);
  EXPECT_TRUE(report.errors.empty());
  EXPECT_EQ(report.racesRun, racesRun);
  EXPECT_EQ(report.total.races, total.races);
  EXPECT_EQ(report.total.bets, total.bets);
  EXPECT_EQ(report.total.hits, total.hits);
  EXPECT_EQ(report.total.stake, total.stake);
  EXPECT_EQ(report.total.payout, total.payout);
  EXPECT_EQ(report.maxDrawdown, drawdown);
  EXPECT_EQ(report.longestLosingRun, longest);
  ASSERT_EQ(report.byMonth.size(), byMonth.size());
  for (const auto& [month, t] : byMonth) {
    SCOPED_TRACE(month);
    const SimTotals& s = report.byMonth.at(month);
    EXPECT_EQ(s.races, t.races);
    EXPECT_EQ(s.bets, t.bets);
    EXPECT_EQ(s.hits, t.hits);
    EXPECT_EQ(s.payout, t.payout);
  }
  for (BetPool pool : {BetPool::Win, BetPool::Quinella}) {
    const HandTotals& t = byPool[std::string(BetPoolName(pool))];
    EXPECT_EQ(report.byPool.at(pool).bets, t.bets);
    EXPECT_EQ(report.byPool.at(pool).payout, t.payout);
  }
  // The bet list adds up to the totals, and the balance chart ends where the bets do.
  std::int64_t stake = 0, payout = 0;
  for (const SimBet& b : report.bets) {
    stake += b.amount;
    payout += b.payout;
    EXPECT_EQ(b.venue, "東京");
  }
  EXPECT_EQ(stake, total.stake);
  EXPECT_EQ(payout, total.payout);
  ASSERT_FALSE(report.balance.empty());
  EXPECT_EQ(report.balance.back().balance, total.payout - total.stake);
  EXPECT_EQ(report.bets.back().balance, total.payout - total.stake);
}

TEST_F(SimulatorTest, StakesFollowTheRule) {
  // Equal return: every hit returns at least the aim, and 100 yen less would not.
  const SimReport equal = Run(ParseRule("pools = quinella\npopularity = 1-3\nstake = equal 5000\n"));
  ASSERT_GT(equal.bets.size(), 10u);
  for (const SimBet& b : equal.bets) {
    EXPECT_GE(b.odds * static_cast<double>(b.amount), 5000 - 1e-6) << b.combination;
    if (b.amount > 100) EXPECT_LT(b.odds * static_cast<double>(b.amount - 100), 5000) << b.combination;
  }
  // Kelly with a cap per race: only overlays, no race above the cap, stakes in hundreds.
  const SimReport kelly = Run(
      ParseRule("pools = wide, quinella, trio\nfair = discounted\nstake = kelly 0.5\nbankroll = 200000\ncap = 3000\n"));
  ASSERT_FALSE(kelly.bets.empty());
  std::map<std::string, std::int64_t> perRace;
  for (const SimBet& b : kelly.bets) {
    EXPECT_GT(b.value, 1.0) << b.combination;
    EXPECT_EQ(b.amount % 100, 0);
    perRace[b.date + b.venue + std::to_string(b.race)] += b.amount;
  }
  for (const auto& [race, spent] : perRace) EXPECT_LE(spent, 3000) << race;
  EXPECT_EQ(kelly.bets.back().balance, 200000 + kelly.total.payout - kelly.total.stake);
  // A condition that nothing meets: races are run, nothing is bet.
  const SimReport none = Run(ParseRule("pools = win\nodds = 5000-\nstake = flat 100\n"));
  EXPECT_GT(none.racesRun, 100);
  EXPECT_EQ(none.total.bets, 0);
  EXPECT_TRUE(none.balance.empty());
}

TEST_F(SimulatorTest, AFolderThatIsNotThereIsOneError) {
  BatchRunner runner(RaceFolders{"", (*root_ / "w2/").string(), 0});
  EXPECT_THROW(RunSimulation(ParseRule("pools = win\nstake = flat 100\n"), runner, (*root_ / "none").string(),
                             ArchiveExtractor(), nullptr),
               std::runtime_error);
}

}  // namespace
}  // namespace tw
