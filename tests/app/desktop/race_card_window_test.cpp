// The race card drawn from the headless frmDen, opened by the main window, on the offscreen platform.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/desktop/bet_list_view.h"
#include "app/desktop/demo_day_session.h"
#include "app/desktop/desktop_session.h"
#include "app/desktop/kit/grid_view.h"
#include "app/desktop/kit/window_fit.h"
#include "base/text/numbers.h"
#include "patdata/saved/saved_odds.h"
#include "platform/fake/fake_platform.h"
#include "platform/lzh/lzh_archiver.h"
#include "program/startup.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class RaceCardWindowTest : public DemoDaySession {
 protected:
  void SetUp() override { StartOnDemoDay("tw_racecard"); }

  // Chooses the first meeting and a race in the main window's selectors, as the user does.
  RaceCardWindow* ChooseRace(int race) {
    ChooseMeeting(1);
    return DemoDaySession::ChooseRace(race);
  }
  QToolButton* Button(RaceCardWindow* window, const char* name) {
    return window->findChild<QToolButton*>(QString::fromUtf8(name));
  }
  void ClickCell(RaceCardWindow* window, int row, int col) {
    GridView* grid = window->Grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(row, col).center());
  }
};

TEST_F(RaceCardWindowTest, ChoosingARaceShowsItsRunners) {
  EXPECT_EQ(session_.RaceCard(), nullptr);
  RaceCardWindow* window = ChooseRace(2);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->objectName(), "frmDen");
  const RaceState& race = session_.MainModel()->Race();
  ASSERT_TRUE(race.WakLoaded);
  const int n = race.RunnerCount;
  EXPECT_EQ(window->windowTitle(), QString::fromStdString(race.CurWak->DateCaption()));
  // At least the card's own size and the win-pool shape beside it, larger where the runners need.
  EXPECT_EQ(window->size(), FittedSize(*window));
  EXPECT_GE(window->width(), TwipsToPixels(10840) + RaceShapeChart::kWidth);
  EXPECT_GE(window->height(), TwipsToPixels(265 * n + 1540));
  ASSERT_NE(window->ShapeChart(), nullptr);
  EXPECT_TRUE(window->ShapeChart()->Shape().ready);
  std::size_t withOdds = 0;  // a scratched horse has no share of the pool
  for (int h = 1; h <= n; ++h) withOdds += std::atof(race.CurWak->Tan(h).c_str()) > 0 ? 1 : 0;
  EXPECT_EQ(window->ShapeChart()->Shape().bars.size(), withOdds);
  EXPECT_TRUE(window->ShapeChart()->toolTip().contains(QString::fromUtf8("1番人気")));
  GridModel& grid = window->Grid()->Grid();
  ASSERT_EQ(grid.RowCount(), n + 1);
  for (int h = 1; h <= n; ++h) {
    EXPECT_EQ(grid.Text(h, 1), std::to_string(h));
    EXPECT_EQ(grid.Text(h, 4), race.CurDen->Bamei(h));
  }
  // The grid has room for every runner without scroll bars.
  EXPECT_GE(window->Grid()->viewport()->height(), window->Grid()->Geometry().TotalHeight());
  EXPECT_GE(window->Grid()->viewport()->width(), window->Grid()->Geometry().TotalWidth());
  ASSERT_EQ(window->Panels().size(), 6u);
  EXPECT_EQ(window->Panels()[0]->text(), QString::fromUtf8("東京2R"));
  EXPECT_TRUE(window->Panels()[1]->text().startsWith(QString::fromUtf8("発走 ")));
  // Buttons: bets and close work, the windows of later versions are disabled and say so.
  QToolButton* add = Button(window, "AddBetsButton");
  ASSERT_NE(add, nullptr);
  EXPECT_TRUE(add->isEnabled());
  EXPECT_EQ(add->toolTip(), QString::fromUtf8("買目追加"));
  // The odds matrices open from the odds tool bar.
  QToolButton* odds = Button(window, "ShowBracketQuinellaOddsButton");
  ASSERT_NE(odds, nullptr);
  EXPECT_TRUE(odds->isEnabled());
  EXPECT_EQ(odds->toolTip(), QString::fromUtf8("枠連"));
  for (int b = 1; b <= 6; ++b) EXPECT_NE(window->ToolBar(b), nullptr) << b;
  auto* combo = window->findChild<QComboBox*>("savedRaceSelector");
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->itemText(0), QString::fromUtf8("保存オッズ"));
}

