// frmNinki and frmNinki3 on the screen: each table opened from the race card's tool bar on the demo
// day (東京 10R, 18 runners), the horse steps, the 単 toggle and 買目追加 into the main window's bet
// list, the trio window's horse list, and both windows closed by loading another race, on the
// offscreen platform.
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/desktop/demo_day_session.h"
#include "app/desktop/kit/grid_view.h"
#include "app/desktop/kit/window_fit.h"
#include "app/desktop/popularity_window.h"
#include "app/desktop/trio_popularity_window.h"
#include "base/text/width.h"

namespace tw {
namespace {

class PopularityWindowTest : public DemoDaySession {
 protected:
  void SetUp() override {
    StartOnDemoDay("tw_popularity_window");
    ChooseMeeting(1);
    card_ = ChooseRace(10);
    ASSERT_NE(card_, nullptr);
    ASSERT_EQ(session_.MainModel()->Race().RunnerCount, 18);
  }
  void Click(const char* name) {
    auto* button = card_->findChild<QToolButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  const BetList& Bets() { return session_.MainModel()->Bets().List(); }

  RaceCardWindow* card_ = nullptr;
};

TEST_F(PopularityWindowTest, EachTableOpensFromTheRaceCardInOneWindow) {
  EXPECT_EQ(session_.Popularity(), nullptr);
  Click("ShowAxisViewButton");
  PopularityWindow* window = session_.Popularity();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->objectName(), "frmNinki");
  EXPECT_EQ(window->Model().Shown(), PopularityTableModel::Table::Axis);
  EXPECT_EQ(window->windowTitle().toStdString().rfind(ToFullWidth("1枠 1番 "), 0), 0u)
      << window->windowTitle().toStdString();
  EXPECT_EQ(window->height(), TwipsToPixels(6815));
  EXPECT_TRUE(window->WinCheck()->isEnabled());
  ASSERT_EQ(window->Panels().size(), 4u);
  EXPECT_EQ(window->Panels()[3]->text().toStdString(), session_.MainModel()->Race().CurWak->GetOddsTime() + " 現在");
  EXPECT_EQ(window->Grid()->Grid().DataRowCount(), 18);

  // Box: the horses marked on the race card.
  GridModel& cardGrid = card_->Model().Grid();
  for (int row : {2, 4, 6, 8}) cardGrid.Press(row, 1, MouseButton::Left);
  Click("ShowBoxViewButton");
  ASSERT_EQ(session_.Popularity(), window);
  EXPECT_EQ(window->Model().Shown(), PopularityTableModel::Table::Box);
  EXPECT_EQ(window->Grid()->Grid().DataRowCount(), 6);
  // At least its design width, and wide enough for the whole combination columns.
  EXPECT_GE(window->width(), TwipsToPixels(5385));
  EXPECT_GE(window->Grid()->viewport()->width(), window->Grid()->Geometry().TotalWidth());
  EXPECT_FALSE(window->WinCheck()->isEnabled());
  EXPECT_EQ(window->windowTitle().toStdString(), session_.MainModel()->Race().CurWak->DateCaption());

  // Popularity, from the race card's odds menu.
  card_->CommandAction(RaceCardCommand::ShowPopularityView)->trigger();
  ASSERT_EQ(session_.Popularity(), window);
  EXPECT_EQ(window->Model().Shown(), PopularityTableModel::Table::Popularity);
  EXPECT_EQ(window->Grid()->Grid().DataRowCount(), 18 * 17);
  EXPECT_TRUE(platform_.dialogs.messages.empty());

  // The trio popularity window beside it.
  Click("ShowTrioPopularityButton");
  TrioPopularityWindow* trio = session_.TrioPopularity();
  ASSERT_NE(trio, nullptr);
  EXPECT_EQ(trio->windowTitle(), "３連複");
  EXPECT_EQ(trio->width(), TwipsToPixels(3760));
  EXPECT_EQ(trio->Grid()->Grid().DataRowCount(), 816);
  ASSERT_EQ(trio->Horses()->count(), 18);
  EXPECT_EQ(trio->Horses()->item(6)->text(), " 7");
  EXPECT_TRUE(trio->Horses()->item(6)->flags() & Qt::ItemIsUserCheckable);
  // The numbers are not cut off beside the check boxes.
  const QFontMetrics metrics(trio->Horses()->font());
  EXPECT_GE(trio->Horses()->viewport()->width(),
            metrics.horizontalAdvance("18") + trio->Horses()->style()->pixelMetric(QStyle::PM_IndicatorWidth));

  // Another race closes both.
  ChooseRace(11);
  EXPECT_EQ(session_.Popularity(), nullptr);
  EXPECT_EQ(session_.TrioPopularity(), nullptr);
}

TEST_F(PopularityWindowTest, AxisViewFromTheRaceCardStepsOnAndAddsTheWinBet) {
  // A double press on the popularity column of race-card row 5 opens horse 5's axis view.
  GridModel& cardGrid = card_->Model().Grid();
  const int horse = card_->Model().HorseOfRow(5);
  cardGrid.DoubleClick(5, 12);
  PopularityWindow* window = session_.Popularity();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Model().CurrentHorse(), horse);
  window->CommandAction(PopularityCommand::NextHorse)->trigger();
  EXPECT_EQ(window->Model().CurrentHorse(), horse + 1);
  EXPECT_NE(window->windowTitle().toStdString().find(ToFullWidth(std::to_string(horse + 1) + "番")), std::string::npos);

