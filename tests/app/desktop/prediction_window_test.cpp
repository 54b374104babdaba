// frmYosou on the screen: opened from the race card's prediction tool bar on the demo day, drawn
// from its model with the hits of the results, switched through its menu, and 買目追加 into the
// main window's bet list, on the offscreen platform.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/desktop/demo_day_session.h"
#include "app/desktop/desktop_session.h"
#include "app/desktop/kit/grid_view.h"
#include "app/desktop/kit/window_fit.h"
#include "app/desktop/prediction_window.h"
#include "platform/fake/fake_platform.h"
#include "program/startup.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class PredictionWindowTest : public DemoDaySession {
 protected:
  void SetUp() override {
    // The tag names this run's demo-day session; each test then picks its own race after meeting 1
    // is chosen here.
    StartOnDemoDay("tw_prediction_window");
    ChooseMeeting(1);
  }
};

TEST_F(PredictionWindowTest, ToolBarOpensThePredictionWithItsHitsAndTheMenuSwitchesModels) {
  RaceCardWindow* card = ChooseRace(3);
  ASSERT_NE(card, nullptr);
  // The hit checks below need SeiLoaded set for race 3; without it the test stops here instead of
  // failing on a missing colour.
  ASSERT_TRUE(session_.MainModel()->Race().SeiLoaded);
  EXPECT_EQ(session_.Prediction(), nullptr);
  auto* hon = card->findChild<QToolButton*>("ShowMainPredictionButton");
  auto* ana = card->findChild<QToolButton*>("ShowLongshotPredictionButton");
  ASSERT_NE(hon, nullptr);
  ASSERT_NE(ana, nullptr);
  // A click on a disabled button does nothing, so this check puts the failure here rather than at
  // the null window below.
  ASSERT_TRUE(ana->isEnabled());
  QTest::mouseClick(ana, Qt::LeftButton);
  PredictionWindow* window = session_.Prediction();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->objectName(), "frmYosou");
  EXPECT_EQ(window->windowTitle(), "馬の穴");
  EXPECT_TRUE(window->windowFlags() & Qt::Tool);
  // At least its design size, larger where its picks need it.
  EXPECT_EQ(window->size(), FittedSize(*window));
  EXPECT_GE(window->width(), TwipsToPixels(8380));
  EXPECT_GE(window->height(), TwipsToPixels(3485));
  EXPECT_GE(window->Grid()->viewport()->width(), window->Grid()->Geometry().TotalWidth());
  GridModel& grid = window->Grid()->Grid();
  EXPECT_EQ(grid.ColumnCount(), 9);
  EXPECT_EQ(grid.RowCount(), 9);
  // The longshot model picked this race's exacta: its odds cell is coloured and panel 4 says so.
  int exactaRow = 0;
  // Data rows are 1 to 8 below row 0; the last row whose column 6 carries kPairHit wins, and 0
  // means none was found.
  for (int r = 1; r <= 8; ++r)
    if (grid.Cell(r, 6).back == PredictionPicksModel::kPairHit) exactaRow = r;
  EXPECT_NE(exactaRow, 0);
  ASSERT_EQ(window->Panels().size(), 5u);
  EXPECT_EQ(window->Panels()[3]->text().toStdString(), "馬単的中");
  EXPECT_FALSE(window->Panels()[0]->text().isEmpty());
  // The drawn hit cell has the hit colour.
  const QRect hitCell = window->Grid()->CellRect(exactaRow, 6);
  // An empty rectangle means the cell is out of view, and the pixel sampled below would then mean
  // nothing.
  ASSERT_FALSE(hitCell.isEmpty());
  const QImage picture = window->Grid()->viewport()->grab().toImage();
  // Sampling 3 pixels inside the corner avoids the grid lines, and the mask drops the alpha byte
  // before comparing.
  EXPECT_EQ(picture.pixelColor(hitCell.left() + 3, hitCell.top() + 3).rgb() & 0xFFFFFF, 0xC0FFFFu);

  QAction* toHon = window->CommandAction(PredictionCommand::ShowMainPrediction);
  ASSERT_NE(toHon, nullptr);
  toHon->trigger();
  EXPECT_EQ(window->windowTitle(), "本紙予想");
  EXPECT_EQ(window->Model().Model(), BatchModel::Hon);
  // Switching models must raise no message box.
  EXPECT_TRUE(platform_.dialogs.messages.empty());

  QAction* close = window->CommandAction(PredictionCommand::Close);
  ASSERT_NE(close, nullptr);
  close->trigger();
  EXPECT_EQ(session_.Prediction(), nullptr);
}

TEST_F(PredictionWindowTest, ClickedPicksBecomeBetsOfTheRaceInTheBetList) {
  RaceCardWindow* card = ChooseRace(10);
  ASSERT_NE(card, nullptr);
  QTest::mouseClick(card->findChild<QToolButton*>("ShowMainPredictionButton"), Qt::LeftButton);
  PredictionWindow* window = session_.Prediction();
  ASSERT_NE(window, nullptr);
  GridView* view = window->Grid();
  GridModel& grid = view->Grid();
  ASSERT_FALSE(grid.Text(1, 2).empty());
  ASSERT_FALSE(grid.Text(2, 7).empty());
  // The count before lets the checks below index only the rows AddBets appends.
  const std::size_t before = session_.MainModel()->Bets().List().Size();
  // Column 3 of row 1 is the odds cell of the pair in column 2; row 2's column 7 adds a second
  // pick.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->CellRect(1, 3).center());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->CellRect(2, 7).center());
  EXPECT_EQ(grid.SelectedCells().size(), 2u);
  // The texts are read before AddBets, whose result is compared against them.
  const std::string quinella = grid.Text(1, 2), odds = grid.Text(1, 3), trio = grid.Text(2, 7);
  window->CommandAction(PredictionCommand::AddBets)->trigger();
  const BetList& list = session_.MainModel()->Bets().List();
  ASSERT_EQ(list.Size(), before + 2);
  const BetRow& q = list.At(before);
  EXPECT_EQ(q.betType, "馬連");
  EXPECT_EQ(q.race, "10");
  // Pair text has two digits, a separator and two digits, as in "03-07"; stoi turns "03" into 3,
  // so leading zeros don't matter.
  EXPECT_EQ(std::stoi(q.first), std::stoi(quinella.substr(0, 2)));
  EXPECT_EQ(std::stoi(q.second), std::stoi(quinella.substr(3, 2)));
  EXPECT_EQ(q.odds, odds);
  EXPECT_EQ(list.At(before + 1).betType, "３連複");
  // AddBets leaves no cell selected.
  EXPECT_TRUE(grid.SelectedCells().empty());
}

}  // namespace
}  // namespace tw
