// Status panels and window positions of the kit.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include "app/desktop/kit/status_panels.h"
#include "app/desktop/kit/window_position.h"

namespace tw {
namespace {

TEST(StatusPanels, OneFramedLabelPerPanel) {
  QMainWindow window;
  const std::vector<StatusPanel> panels = {
      {"東京", 800, PanelAlignment::Centre, PanelBevel::Inset},
      {"11R", 1000, PanelAlignment::Centre, PanelBevel::Raised},
      {"天皇賞", 2400, PanelAlignment::Left, PanelBevel::Inset},
      {"15:40 現在", 2000, PanelAlignment::Right, PanelBevel::Inset},
  };
  // One QLabel per panel, in the order given, each a child of the status bar; no other labels are
  // added.
  const std::vector<QLabel*> labels = AddStatusPanels(window.statusBar(), panels);
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(window.statusBar()->findChildren<QLabel*>().size(), 4);
  EXPECT_EQ(labels[0]->text(), QString::fromUtf8("東京"));
  window.resize(600, 200);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Widths convert at 15 twips per pixel: 800 to 53 (fraction dropped), 2400 to 160.
  EXPECT_EQ(labels[0]->width(), 53);  // 800 twips
  EXPECT_EQ(labels[2]->width(), 160);
  EXPECT_EQ(labels[0]->alignment(), Qt::AlignCenter);
  EXPECT_EQ(labels[2]->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
  EXPECT_EQ(labels[3]->alignment(), Qt::AlignRight | Qt::AlignVCenter);
  // An inset bevel maps to a sunken frame and a raised bevel to a raised one. Left and Right
  // panels are also centred vertically.
  EXPECT_EQ(labels[0]->frameShadow(), QFrame::Sunken);
  EXPECT_EQ(labels[1]->frameShadow(), QFrame::Raised);

  std::vector<StatusPanel> next = panels;
  next[1].text = "12R";
  next[2].alignment = PanelAlignment::Centre;
  // The labels from `AddStatusPanels` are updated in place, both their texts and their alignments.
  ShowStatusPanelTexts(labels, next);
  EXPECT_EQ(labels[1]->text(), "12R");
  EXPECT_EQ(labels[2]->alignment(), Qt::AlignCenter);
}

TEST(WindowPositions, PlacedInTwipsAndReadBack) {
  QWidget window;
  window.resize(200, 100);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Top comes before left: 1500 twips put the frame's top at y = 100 and 3000 twips put its left
  // at x = 200.
  PlaceWindow(window, 1500, 3000);
  QApplication::processEvents();
  EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(200, 100));
  const WindowPosition position = ReadWindowPosition(window);
  EXPECT_EQ(position.topTwips, 1500);
  EXPECT_EQ(position.leftTwips, 3000);
  EXPECT_EQ(position.state, WindowShowState::Normal);
  // `ReadWindowPosition` reports the show state as well, here Minimized after `showMinimized`.
  window.showMinimized();
  QApplication::processEvents();
  EXPECT_EQ(ReadWindowPosition(window).state, WindowShowState::Minimized);
}

}  // namespace
}  // namespace tw
