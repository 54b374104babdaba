// The 収支 window on the screen: bets saved on the demo day's race 10 (which has results) and race
// 11 (which has none), settled when the meeting list is read again, then 予想 > 収支 opens the
// window with the totals, the bets behind the chosen total, the balance chart and the menus that
// run the model's commands.
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QMenuBar>

#include <gtest/gtest.h>

#include "app/desktop/demo_day_session.h"
#include "app/desktop/kit/grid_view.h"
#include "app/desktop/ledger_window.h"

namespace tw {
namespace {

class LedgerWindowTest : public DemoDaySession {
 protected:
  void SetUp() override {
    StartOnDemoDay("tw_ledger_window");
    state_.settings.PatBet() = (home_ / "bet").string() + "/";
    std::filesystem::create_directories(home_ / "bet");
    MainWindowModel& frm = *session_.MainModel();
    frm.SelectMeeting(1);
    for (int race : {10, 11}) {
      frm.SelectRace(race);
      frm.AddBet("単勝", "3", "", "", "4.2");
      frm.AddBet("馬連", "7", "3", "", "18.6");
      frm.UpdateBetTotals();
      frm.Run(MainCommand::SaveBets);
    }
    frm.LoadMeetingList();  // race 10's results settle its two bets
  }
};

TEST_F(LedgerWindowTest, OpensFromTheMenuWithTotalsBetsAndTheBalance) {
  EXPECT_EQ(session_.LedgerView(), nullptr);
  ASSERT_TRUE(session_.MainModel()->Enabled(MainCommand::LedgerWindow));
  session_.MainModel()->Run(MainCommand::LedgerWindow);
  LedgerWindow* window = session_.LedgerView();
  ASSERT_NE(window, nullptr);
  QApplication::processEvents();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("収支"));

  LedgerWindowModel& model = window->Model();
  ASSERT_EQ(model.Entries().size(), 4u);
  EXPECT_EQ(model.Overall().settled, 2);
  EXPECT_EQ(model.Overall().openBets, 2);
  EXPECT_EQ(model.Totals().DataRowCount(), 2);  // the day and the total
  EXPECT_EQ(model.Bets().DataRowCount(), 4);
  EXPECT_TRUE(window->Status()->text().contains(QStringLiteral("回収率")));

  QChart* chart = window->BalanceChart()->chart();
  ASSERT_EQ(chart->series().size(), 1);
  auto* line = qobject_cast<QLineSeries*>(chart->series().front());
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->count(), 1);
  EXPECT_EQ(line->at(0).y(), double(model.Overall().Profit()));

  // 表示 > 式別 from the window's own menu: the totals by pool.
  QAction* byPool = nullptr;
  for (QAction* action : window->menuBar()->findChildren<QAction*>())
    if (action->objectName() == "ByPool") byPool = action;
  ASSERT_NE(byPool, nullptr);
  byPool->trigger();
  EXPECT_EQ(model.Grouping(), LedgerGrouping::Pool);
  EXPECT_EQ(model.Totals().Text(1, kTotalKey), "単勝");
  EXPECT_EQ(model.Totals().Text(1, kTotalBets), "2");
  EXPECT_FALSE(byPool->isEnabled());
  window->close();
}

}  // namespace
}  // namespace tw
