/*
 * Checks the ledger window model over hand-made entries and over a ledger file in a per-process
 * temporary folder. The tests cover the totals grid by day, month, pool and venue, the bets grid
 * that follows the chosen totals row, and the running balance. They also check which commands are
 * enabled, CSV export through a fake folder dialog, the message for a damaged file, and a settle
 * service run once. Services() ties the fake dialogs and the ledger path together, and each model
 * reads the ledger only when told to reload.
 */
#include "windows/ledger/ledger_window_model.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/fake/fake_dialogs.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The return follows the settlement rules: a hit pays payout × amount / 100, so 250 on 1000 yen
// gives 2,500. A refund returns the stake, and anything else returns 0.
LedgerEntry Entry(std::string date, std::string venue, int race, BetPool pool, std::array<int, 3> numbers,
                  std::int64_t amount, SettleStatus status, std::int64_t payout = 0) {
  LedgerEntry e;
  e.placedAt = "2024-05-26 10:00:00";
  e.race = RaceId{std::move(date), std::move(venue), race};
  e.pool = pool;
  e.numbers = numbers;
  e.amount = amount;
  e.odds = 5.0;
  e.target = "24052601.bet";
  e.status = status;
  e.payoutPer100 = status == SettleStatus::Hit ? payout : 0;
  e.returnYen = status == SettleStatus::Hit ? payout * amount / 100 : status == SettleStatus::Refund ? amount : 0;
  return e;
}

// The trailing comments give each entry's profit. The open Trio bet is in no profit and only shows
// in the open column.
std::vector<LedgerEntry> Sample() {
  return {
      Entry("20240525", "東京", 11, BetPool::Win, {3}, 1000, SettleStatus::Hit, 250),        // +1500
      Entry("20240525", "東京", 11, BetPool::Quinella, {3, 7}, 500, SettleStatus::Miss),     // -500
      Entry("20240526", "京都", 10, BetPool::Exacta, {7, 3}, 200, SettleStatus::Hit, 3050),  // +5900
      Entry("20240526", "京都", 10, BetPool::Win, {12}, 300, SettleStatus::Refund),          // 0
      Entry("20240601", "東京", 1, BetPool::Win, {1}, 400, SettleStatus::Miss),              // -400
      Entry("20240601", "東京", 2, BetPool::Trio, {1, 2, 3}, 100, SettleStatus::Open),
  };
}

class LedgerWindowModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("ledger-window-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  LedgerWindowServices Services() { return {dialogs_, dir_ / kLedgerFileName, {}, ""}; }
  static std::vector<std::string> Row(GridModel& grid, int row) {
    std::vector<std::string> texts;
    for (int c = 0; c < grid.ColumnCount(); ++c) texts.push_back(grid.Text(row, c));
    return texts;
  }

  fs::path dir_;
  FakeDialogs dialogs_;
};

TEST_F(LedgerWindowModelTest, TotalsByDayMonthPoolAndTheBetsBehindThem) {
  LedgerWindowModel model(Services());
  model.Show(Sample());
  GridModel& totals = model.Totals();
  ASSERT_EQ(totals.DataRowCount(), 4);  // three days and the total
  // Stake 1,500 with return 2,500 gives +1,000 and 2500 / 1500 = 166.7%. One hit out of two gives
  // 50.0%, and the hit paid 250.
  EXPECT_EQ(Row(totals, 1),
            (std::vector<std::string>{"2024-05-25", "2", "1,500", "2,500", "+1,000", "166.7%", "50.0%", "250", ""}));
  EXPECT_EQ(Row(totals, 2),
            (std::vector<std::string>{"2024-05-26", "2", "500", "6,400", "+5,900", "1280.0%", "100.0%", "3,050", ""}));
  // The open 100-yen bet is left out of the stake of 400. With no hit the payout column shows "-".
  EXPECT_EQ(Row(totals, 3),
            (std::vector<std::string>{"2024-06-01", "2", "400", "0", "-400", "0.0%", "0.0%", "-", "1件 100"}));
  // Stake 2,400 excludes the open bet, and 8,900 / 2,400 = 370.8%. The hit rate is 2 of 4 decided
  // bets because the refund counts as neither. The average payout is (250 + 3,050) / 2 = 1,650.
  EXPECT_EQ(Row(totals, 4),
            (std::vector<std::string>{"合計", "6", "2,400", "8,900", "+6,500", "370.8%", "50.0%", "1,650", "1件 100"}));
  // The latest day is chosen first; the total line lists every bet.
  EXPECT_EQ(model.ChosenTotal(), 3);
  EXPECT_EQ(model.Bets().DataRowCount(), 2);
  model.Totals().Press(4, 0, MouseButton::Left);
  EXPECT_EQ(model.Bets().DataRowCount(), 6);
  model.Totals().Press(2, 3, MouseButton::Left);
  ASSERT_EQ(model.Bets().DataRowCount(), 2);
  // The return 6,100 is 3,050 × 200 / 100.
  EXPECT_EQ(Row(model.Bets(), 1), (std::vector<std::string>{"2024/05/26", "京都", "10", "馬単", "07-03", "200", "5.0",
                                                            "的中", "6,100", "24052601.bet"}));
  EXPECT_EQ(model.Bets().Text(2, kBetResult), "返還");

  // ByDay is off because it is the current grouping.
  EXPECT_FALSE(model.Commands().Enabled(LedgerCommand::ByDay));
  model.Run(LedgerCommand::ByMonth);
  EXPECT_EQ(model.Totals().DataRowCount(), 3);
  EXPECT_EQ(model.Totals().Text(1, kTotalKey), "2024-05");
  // May holds both May days: +1,000 and +5,900 give +6,900.
  EXPECT_EQ(model.Totals().Text(1, kTotalProfit), "+6,900");
  model.Run(LedgerCommand::ByPool);
  // Four pools and the total line. Win has three bets: one hit, one miss and one refund, which
  // gives 1 of 2 decided.
  ASSERT_EQ(model.Totals().DataRowCount(), 5);
  EXPECT_EQ(model.Totals().Text(1, kTotalKey), "単勝");
  EXPECT_EQ(model.Totals().Text(1, kTotalBets), "3");
  EXPECT_EQ(model.Totals().Text(1, kTotalHitRate), "50.0%");  // the refund is neither hit nor miss
  model.Run(LedgerCommand::ByVenue);
  EXPECT_EQ(model.Totals().Text(1, kTotalKey), "京都");

  ASSERT_EQ(model.Balance().size(), 3u);
  // A running balance by day: 1,000, then +5,900 gives 6,900, then −400 gives 6,500.
  EXPECT_EQ(model.Balance()[0].balance, 1000);
  EXPECT_EQ(model.Balance()[1].balance, 6900);
  EXPECT_EQ(model.Balance()[2].balance, 6500);
}

