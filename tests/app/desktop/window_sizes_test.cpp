// Every window of the demo day at the size it opens at, on a desktop-sized screen: no grid column,
// cell text, status panel, button or menu is cut off; a window with no stored place opens beside
// the others and never over the main window; and sizes and places the user chose come back from
// the settings file at the next start.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "app/desktop/bet_list_view.h"
#include "app/desktop/demo_day_session.h"
#include "app/desktop/kit/grid_style.h"
#include "app/desktop/kit/grid_view.h"
#include "fixture/season_archives.h"
#include "platform/lzh/lzh_archiver.h"
#include "platform/qt/qt_text.h"

namespace tw {
namespace {

std::string Named(const QWidget& widget) {
  return widget.objectName().isEmpty() ? widget.metaObject()->className() : S(widget.objectName());
}

// The children of a class without its own meta object (findChildren would take every
// QAbstractScrollArea for a GridView).
template <typename T>
std::vector<T*> ChildrenOf(QWidget& window) {
  std::vector<T*> found;
  for (QAbstractScrollArea* area : window.findChildren<QAbstractScrollArea*>())
    if (auto* child = dynamic_cast<T*>(area)) found.push_back(child);
  return found;
}

// Whether a child lies inside its window.
bool Inside(const QWidget& child, const QWidget& window) {
  return window.rect().contains(QRect(child.mapTo(&window, QPoint(0, 0)), child.size()));
}

// Which sides of a window's grids must show whole: a grid longer than the screen scrolls.
struct Whole {
  bool across = true;
  bool down = true;
};

// What a window cuts off, one line each: grid columns and rows beyond its view (where they must
// show whole), cell texts wider than their cells, labels, buttons, selectors and tool bars cut
// by their own width or by the window's edge, menus that do not fit the menu bar, and list
// columns beyond the list.
std::vector<std::string> CutOff(QWidget& window, Whole whole) {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  std::vector<std::string> cut;
  auto report = [&](const QWidget& widget, const std::string& what) { cut.push_back(Named(widget) + ": " + what); };
  // Its own widgets only: the other windows are its children too.
  auto own = [&](const QWidget* widget) { return widget->window() == &window && widget->isVisible(); };
  for (GridView* view : ChildrenOf<GridView>(window)) {
    if (!own(view)) continue;
    const GridGeometry& geometry = view->Geometry();
    if (whole.across && view->viewport()->width() < geometry.TotalWidth())
      report(*view, "shows " + std::to_string(view->viewport()->width()) + " of " +
                        std::to_string(geometry.TotalWidth()) + " pixels across");
    if (whole.down && view->viewport()->height() < geometry.TotalHeight())
      report(*view, "shows " + std::to_string(view->viewport()->height()) + " of " +
                        std::to_string(geometry.TotalHeight()) + " pixels down");
    const GridModel& grid = view->Adapter().Grid();
    for (int r = 0; r < grid.RowCount(); ++r)
      for (int c = 0; c < grid.ColumnCount(); ++c) {
        const GridCell& cell = grid.Cell(r, c);
        const CellSpan block = grid.SpanAt(r, c);
        if (cell.text.empty() || grid.Column(c).width == 0 || block.row != r || block.col != c) continue;
        // The painter leaves 5 pixels of a cell beside its text.
        const int needed = QFontMetrics(GridFont(cell.fontSize)).horizontalAdvance(Q(cell.text)) + 5;
        if (view->CellRect(r, c).width() < needed)
          report(*view, "cell " + std::to_string(r) + "," + std::to_string(c) + " '" + cell.text + "'");
      }
  }
  for (QLabel* label : window.findChildren<QLabel*>()) {
    if (!own(label) || label->wordWrap() || label->text().isEmpty()) continue;
    if (label->contentsRect().width() < label->fontMetrics().horizontalAdvance(label->text()) ||
        !Inside(*label, window))
      report(*label, "'" + S(label->text()) + "' in " + std::to_string(label->contentsRect().width()) + " pixels");
  }
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (!own(button)) continue;
    // A button that shows its text (tool buttons with an icon show the icon) has room for it.
    QString text = button->text();
    text.remove('&');
    const bool showsText = button->icon().isNull() && !text.isEmpty();
    if ((showsText && button->width() < button->fontMetrics().horizontalAdvance(text) + 4) || !Inside(*button, window))
      report(*button, "button '" + S(button->text()) + "'");
  }
  for (QComboBox* combo : window.findChildren<QComboBox*>())
    if (own(combo) && !Inside(*combo, window)) report(*combo, "selector");
  for (QToolBar* bar : window.findChildren<QToolBar*>()) {
    if (!own(bar)) continue;
    for (QAction* action : bar->actions()) {
      QWidget* button = bar->widgetForAction(action);
      if (action->isVisible() && !action->isSeparator() && button != nullptr && !button->isVisible())
        report(*bar, "tool button '" + S(action->text()) + "' pushed out");
    }
  }
  for (QMenuBar* menus : window.findChildren<QMenuBar*>())
    if (own(menus))
      for (QAction* action : menus->actions())
        if (action->isVisible() && !menus->rect().contains(menus->actionGeometry(action)))
          report(*menus, "menu '" + S(action->text()) + "'");
  for (BetListView* list : ChildrenOf<BetListView>(window))
    if (own(list) && list->header()->length() > list->viewport()->width())
      report(*list, "columns need " + std::to_string(list->header()->length()) + " pixels, it shows " +
                        std::to_string(list->viewport()->width()));
  return cut;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (const std::string& line : lines) out << "\n  " << line;
  return out.str();
}

class WindowSizesTest : public DemoDaySession {
 protected:
  void SetUp() override {
    ASSERT_GE(QGuiApplication::primaryScreen()->availableGeometry().width(), 1920) << "needs the big screen";
    StartOnDemoDay("tw_window_sizes");
  }

