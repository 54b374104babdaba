// frmZen on the screen: the main window's 予想 > 本紙 > 馬連 runs the batch over the demo day and
// shows the batch window drawn from its model; its menus switch the report, colour picks, add
// them to the main window's bet list and close it, on the offscreen platform.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "app/desktop/day_verification_window.h"
#include "app/desktop/demo_day_session.h"
#include "app/desktop/kit/grid_view.h"
#include "app/desktop/kit/window_fit.h"
#include "app/desktop/kit/window_position.h"

namespace tw {
namespace {

class DayVerificationCommandsTest : public DemoDaySession {
 protected:
  void SetUp() override {
    StartOnDemoDay("tw_batch_window");
    state_.settings.frmZenTop = 600;
  }
};

TEST_F(DayVerificationCommandsTest, MenuRunsTheBatchAndTheWindowDrawsItsReport) {
  EXPECT_EQ(session_.Batch(), nullptr);
  session_.MainModel()->Run(MainCommand::MainQuinella);
  QApplication::processEvents();
  DayVerificationWindow* window = session_.Batch();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->objectName(), "frmZen");
  EXPECT_EQ(window->windowTitle(), "本紙予想");
  // At least its design size, taller where the day's races need it (31 columns scroll across).
  EXPECT_EQ(window->size(), FittedSize(*window));
  EXPECT_GE(window->width(), TwipsToPixels(12000));
  EXPECT_GE(window->height(), TwipsToPixels(6045));
  // At the left edge and the stored top edge.
  const WindowPosition place = ReadWindowPosition(*window);
  EXPECT_NEAR(place.topTwips, 600, 15);
  EXPECT_NEAR(place.leftTwips, 0, 15);
  GridModel& detail = window->Detail()->Grid();
  EXPECT_EQ(&detail, &window->Model().Detail());
  EXPECT_EQ(detail.RowCount(), 25);
  EXPECT_EQ(window->Summary()->Grid().Text(3, 0), "合計");
  ASSERT_EQ(window->Panels().size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(window->Panels()[i]->text().toStdString(), window->Model().Panels()[i].text);
  EXPECT_TRUE(window->Panels()[0]->text().startsWith("的中額 "));
  ASSERT_NE(window->CommandAction(DayVerificationModel::ReportCommand(BatchModel::Ana, ReportKind::Exacta)), nullptr);
  EXPECT_FALSE(
      window->CommandAction(DayVerificationModel::ReportCommand(BatchModel::Ana, ReportKind::Exacta))->isEnabled());

  // 馬連設定 colours the picks; the drawn cell shows it.
  window->CommandAction(DayVerificationCommand::ColourQuinella)->trigger();
  EXPECT_EQ(detail.Cell(1, 3).back, DayVerificationModel::kGreen);
  QApplication::processEvents();
  const QRect cell = window->Detail()->CellRect(1, 3);
  ASSERT_FALSE(cell.isEmpty());
  const QImage picture = window->Detail()->viewport()->grab().toImage();
  EXPECT_EQ(picture.pixelColor(cell.left() + 3, cell.top() + 3).rgb() & 0xFFFFFF, 0xC0FFC0u);

  // 買目追加 puts every coloured pick into the main window's bet list.
  int coloured = 0;
  for (int r = 1; r < detail.RowCount(); ++r)
    for (int c = 3; c <= 10; ++c)
      if (detail.Cell(r, c).back == DayVerificationModel::kGreen) ++coloured;
  ASSERT_GT(coloured, 0);
  window->CommandAction(DayVerificationCommand::AddBets)->trigger();
  const auto& rows = session_.MainModel()->Bets().List().Rows();
  ASSERT_EQ(static_cast<int>(rows.size()), coloured);
  EXPECT_EQ(rows.front().venue, "東京");
  EXPECT_EQ(rows.back().venue, "京都");
  EXPECT_EQ(rows.front().betType, "馬連");
  EXPECT_EQ(detail.Cell(1, 3).back, DayVerificationModel::kWhite);

  // A right click on the drawn race-number cell clears a coloured row.
  window->CommandAction(DayVerificationCommand::ColourWide)->trigger();
  QApplication::processEvents();
  const QRect raceCell = window->Detail()->CellRect(2, 1);
  QTest::mouseClick(window->Detail()->viewport(), Qt::RightButton, {}, raceCell.center());
  EXPECT_EQ(detail.Cell(2, 3).back, DayVerificationModel::kWhite);
  EXPECT_EQ(detail.Cell(3, 3).back, DayVerificationModel::kOrange);
  window->CommandAction(DayVerificationCommand::ClearColour)->trigger();

  // 本紙 > 馬単 rebuilds the report in the same window.
  window->CommandAction(DayVerificationModel::ReportCommand(BatchModel::Hon, ReportKind::Exacta))->trigger();
  EXPECT_EQ(session_.Batch(), window);
  EXPECT_EQ(detail.Text(0, 12), "馬単");
  EXPECT_TRUE(platform_.dialogs.messages.empty());

  // 閉じる hides it and keeps its top edge.
  window->CommandAction(DayVerificationCommand::Close)->trigger();
  EXPECT_FALSE(window->isVisible());
  EXPECT_GE(state_.settings.frmZenTop, 0);
}

}  // namespace
}  // namespace tw