TEST_F(LedgerWindowModelTest, ReadsTheLedgerExportsCsvAndSaysWhenTheLedgerIsDamaged) {
  {
    // The scope ends the Ledger before the model opens the same file.
    Ledger ledger(dir_ / kLedgerFileName);
    std::vector<LedgerEntry> entries = Sample();
    ledger.Record(entries);
  }
  LedgerWindowModel model(Services());
  model.Reload();
  EXPECT_EQ(model.Entries().size(), 6u);
  EXPECT_NE(model.Message().find("回収率 370.8%"), std::string::npos) << model.Message();
  ASSERT_TRUE(model.Commands().Enabled(LedgerCommand::ExportCsv));
  dialogs_.folderAnswers.push_back(dir_.string());
  model.Run(LedgerCommand::ExportCsv);
  std::ifstream csv(dir_ / "収支.csv");
  std::stringstream read;
  read << csv.rdbuf();
  const std::string text = read.str();
  // Seven lines: one for each of the six entries plus one more.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
  EXPECT_NE(text.find(",京都,10,馬単,07-03,200,5.0,"), std::string::npos);
  // Without settle service or bet folder the commands say why they are off.
  EXPECT_FALSE(model.Commands().Enabled(LedgerCommand::Settle));
  EXPECT_FALSE(model.Commands().Enabled(LedgerCommand::Import));

  fs::remove(dir_ / kLedgerFileName);
  {
    std::ofstream damaged(dir_ / kLedgerFileName, std::ios::binary);
    // Replaces the ledger with 8192 bytes of 'x'. Reload must then empty the model, show one
    // message and turn export off.
    damaged << std::string(8192, 'x');
  }
  dialogs_.messages.clear();
  model.Reload();
  EXPECT_TRUE(model.Entries().empty());
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.messages[0].text.find("壊れている"), std::string::npos);
  EXPECT_FALSE(model.Commands().Enabled(LedgerCommand::ExportCsv));
}

TEST_F(LedgerWindowModelTest, SettleRunsTheServiceOnceAndShowsTheNewTotals) {
  {
    Ledger ledger(dir_ / kLedgerFileName);
    std::vector<LedgerEntry> entries = {
        Entry("20240601", "東京", 2, BetPool::Trio, {1, 2, 3}, 100, SettleStatus::Open)};
    ledger.Record(entries);
  }
  LedgerWindowServices services = Services();
  int runs = 0;
  // Counts its runs and settles every open entry as a hit paying 4,480 per 100 yen. With the
  // single 100-yen bet the return is 4,480.
  services.settle = [&](Ledger& ledger) {
    ++runs;
    SettleReport r;
    for (const LedgerEntry& e : ledger.OpenEntries())
      if (ledger.Settle(e.id, Settlement{SettleStatus::Hit, 4480, 4480, ""}, "now")) ++r.settled;
    r.returned = 4480 * r.settled;
    return r;
  };
  LedgerWindowModel model(std::move(services));
  model.Reload();
  EXPECT_EQ(model.Totals().Text(1, kTotalOpen), "1件 100");
  model.Run(LedgerCommand::Settle);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(model.Totals().Text(1, kTotalReturn), "4,480");
  EXPECT_EQ(model.Message(), "1 件を精算しました（払戻 4,480円）。");
}

}  // namespace
}  // namespace tw