  // Checks a window as it opened: nothing cut off, and not over the main window.
  void Check(QWidget* window, const std::string& name, Whole whole = {}) {
    ASSERT_NE(window, nullptr) << name;
    ASSERT_TRUE(window->isVisible()) << name;
    const std::vector<std::string> cut = CutOff(*window, whole);
    EXPECT_TRUE(cut.empty()) << name << Lines(cut);
    if (window != session_.Window())
      EXPECT_FALSE(window->frameGeometry().intersects(session_.Window()->frameGeometry()))
          << name << " opened over the main window";
    // The user can resize it.
    EXPECT_NE(window->minimumSize(), window->maximumSize()) << name;
  }
};

TEST_F(WindowSizesTest, EveryWindowOfTheDayShowsAllOfItself) {
  ChooseMeeting(1);
  MainWindowModel& frm = *session_.MainModel();
  // Race 10: 18 runners, every file, run.
  RaceCardWindow* card = ChooseRace(10);
  ASSERT_NE(card, nullptr);
  ASSERT_EQ(frm.Race().RunnerCount, 18);
  Check(card, "race card (18 runners)");

  card->Model().Run(RaceCardCommand::ShowResults);
  Check(session_.Results(), "results");
  if (session_.Results() != nullptr) session_.Results()->close();

  card->Model().Grid().SetCurrent(3, 5);
  card->Model().Run(RaceCardCommand::ShowJockeyRides);
  Check(session_.Jockeys(), "jockey");
  if (session_.Jockeys() != nullptr) session_.Jockeys()->close();

  const char* const kMatrices[] = {"枠連", "馬連", "ワイド", "馬単", "３連複"};
  for (int which = 1; which <= 5; ++which) {
    card->Model().Run(
        static_cast<RaceCardCommand>(static_cast<int>(RaceCardCommand::ShowBracketQuinellaOdds) + which - 1));
    OddsMatrixWindow* matrix = session_.OddsWindow(static_cast<OddsMatrixKind>(which));
    ASSERT_NE(matrix, nullptr) << kMatrices[which - 1];
    const int options = static_cast<int>(matrix->Model().Options().size());
    for (int mode = 0; mode < options; ++mode) {
      matrix->Option(mode)->click();
      Check(matrix, std::string(kMatrices[which - 1]) + " arrangement " + std::to_string(mode));
    }
    matrix->close();
  }

  GridModel& cardGrid = card->Model().Grid();
  cardGrid.DoubleClick(5, 12);
  Check(session_.Popularity(), "popularity, axis view");
  for (int row : {2, 5, 9, 13}) cardGrid.Press(row, 1, MouseButton::Left);
  card->Model().Run(RaceCardCommand::ShowBoxView);
  Check(session_.Popularity(), "popularity, box");
  card->Model().Run(RaceCardCommand::ShowPopularityView);
  // 306 rows of pairs: taller than any screen, it scrolls down.
  Check(session_.Popularity(), "popularity, list", {true, false});
  session_.Popularity()->close();

  card->Model().Run(RaceCardCommand::ShowTrioPopularity);
  TrioPopularityWindow* trio = session_.TrioPopularity();
  Check(trio, "trio popularity", {true, false});
  for (int horse : {3, 7, 12, 15}) trio->Model().SetChecked(horse - 1, true);
  trio->RefreshList();
  trio->Model().Run(TrioPopularityCommand::ShowBoxTable);
  Check(trio, "trio box", {true, false});
  trio->close();

  // Race 11: 16 runners, not run.
  card = ChooseRace(11);
  Check(card, "race card (16 runners, live)");
  frm.AddBet("単勝", "3", "", "", "4.2");
  frm.AddBet("３連複", "12", "3", "7", "96.3");
  frm.UpdateBetTotals();
  Check(session_.Window(), "main window with bets");

  // A prediction with picks: race 3 under 馬の穴.
  card = ChooseRace(3);
  card->Model().Run(RaceCardCommand::ShowLongshotPrediction);
  Check(session_.Prediction(), "prediction");
  session_.Prediction()->close();

  // 31 columns of every race of the day: wider than the screen, it scrolls across.
  frm.Run(MainCommand::MainQuinella);
  Check(session_.Batch(), "batch report", {false, true});
  session_.Batch()->close();

  fixture::DayOptions day;
  day.date = "20260103";
  day.venues = {5, 9};
  day.seed = 7;
  LzhArchiver archiver;
  fixture::WriteSeasonArchives(day, 4, home_ / "season", archiver);
  frm.Run(MainCommand::SeasonWindow);
  SeasonWindow* season = session_.Season();
  ASSERT_NE(season, nullptr);
  ASSERT_TRUE(season->Run((home_ / "season").string()));
  ASSERT_EQ(season->WaitForRun(120000), SeasonRun::State::Finished);
  Check(season, "season");
}

// Each window that opens with no stored place goes beside the windows already open: none over the
// main window, and none over another while the screen has room beside them.
TEST_F(WindowSizesTest, WindowsWithoutAStoredPlaceOpenBesideTheOthers) {
  ChooseMeeting(1);
  RaceCardWindow* card = ChooseRace(11);
  ASSERT_NE(card, nullptr);
  std::vector<QWidget*> open = {session_.Window(), card};
  auto opened = [&](QWidget* window, const char* name) {
    ASSERT_NE(window, nullptr) << name;
    for (QWidget* other : open)
      EXPECT_FALSE(window->frameGeometry().intersects(other->frameGeometry())) << name << " over " << Named(*other);
    open.push_back(window);
  };
  card->Model().Run(RaceCardCommand::ShowQuinellaOdds);
  opened(session_.OddsWindow(OddsMatrixKind::Quinella), "馬連");
  card->Model().Run(RaceCardCommand::ShowBracketQuinellaOdds);
  opened(session_.OddsWindow(OddsMatrixKind::BracketQuinella), "枠連");
  card->Model().Run(RaceCardCommand::ShowPopularityView);
  opened(session_.Popularity(), "popularity");
}

// The user's sizes and places go into the settings file when the program ends and come back at the
// next start; the windows left alone open at the size of their contents again.
TEST(WindowSizesRoundTrip, ChosenSizesAndPlacesComeBackAtTheNextStart) {
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("tw_window_sizes_round_" + std::to_string(::getpid()));
  std::filesystem::remove_all(home);
  struct Day {
    FakePlatform platform;
    AppState state;
    AppServices services{platform.dialogs, platform.clock, platform.help, {}, {}, {}};
    MainWindowServices more{platform.beeper, platform.progress, platform.archiver, platform.shell};
    DesktopSession session{services, more};
    explicit Day(const std::filesystem::path& home) {
      state.programFolder = home;
      EXPECT_EQ(Main(state, services), StartResult::Running);
      state.OddsDir = state.PatDir = std::string(TW_SOURCE_DIR) + "/data/demo/";
      state.settings.KsInfo = 1;
      session.MainModel()->LoadMeetingList();
      session.MainModel()->SelectMeeting(1);
      session.MainModel()->SelectRace(10);
      QApplication::processEvents();
    }
  };
  QSize wideSize;
  QPoint widePlace;
  QSize mainSize;
  QSize unaFitted;
  {
    Day first(home);
    RaceCardWindow* card = first.session.RaceCard();
    ASSERT_NE(card, nullptr);
    card->Model().Run(RaceCardCommand::ShowWideOdds);
    card->Model().Run(RaceCardCommand::ShowQuinellaOdds);
    OddsMatrixWindow* wide = first.session.OddsWindow(OddsMatrixKind::Wide);
    ASSERT_NE(wide, nullptr);
    unaFitted = first.session.OddsWindow(OddsMatrixKind::Quinella)->size();
    wide->resize(wide->width() - 120, wide->height() + 45);
    wide->move(600, 480);
    QApplication::processEvents();
    wideSize = wide->size();
    widePlace = wide->frameGeometry().topLeft();
    wide->close();
    MainWindow* main = first.session.Window();
    main->resize(main->width() + 90, main->height() + 60);
    QApplication::processEvents();
    mainSize = main->size();
    main->close();  // the end of the program: the settings file is written
  }
  {
    Day next(home);
    MainWindow* main = next.session.Window();
    EXPECT_EQ(main->size(), mainSize);
    RaceCardWindow* card = next.session.RaceCard();
    ASSERT_NE(card, nullptr);
    card->Model().Run(RaceCardCommand::ShowWideOdds);
    card->Model().Run(RaceCardCommand::ShowQuinellaOdds);
    OddsMatrixWindow* wide = next.session.OddsWindow(OddsMatrixKind::Wide);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->size(), wideSize);
    EXPECT_EQ(wide->frameGeometry().topLeft(), widePlace);
    EXPECT_EQ(next.session.OddsWindow(OddsMatrixKind::Quinella)->size(), unaFitted);
  }
  std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace tw
