// The simulator window on the screen: the form's fields reach the model, 実行 runs off the
// user-interface thread, and the tables and the balance chart show the report; a fault of the rule
// is the status line and runs nothing.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <atomic>

#include "app/desktop/simulator_window.h"
#include "platform/fake/fake_dialogs.h"

namespace tw {
namespace {

// A report of two races with one bet each, as the simulation would give it.
SimReport Canned(const SimulationRule& rule) {
  std::vector<SimRace> races(2);
  races[0] = {"20260103", "東京", 11, 16, {}};
  races[1] = {"20260104", "阪神", 9, 12, {}};
  SimCandidate hit;
  hit.pool = BetPool::Wide;
  hit.numbers = {3, 7, 0};
  hit.odds = 5.4;
  hit.p = 0.2;
  hit.value = 1.08;
  hit.popularity = 4;
  hit.per100 = 560;
  SimCandidate miss = hit;
  miss.numbers = {1, 2, 0};
  miss.per100 = 0;
  races[0].candidates = {hit};
  races[1].candidates = {miss};
  return StakeRaces(rule, races);
}

TEST(SimulatorWindow, TheFormRunsAndTheReportIsShown) {
  FakeDialogs dialogs;
  std::atomic<int> runs{0};
  SimulationRule seen;
  SimulatorWindow window(
      dialogs, [&](const SimulationRule& rule, const std::string&, Progress& progress, const std::function<bool()>&) {
        ++runs;
        seen = rule;
        progress.SetMaximum(2);
        progress.SetValue(2);
        return Canned(rule);
      });
  window.SetStartFolder(TW_SOURCE_DIR);
  window.show();
  auto* wide = window.findChild<QCheckBox*>(QStringLiteral("wide"));
  auto* amount = window.findChild<QLineEdit*>(QStringLiteral("Amount"));
  auto* status = window.findChild<QLabel*>(QStringLiteral("Status"));
  ASSERT_TRUE(wide && amount && status);
  wide->setChecked(true);
  amount->setText(QStringLiteral("300"));
  window.Button(SimulatorCommand::Run)->click();
  ASSERT_EQ(window.WaitForRun(60000), SimulatorModel::State::Finished);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seen.pools, (std::vector<BetPool>{BetPool::Quinella, BetPool::Wide}));
  EXPECT_EQ(seen.amount, 300);
  EXPECT_EQ(window.SummaryTable()->item(0, 0)->text(), QStringLiteral("合計"));
  EXPECT_EQ(window.SummaryTable()->item(0, 6)->text(), QStringLiteral("1,680"));  // 560 × 3
  EXPECT_EQ(window.BetTable()->rowCount(), 2);
  EXPECT_EQ(window.BetTable()->item(1, 11)->text(), QStringLiteral("1,080"));  // -300 + 1,680 - 300
  const auto series = window.BalanceChart()->chart()->series();
  ASSERT_EQ(series.size(), 1);
  EXPECT_EQ(static_cast<QLineSeries*>(series[0])->count(), 3);  // the start and two races
  EXPECT_TRUE(status->text().startsWith(QStringLiteral("回収率 280.0%")));
  EXPECT_TRUE(window.Button(SimulatorCommand::Run)->isEnabled());
  EXPECT_FALSE(window.Button(SimulatorCommand::Stop)->isEnabled());

  amount->setText(QStringLiteral("150"));
  window.Button(SimulatorCommand::Run)->click();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(status->text(), QStringLiteral("ルールの誤り: line 6: stake: '150' is not a multiple of 100 yen"));
}

}  // namespace
}  // namespace tw
