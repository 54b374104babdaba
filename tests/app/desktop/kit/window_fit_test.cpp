// Window sizes and places: the fitted size of a window's contents, the place beside the windows
// on the screen, sizes and places kept in the settings, and status panels as wide as their texts.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "app/desktop/kit/status_panels.h"
#include "app/desktop/kit/window_fit.h"
#include "app/desktop/kit/window_places.h"
#include "program/main_window_state.h"

namespace tw {
namespace {

TEST(WindowFit, EachSideFitsItsContentsWhereTheScreenHasRoom) {
  const QSize design(300, 400);
  const QSize room(1000, 700);
  const int bar = 16;
  struct Case {
    const char* name;
    QSize contents;
    QSize fitted;
  };
  const Case cases[] = {
      {"smaller contents keep the design size", {200, 300}, {300, 400}},
      {"wider contents widen the window", {640, 300}, {640, 400}},
      {"taller contents lengthen it", {200, 650}, {300, 650}},
      {"both", {990, 690}, {990, 690}},
      // Too tall for the screen: the design height, and the grid's vertical scroll bar beside it.
      {"too tall", {500, 5000}, {516, 400}},
      {"too tall, and too wide with the scroll bar", {990, 5000}, {300, 400}},
      {"too wide", {3000, 200}, {300, 400}},
      {"too wide, its scroll bar fits below", {3000, 680}, {300, 696}},
      {"too wide, and too tall with the scroll bar", {3000, 690}, {300, 400}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitWindowSize(design, c.contents, room, bar), c.fitted) << c.name;
}

TEST(WindowPlaces, ANewWindowGoesBesideTheOthersNeverOverTheMainWindow) {
  const QRect screen(0, 0, 1600, 1000);
  const QRect main(0, 0, 500, 330);
  struct Case {
    const char* name;
    QSize size;
    std::vector<QRect> others;
    QPoint place;
  };
  const Case cases[] = {
      {"right of the main window", {900, 440}, {}, {500, 0}},
      {"below it when the right is taken", {700, 400}, {{500, 0, 940, 330}}, {0, 330}},
      {"below the other window when both are taken", {700, 400}, {{500, 0, 940, 440}}, {500, 440}},
      {"too wide for the right: below", {1200, 300}, {}, {0, 330}},
      // Nothing avoids both: over the other window rather than the main window.
      {"over another window rather than the main window", {1000, 900}, {{500, 0, 600, 900}}, {600, 0}},
      {"no room anywhere: the least over the main window", {1600, 990}, {}, {0, 10}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceBeside(c.size, main, c.others, screen), c.place) << c.name;
  // Without a main window: beside the window there is, or at the screen's corner.
  EXPECT_EQ(PlaceBeside({300, 300}, QRect(), {}, screen), QPoint(0, 0));
  EXPECT_EQ(PlaceBeside({300, 300}, QRect(), {{100, 100, 200, 200}}, screen), QPoint(300, 100));
}

// A window as the desktop makes one: named, its contents fitted before it is shown.
std::unique_ptr<QMainWindow> NewWindow(const char* name, QWidget* parent = nullptr) {
  auto window = std::make_unique<QMainWindow>(parent, Qt::Window);
  window->setObjectName(name);
  auto* body = new QLabel("contents", window.get());
  body->setMinimumSize(200, 120);
  window->setCentralWidget(body);
  FitWindow(*window, QSize(240, 160));
  return window;
}

void Show(QWidget& window) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::processEvents();
}

TEST(WindowPlaces, AChosenSizeAndPlaceAreKeptAndComeBack) {
  Settings settings;
  {
    WindowPlaces places(settings);
    auto main = NewWindow("frmMain");
    Show(*main);
    auto window = NewWindow("frmYosou", main.get());
    Show(*window);
    // Opened beside the main window, at its fitted size, which is no choice of the user's.
    EXPECT_FALSE(window->frameGeometry().intersects(main->frameGeometry()));
    EXPECT_EQ(window->size(), FittedSize(*window));
    EXPECT_EQ(settings.windowExtents["frmYosou"].widthTwips, 0);

    window->resize(window->width() + 60, window->height() + 45);
    window->move(420, 315);
    QApplication::processEvents();
    const WindowExtent kept = settings.windowExtents["frmYosou"];
    EXPECT_EQ(kept.widthTwips, PixelsToTwips(window->width()));
    EXPECT_EQ(kept.heightTwips, PixelsToTwips(window->height()));
    EXPECT_EQ(kept.leftTwips, PixelsToTwips(window->frameGeometry().left()));
    EXPECT_EQ(kept.topTwips, PixelsToTwips(window->frameGeometry().top()));
    // Back at the fitted size: nothing is kept but the place.
    window->resize(FittedSize(*window));
    QApplication::processEvents();
    EXPECT_EQ(settings.windowExtents["frmYosou"].widthTwips, 0);
    window->resize(window->width() + 60, window->height() + 45);
    QApplication::processEvents();
  }
  // The next start: the window opens where and as large as it was left.
  const WindowExtent kept = settings.windowExtents["frmYosou"];
  WindowPlaces places(settings);
  auto main = NewWindow("frmMain");
  Show(*main);
  auto window = NewWindow("frmYosou", main.get());
  Show(*window);
  EXPECT_EQ(window->size(), QSize(TwipsToPixels(kept.widthTwips), TwipsToPixels(kept.heightTwips)));
  EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(TwipsToPixels(kept.leftTwips), TwipsToPixels(kept.topTwips)));
}

TEST(WindowPlaces, AStoredSizeNeverExceedsTheScreenAndAPlaceOffTheScreenComesBack) {
  Settings settings;
  settings.windowExtents["frmSeason"] = {PixelsToTwips(20000), PixelsToTwips(300), -150000, 90000};
  WindowPlaces places(settings);
  auto window = NewWindow("frmSeason");
  Show(*window);
  const QRect screen = window->screen()->availableGeometry();
  EXPECT_LE(window->width(), screen.width());
  EXPECT_EQ(window->height(), 300);
  EXPECT_TRUE(screen.intersects(window->frameGeometry()));
}

TEST(StatusPanels, APanelIsAsWideAsItsTextWhereTheDesignIsNarrower) {
  QMainWindow window;
  window.statusBar()->setSizeGripEnabled(false);  // as the program's windows have it
  const std::string longText = "サラ系３歳以上１勝クラス（混合）［指定］定量";
  const std::vector<QLabel*> labels = AddStatusPanels(window.statusBar(), {{"東京", 600}, {"", 900}, {longText, 600}});
  window.setCentralWidget(new QLabel("contents"));
  FitWindow(window, QSize(200, 120));
  Show(window);
  // The window opens as wide as its panels: no panel's text is cut off.
  EXPECT_EQ(labels[0]->width(), TwipsToPixels(600));
  EXPECT_EQ(labels[1]->width(), TwipsToPixels(900));
  EXPECT_GE(labels[2]->contentsRect().width(), labels[2]->fontMetrics().horizontalAdvance(labels[2]->text()));
  EXPECT_GE(window.width(), labels[2]->geometry().right());
  // A longer text widens it.
  ShowStatusPanelTexts(labels, {{"東京", 600}, {longText + longText, 900}, {"", 600}});
  QApplication::processEvents();
  EXPECT_GE(labels[1]->contentsRect().width(), labels[1]->fontMetrics().horizontalAdvance(labels[1]->text()));
  EXPECT_GE(window.width(), labels[1]->geometry().right());
}

}  // namespace
}  // namespace tw