// A screen reader or a test robot finds the card by what it is and reads its runners as a table.
TEST_F(RaceCardWindowTest, TheCardIsNamedAndItsGridIsATable) {
  RaceCardWindow* window = ChooseRace(11);
  ASSERT_NE(window, nullptr);
  const RaceState& race = session_.MainModel()->Race();
  ASSERT_TRUE(race.WakLoaded);
  QAccessibleInterface* card = QAccessible::queryAccessibleInterface(window);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->text(QAccessible::Name),
            QString::fromUtf8("出馬表 ") + QString::fromStdString(race.CurWak->DateCaption()));
  EXPECT_EQ(window->windowTitle(), QString::fromStdString(race.CurWak->DateCaption()));  // the caption as before
  EXPECT_TRUE(card->text(QAccessible::Description).startsWith(QString::fromUtf8("東京11R ")));
  auto named = [](QWidget* widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name); };
  EXPECT_EQ(named(Button(window, "ShowResultsButton")), QString::fromUtf8("成績"));
  EXPECT_EQ(Button(window, "ShowResultsButton")->toolTip(), "");
  EXPECT_EQ(named(Button(window, "AddBetsButton")), QString::fromUtf8("買目追加"));
  EXPECT_EQ(named(window->SavedRaces()), QString::fromUtf8("保存レース"));

  QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(window->Grid());
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(grid->tableInterface(), nullptr) << "the race card's grid is no table";
  EXPECT_EQ(grid->text(QAccessible::Name), QString::fromUtf8("出馬表"));
  QAccessibleTableInterface* table = grid->tableInterface();
  ASSERT_EQ(table->rowCount(), race.RunnerCount);
  ASSERT_EQ(table->columnCount(), 15);
  EXPECT_EQ(table->columnDescription(9), QString::fromUtf8("単勝"));
  for (int h = 1; h <= race.RunnerCount; ++h) {
    EXPECT_EQ(table->cellAt(h - 1, 1)->text(QAccessible::Name), QString::number(h));
    EXPECT_EQ(table->cellAt(h - 1, 9)->text(QAccessible::Name).trimmed(),
              QString::fromStdString(race.CurWak->Tan(h)).trimmed());
  }
  // Selecting horse 5's win odds through the table marks it as a press does; 買目追加 takes it.
  QAccessibleInterface* win5 = table->cellAt(4, 9);
  win5->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(window->Grid()->Grid().IsSelected(5, 9));
  EXPECT_TRUE(win5->state().selected);
  EXPECT_EQ(table->selectedCellCount(), 1);
  QTest::mouseClick(Button(window, "AddBetsButton"), Qt::LeftButton);
  const BetList& bets = session_.MainModel()->Bets().List();
  ASSERT_EQ(bets.Size(), 1u);
  EXPECT_EQ(bets.At(0).betType, "単勝");
  EXPECT_EQ(bets.At(0).first, "5");
  EXPECT_EQ(bets.At(0).odds, window->Grid()->Grid().Text(5, 9));
  EXPECT_FALSE(win5->state().selected);
}

TEST_F(RaceCardWindowTest, APressAndAddBetsPutsTheBetOnTheMainWindowsList) {
  RaceCardWindow* window = ChooseRace(10);
  ASSERT_NE(window, nullptr);
  window->show();
  QApplication::processEvents();
  GridModel& grid = window->Grid()->Grid();
  // Sort by popularity with a header press, then mark the favourite's win odds and its upper place odds.
  ClickCell(window, 0, 12);
  ASSERT_EQ(grid.Text(1, 12), "1");
  const std::string horse = grid.Text(1, 1);
  ClickCell(window, 1, 9);
  ClickCell(window, 1, 11);
  EXPECT_TRUE(grid.IsSelected(1, 9));
  QTest::mouseClick(Button(window, "AddBetsButton"), Qt::LeftButton);
  const BetList& bets = session_.MainModel()->Bets().List();
  ASSERT_EQ(bets.Size(), 2u);
  EXPECT_EQ(bets.At(0).betType, "単勝");
  EXPECT_EQ(bets.At(0).first, horse);
  EXPECT_EQ(bets.At(0).odds, grid.Text(1, 9));
  EXPECT_EQ(bets.At(1).betType, "複勝");
  EXPECT_EQ(bets.At(1).first, horse);
  EXPECT_EQ(bets.At(1).odds, grid.Text(1, 11));
  EXPECT_FALSE(grid.IsSelected(1, 9));
  EXPECT_EQ(session_.Window()->BetList()->model()->rowCount(), 2);
}

