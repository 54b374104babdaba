// The results and jockey windows drawn from their headless models, opened from the race card of the
// real desktop session, on the offscreen platform.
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
#include "base/text/numbers.h"
#include "platform/fake/fake_platform.h"
#include "program/startup.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class ResultsJockeyWindowTest : public DemoDaySession {
 protected:
  void SetUp() override { StartOnDemoDay("tw_results_jockey"); }
  QToolButton* ResultsButton(RaceCardWindow* card) { return card->findChild<QToolButton*>("ShowResultsButton"); }
};

TEST_F(ResultsJockeyWindowTest, ResultsButtonOpensTheResultsOfTheRaceAndMenuHidesThem) {
  ChooseMeeting(1);
  RaceCardWindow* card = ChooseRace(10);
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(session_.MainModel()->Race().SeiLoaded);
  QToolButton* button = ResultsButton(card);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
  ResultsWindow* results = session_.Results();
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->objectName(), "frmSei");
  EXPECT_EQ(results->windowTitle(), "成績表");
  // At least its design size, wider where the names and payouts need it.
  EXPECT_EQ(results->size(), FittedSize(*results));
  EXPECT_GE(results->width(), TwipsToPixels(6415));
  EXPECT_GE(results->height(), TwipsToPixels(4960));
  EXPECT_GE(results->FinishGrid()->viewport()->width(), results->FinishGrid()->Geometry().TotalWidth());
  const SeiReader& sei = *session_.MainModel()->Race().CurSei;
  GridModel& finish = results->FinishGrid()->Grid();
  EXPECT_EQ(finish.Text(1, 1), std::string(Trim(sei.ChakUma(1))));
  EXPECT_EQ(results->PayoutGrid()->Grid().Text(1, 0), "枠連");
  ASSERT_EQ(results->Panels().size(), 4u);
  EXPECT_EQ(results->Panels()[2]->text().toStdString(), "天候 " + sei.Tenki());

  // 閉じる hides; the button shows the same window again.
  results->CloseAction()->trigger();
  EXPECT_EQ(session_.Results(), nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(session_.Results(), results);

  // The close box stores the position; loading another race drops the window.
  results->move(TwipsToPixels(600), TwipsToPixels(900));
  results->close();
  EXPECT_EQ(state_.settings.frmSeiLeft, PixelsToTwips(results->frameGeometry().left()));
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_NE(session_.Results(), nullptr);
  card = ChooseRace(11);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(session_.Results(), nullptr);
  EXPECT_FALSE(ResultsButton(card)->isEnabled());  // race 11 has not been run
}

TEST_F(ResultsJockeyWindowTest, ChoosingAMeetingBuildsTheJockeyIndexAndTheMenuShowsTheRides) {
  ChooseMeeting(1);
  EXPECT_EQ(platform_.progress.labels.back(), "今日の出走騎手を読込み中");
  EXPECT_FALSE(platform_.progress.isOpen);
  ASSERT_FALSE(session_.JockeyIndex().Jockeys.empty());
  RaceCardWindow* card = ChooseRace(4);
  ASSERT_NE(card, nullptr);
  QAction* menu = card->CommandAction(RaceCardCommand::ShowJockeyRides);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->isEnabled());
  card->Model().Grid().SetCurrent(2, 5);
  const std::string jockey = card->Model().Grid().Text(2, 5);
  menu->trigger();
  JockeyWindow* window = session_.Jockeys();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), "騎手情報");
  EXPECT_EQ(window->Panels()[1]->text().toStdString(), "今日の " + jockey);
  GridModel& rides = window->Grid()->Grid();
  ASSERT_GE(rides.RowCount(), 2);
  EXPECT_EQ(window->height(), TwipsToPixels(255 * rides.DataRowCount() + 1035));
  // Every ride of race 4 is this runner's; a double click on another ride opens that race.
  int other = 0;
  for (int row = 1; row < rides.RowCount(); ++row)
    if (rides.Text(row, 0) != "4") other = row;
  ASSERT_NE(other, 0) << "the demo jockey of runner 2 in race 4 rides other races too";
  const int race = std::stoi(rides.Text(other, 0));
  GridView* view = window->Grid();
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->CellRect(other, 6).center());
  QApplication::processEvents();
  EXPECT_EQ(state_.mainWindow.combo2Index, race);
  ASSERT_NE(session_.RaceCard(), nullptr);
  EXPECT_EQ(session_.MainModel()->Race().RaceKey.back(), "0123456789ABC"[race]);
  EXPECT_NE(session_.Jockeys(), nullptr);  // the jockey window stays open
}

}  // namespace
}  // namespace tw