  // 単 pressed, an odds cell clicked, 買目追加; the user's size stays.
  window->resize(window->width() + 40, window->height() - 30);
  const QSize userSize = window->size();
  QTest::mouseClick(window->WinCheck(), Qt::LeftButton);
  EXPECT_TRUE(window->Model().WinCheck().checked);
  GridView* view = window->Grid();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->CellRect(1, 2).center());
  ASSERT_TRUE(view->Grid().IsSelected(1, 2));
  const QImage picture = view->viewport()->grab().toImage();
  const QRect cell = view->CellRect(1, 2);
  EXPECT_EQ(picture.pixelColor(cell.left() + 3, cell.top() + 3).rgb() & 0xFFFFFF, 0x00FFFFu);
  const std::string pair = view->Grid().Text(1, 7), odds = view->Grid().Text(1, 2);
  const std::size_t before = Bets().Size();
  window->CommandAction(PopularityCommand::AddBets)->trigger();
  ASSERT_EQ(Bets().Size(), before + 2);
  const BetRow& win = Bets().At(before);
  EXPECT_EQ(win.betType, "単勝");
  EXPECT_EQ(win.first, std::to_string(horse + 1));
  EXPECT_EQ(win.odds, session_.MainModel()->Race().CurWak->Tan(horse + 1));
  const BetRow& quinella = Bets().At(before + 1);
  EXPECT_EQ(quinella.betType, "馬連");
  EXPECT_EQ(std::stoi(quinella.first), std::stoi(pair.substr(0, 2)));
  EXPECT_EQ(std::stoi(quinella.second), std::stoi(pair.substr(3, 2)));
  EXPECT_EQ(quinella.odds, odds);
  EXPECT_FALSE(window->WinCheck()->isChecked());
  EXPECT_FALSE(window->Model().WinCheck().checked);
  EXPECT_EQ(window->size(), userSize);
  // A table command sets the table's size again: the design height, as wide as the grid needs.
  window->CommandAction(PopularityCommand::PreviousHorse)->trigger();
  EXPECT_EQ(window->size(), FittedSize(*window));
  EXPECT_EQ(window->height(), TwipsToPixels(6815));
  EXPECT_GE(window->width(), TwipsToPixels(4695));
  EXPECT_GE(window->Grid()->viewport()->width(), window->Grid()->Geometry().TotalWidth());

  // 閉じる stores the position.
  window->CommandAction(PopularityCommand::Close)->trigger();
  EXPECT_EQ(session_.Popularity(), nullptr);
}

TEST_F(PopularityWindowTest, TrioWindowChecksHorsesAndAddsTrioBets) {
  Click("ShowTrioPopularityButton");
  TrioPopularityWindow* trio = session_.TrioPopularity();
  ASSERT_NE(trio, nullptr);
  QListWidget* list = trio->Horses();
  for (int i : {2, 6, 11}) list->item(i)->setCheckState(Qt::Checked);
  EXPECT_EQ(trio->Model().ChosenHorses(), (std::vector<int>{3, 7, 12}));
  trio->CommandAction(TrioPopularityCommand::ShowAxisTable)->trigger();
  GridModel& grid = trio->Grid()->Grid();
  ASSERT_EQ(grid.DataRowCount(), 16);
  EXPECT_EQ(grid.Text(1, 1), "01-03-07");
  GridView* view = trio->Grid();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->CellRect(1, 2).center());
  ASSERT_TRUE(grid.IsSelected(1, 2));
  const std::size_t before = Bets().Size();
  trio->CommandAction(TrioPopularityCommand::AddBets)->trigger();
  ASSERT_EQ(Bets().Size(), before + 1);
  const BetRow& bet = Bets().At(before);
  EXPECT_EQ(bet.betType, "３連複");
  EXPECT_EQ(bet.first, "01");
  EXPECT_EQ(bet.second, "03");
  EXPECT_EQ(bet.third, "07");
  EXPECT_EQ(bet.odds, grid.Text(1, 2));

  // チェック解除 clears the drawn check boxes too.
  trio->CommandAction(TrioPopularityCommand::UncheckAll)->trigger();
  EXPECT_EQ(list->item(6)->checkState(), Qt::Unchecked);
  EXPECT_TRUE(trio->Model().ChosenHorses().empty());
  trio->CommandAction(TrioPopularityCommand::ShowBoxTable)->trigger();
  ASSERT_EQ(platform_.dialogs.messages.size(), 1u);
  EXPECT_EQ(platform_.dialogs.messages[0].text, "馬番を２以上指定してください");
  trio->CommandAction(TrioPopularityCommand::Close)->trigger();
  EXPECT_EQ(session_.TrioPopularity(), nullptr);
}

}  // namespace
}  // namespace tw