TEST_F(RaceCardWindowTest, NextAndPreviousStepThroughTheSelectorAndWrap) {
  RaceCardWindow* window = ChooseRace(12);
  ASSERT_NE(window, nullptr);
  auto* combo2 = session_.Window()->findChild<QComboBox*>("raceSelector");
  QTest::mouseClick(Button(window, "NextRaceButton"), Qt::LeftButton);
  EXPECT_EQ(state_.mainWindow.combo2Index, 1);
  EXPECT_EQ(combo2->currentIndex(), 1);
  EXPECT_EQ(session_.RaceCard(), window);  // the same window, refilled
  EXPECT_EQ(session_.MainModel()->Race().RaceKey.back(), '1');
  EXPECT_EQ(window->Grid()->Grid().DataRowCount(), session_.MainModel()->Race().RunnerCount);
  QTest::mouseClick(Button(window, "PreviousRaceButton"), Qt::LeftButton);
  EXPECT_EQ(state_.mainWindow.combo2Index, 12);
  EXPECT_EQ(session_.MainModel()->Race().RaceKey.back(), 'C');
}

TEST_F(RaceCardWindowTest, ClosingStoresThePositionAndAnotherMeetingClosesIt) {
  RaceCardWindow* window = ChooseRace(3);
  ASSERT_NE(window, nullptr);
  window->move(150, 90);
  QApplication::processEvents();
  window->CommandAction(RaceCardCommand::Close)->trigger();
  EXPECT_EQ(session_.RaceCard(), nullptr);
  EXPECT_EQ(state_.settings.frmDenLeft, 150 * 15);
  EXPECT_EQ(state_.settings.frmDenTop, 90 * 15);
  // A new race opens a new window at the stored place; another meeting closes it.
  window = ChooseRace(4);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Model().LeftTwips(), 150 * 15);
  emit session_.Window()->findChild<QComboBox*>("meetingSelector")->activated(2);
  EXPECT_EQ(session_.RaceCard(), nullptr);
}

TEST_F(RaceCardWindowTest, RightPressShowsTheOddsMenu) {
  RaceCardWindow* window = ChooseRace(5);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->OddsMenu(), nullptr);
  GridView* grid = window->Grid();
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->CellRect(2, 4).center());
  EXPECT_TRUE(window->OddsMenu()->isVisible());
  window->OddsMenu()->hide();
}

// The PAT software rewrites the shown race's win odds: the race card follows (the real file
// watcher on a copy of the demo day), keeps the user's selection, tints the moved odds and tells
// the opening odds in the cell's tool tip; the main window's current readers are the fresh ones.
TEST_F(RaceCardWindowTest, RewrittenWinOddsAreFollowedWithTheirMovement) {
  const fs::path odds = home_ / "odds";
  fs::create_directories(odds);
  fs::copy(fs::path(TW_SOURCE_DIR) / "data/demo", odds);
  state_.OddsDir = state_.PatDir = odds.string() + "/";
  RaceCardWindow* window = ChooseRace(1);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(session_.OddsWatch(), nullptr);
  ASSERT_TRUE(session_.OddsWatch()->Following());
  GridModel& grid = window->Grid()->Grid();
  ClickCell(window, 1, 9);
  ASSERT_TRUE(grid.IsSelected(1, 9));
  const std::string opening(Trim(grid.Text(1, 9)));

  // Horse 1's win odds halve; the file is written in place.
  const fs::path zo = odds / ("Zo-" + session_.MainModel()->Race().RaceKey + ".jra");
  std::string bytes;
  {
    std::ifstream in(zo, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_EQ(bytes.size(), 828u);
  char now[6];
  std::snprintf(now, sizeof now, "%5.1f", NumericValue(opening) / 2);
  bytes.replace(142 + 3, 5, now);
  {
    std::ofstream out(zo, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  QTRY_VERIFY_WITH_TIMEOUT(window->Model().Reloads() == 1, 5000);
  EXPECT_EQ(Trim(grid.Text(1, 9)), Trim(now));
  EXPECT_TRUE(grid.IsSelected(1, 9));
  EXPECT_EQ(Trim(session_.MainModel()->Race().CurWak->Tan(1)), Trim(now));
  const QModelIndex cell = window->Grid()->Adapter().index(1, 9);
  EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), QString::fromStdString("開いた時 " + opening + "\n前回 " + opening +
                                                                          "\n今回 " + std::string(Trim(now)) + " ↓"));
  EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0xD0, 0x00, 0x00));

  // Turned off in the settings: the next rewrite is not followed.
  state_.settings.LiveOdds = 0;
  ChooseRace(1);
  EXPECT_FALSE(session_.OddsWatch()->Following());
}

// The race card's saved odds over real archives made from a copy of the demo day.
class SavedRaceCardWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() / ("tw_savedcard_" + std::to_string(::getpid()));
    fs::remove_all(home_);
    const fs::path pat = home_ / "pat";
    fs::create_directories(pat);
    for (const auto& e : fs::directory_iterator(std::string(TW_SOURCE_DIR) + "/data/demo"))
      if (e.path().extension() == ".jra") fs::copy_file(e.path(), pat / e.path().filename());
    SavedOddsFolders folders{pat, home_ / "save", home_ / "lzh"};
    const SaveOddsReport report = SaveOddsArchives(folders, lzh_);
    ASSERT_EQ(report.archives.size(), 2u);
    for (const auto& archive : report.archives)
      if (archive.filename().string().rfind("京都", 0) == 0) kyoto_ = archive;
    ASSERT_FALSE(kyoto_.empty());
    more_.lzhWorkFolder = home_ / "lzh";
    state_.programFolder = home_ / "home";
    ASSERT_EQ(Main(state_, services_), StartResult::Running);
    state_.OddsDir = state_.PatDir = pat.string() + "/";
    state_.SaveDir = (home_ / "save").string() + "/";
    state_.settings.KsInfo = 1;
    session_.MainModel()->LoadMeetingList();
    ASSERT_GE(state_.mainWindow.combo1Items.size(), 2u);
  }
  void TearDown() override { fs::remove_all(home_); }

  fs::path home_, kyoto_;
  FakePlatform platform_;
  LzhArchiver lzh_;
  AppState state_;
  AppServices services_{platform_.dialogs, platform_.clock, platform_.help, {}, {}, {}};
  MainWindowServices more_{platform_.beeper, platform_.progress, lzh_, platform_.shell};
  DesktopSession session_{services_, more_};
};

TEST_F(SavedRaceCardWindowTest, TheSavedOddsButtonListsTheArchiveAndTheListLoadsASavedRace) {
  auto* mainCombo1 = session_.Window()->findChild<QComboBox*>("meetingSelector");
  auto* combo2 = session_.Window()->findChild<QComboBox*>("raceSelector");
  emit mainCombo1->activated(1);
  emit combo2->activated(4);
  QApplication::processEvents();
  RaceCardWindow* window = session_.RaceCard();
  ASSERT_NE(window, nullptr);
  QToolButton* open = window->findChild<QToolButton*>("OpenSavedOddsButton");
  ASSERT_NE(open, nullptr);
  ASSERT_TRUE(open->isEnabled());

  platform_.dialogs.openFileAnswers.push_back(kyoto_.string());
  QTest::mouseClick(open, Qt::LeftButton);
  EXPECT_TRUE(platform_.dialogs.messages.empty());
  QComboBox* saved = window->SavedRaces();
  ASSERT_EQ(saved->count(), 13);
  EXPECT_EQ(saved->itemText(0), QString::fromUtf8("保存オッズ"));
  EXPECT_EQ(saved->itemText(11), QString::fromUtf8("京都７日11"));
  EXPECT_EQ(saved->currentIndex(), 0);
  // The live race is still the one shown, with its prediction open; choosing a saved race closes it.
  QTest::mouseClick(window->findChild<QToolButton*>("ShowMainPredictionButton"), Qt::LeftButton);
  ASSERT_NE(session_.Prediction(), nullptr);

  emit saved->activated(11);
  QApplication::processEvents();
  EXPECT_EQ(session_.Prediction(), nullptr);
  EXPECT_EQ(session_.RaceCard(), window);
  EXPECT_EQ(session_.MainModel()->Race().RaceKey, "京都７日11");
  EXPECT_EQ(saved->currentIndex(), 11);
  EXPECT_EQ(state_.mainWindow.combo1Index, 0);
  EXPECT_EQ(mainCombo1->currentIndex(), 0);
  const RaceState& race = session_.MainModel()->Race();
  ASSERT_TRUE(race.WakLoaded);
  EXPECT_EQ(window->Grid()->Grid().DataRowCount(), race.RunnerCount);
  EXPECT_EQ(window->Grid()->Grid().Text(1, 4), race.CurDen->Bamei(1));
  EXPECT_EQ(window->windowTitle(), QString::fromStdString(race.CurWak->DateCaption()));

  // A damaged archive: its reason is shown and the list stays.
  std::ofstream(home_ / "save" / "broken.lzh") << "junk";
  platform_.dialogs.openFileAnswers.push_back((home_ / "save" / "broken.lzh").string());
  QTest::mouseClick(open, Qt::LeftButton);
  ASSERT_EQ(platform_.dialogs.messages.size(), 1u);
  EXPECT_NE(platform_.dialogs.messages[0].text.find("broken.lzh"), std::string::npos);
  EXPECT_EQ(saved->count(), 13);
}

}  // namespace
}  // namespace tw
