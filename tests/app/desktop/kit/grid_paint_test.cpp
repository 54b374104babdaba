// What the grid view draws, read back from a grab of its viewport.
#include <QImage>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "grid_fixture.h"

namespace tw {
namespace {

QImage Grab(GridView& view) {
  QApplication::processEvents();
  return view.viewport()->grab().toImage();
}

// A point inside a cell, clear of its grid lines and of a right-aligned text.
QPoint Inside(const QRect& cell) { return cell.topLeft() + QPoint(3, 3); }

int PixelsOf(const QImage& image, const QRect& rect, QColor colour) {
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (image.pixelColor(x, y) == colour) ++count;
  return count;
}

TEST(GridPaint, BackgroundsAndSelectionReachTheScreen) {
  GridModel grid;
  FillMatrix(grid, 4);
  grid.SetBack(0, 2, 0x0000FF);  // a header in a bracket colour
  grid.SetPressHandler([&](const GridPress& p) { grid.ToggleSelected(p.row, p.col); });
  ShownView shown(grid);
  GridView& view = *shown.view;

  QImage image = Grab(view);
  EXPECT_EQ(image.pixelColor(Inside(view.CellRect(2, 3))), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(Inside(view.CellRect(0, 2))), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(Inside(view.CellRect(2, 0))), QColor(0xF0, 0xF0, 0xF0));

  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.CellRect(2, 3).center());
  image = Grab(view);
  EXPECT_EQ(image.pixelColor(Inside(view.CellRect(2, 3))), QColor(0x00, 0xFF, 0xFF));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.CellRect(2, 3).center());
  image = Grab(view);
  EXPECT_EQ(image.pixelColor(Inside(view.CellRect(2, 3))), QColor(Qt::white));
}

TEST(GridPaint, TextsInTheirColours) {
  GridModel grid;
  FillMatrix(grid, 3);
  grid.SetText(1, 2, "■■■");
  grid.SetFore(1, 2, 0xFF0000);
  grid.SetFontSize(1, 2, 10.5);
  ShownView shown(grid);
  GridView& view = *shown.view;
  const QImage image = Grab(view);
  EXPECT_GT(PixelsOf(image, view.CellRect(1, 2), QColor(Qt::red)), 20);
  EXPECT_EQ(PixelsOf(image, view.CellRect(1, 3), QColor(Qt::red)), 0);
  // Black text in a white cell.
  EXPECT_GT(PixelsOf(image, view.CellRect(2, 1), QColor(Qt::black)), 0);
}

TEST(GridPaint, AFillRedrawsTheView) {
  GridModel grid;
  FillMatrix(grid, 3);
  ShownView shown(grid);
  GridView& view = *shown.view;
  EXPECT_EQ(Grab(view).pixelColor(Inside(view.CellRect(3, 3))), QColor(Qt::white));
  {
    GridUpdate update(grid);
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 3; ++c) grid.SetBack(r, c, 0xFFFF80);
  }
  EXPECT_EQ(Grab(view).pixelColor(Inside(view.CellRect(3, 3))), QColor(0xFF, 0xFF, 0x80));
}

TEST(GridPaint, HeaderRowsAndFixedColumnsStayWhileTheRestScrolls) {
  GridModel grid;
  FillMatrix(grid, 18);
  grid.SetBack(0, 1, 0xFF0000);
  grid.SetBack(1, 0, 0x00FF00);
  grid.SetBack(18, 18, 0xFFFF80);
  std::vector<GridPress> presses;
  grid.SetPressHandler([&](const GridPress& p) { presses.push_back(p); });
  ShownView shown(grid, QSize(300, 150));
  GridView& view = *shown.view;
  const QRect headerBefore = view.CellRect(0, 1);
  view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
  view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
  ASSERT_GT(view.ScrollOffset().y(), 0);
  ASSERT_GT(view.ScrollOffset().x(), 0);

  const QRect corner = view.CellRect(0, 0);
  EXPECT_EQ(corner.topLeft(), QPoint(0, 0));
  EXPECT_EQ(view.CellRect(1, 0).left(), 0);  // the fixed column does not scroll sideways
  EXPECT_EQ(view.CellRect(0, 1).top(), 0);   // the header row does not scroll down
  EXPECT_LT(view.CellRect(0, 1).left(), headerBefore.left());
  const QImage image = Grab(view);
  const QRect last = view.CellRect(18, 18);
  ASSERT_TRUE(view.viewport()->rect().contains(Inside(last)));
  EXPECT_EQ(image.pixelColor(Inside(last)), QColor(0xFF, 0xFF, 0x80));
  // Row 18's header sits beside it, drawn over nothing else.
  EXPECT_EQ(image.pixelColor(Inside(view.CellRect(18, 0))), QColor(0xF0, 0xF0, 0xF0));

  // A press on the header row after scrolling is a press on the header row.
  const QPoint onHeader(last.center().x(), view.CellRect(0, 18).center().y());
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onHeader);
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].row, 0);
  EXPECT_EQ(presses[0].col, 18);
}

TEST(GridPaint, TheCurrentCellIsFramedInItsHighlight) {
  GridModel grid;
  FillMatrix(grid, 3);
  grid.SetCurrentHighlight(0x0000FF);
  ShownView shown(grid);
  GridView& view = *shown.view;
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.CellRect(2, 2).center());
  const QImage image = Grab(view);
  const QRect cell = view.CellRect(2, 2);
  EXPECT_GT(PixelsOf(image, cell, QColor(Qt::blue)), 2 * cell.width());
  EXPECT_EQ(PixelsOf(image, view.CellRect(3, 3), QColor(Qt::blue)), 0);
}

// The cell just clicked is both current and selected: inside its frame it shows the selection
// colour, and only its text is drawn over it. A frame drawn filled or a fill painted after the
// frame would leave it plain.
TEST(GridPaint, ASelectedCurrentCellShowsTheSelectionInsideItsFrame) {
  GridModel grid;
  FillMatrix(grid, 3);
  grid.SetCurrentHighlight(0x0000FF);
  grid.SetPressHandler([&grid](const GridPress& press) { grid.ToggleSelected(press.row, press.col); });
  ShownView shown(grid);
  GridView& view = *shown.view;
  const QRect cell = view.CellRect(2, 1);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_TRUE(grid.IsSelected(2, 1));
  ASSERT_EQ(grid.Current(), (CellPos{2, 1}));
  QImage image = Grab(view);
  const QRect inner = cell.adjusted(3, 3, -4, -4);
  const QColor selected(0x00, 0xFF, 0xFF);
  const int area = inner.width() * inner.height();
  // The text "2.0" covers well under half of the cell.
  EXPECT_GT(PixelsOf(image, inner, selected), area / 2);
  EXPECT_EQ(PixelsOf(image, inner, QColor(Qt::white)), 0);
  EXPECT_GT(PixelsOf(image, cell, QColor(Qt::blue)), 2 * cell.width());

  // A second click takes the selection away and leaves the frame around a plain cell.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
  image = Grab(view);
  EXPECT_FALSE(grid.IsSelected(2, 1));
  EXPECT_EQ(PixelsOf(image, inner, selected), 0);
  EXPECT_GT(PixelsOf(image, inner, QColor(Qt::white)), area / 2);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// Drawing only reads the model: a paint that announced a change would ask for the next paint, and
// a shown grid would be redrawn without end.
TEST(GridPaint, DrawingChangesNothingSoAShownGridStaysStill) {
  GridModel grid;
  FillMatrix(grid, 6);
  grid.SetToolTip(1, 1, "tip");
  ShownView shown(grid);
  GridView& view = *shown.view;
  Grab(view);
  int changes = 0;
  const GridSubscription counting = grid.Subscribe([&](GridChange) { ++changes; });
  view.viewport()->repaint();
  Grab(view);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace tw
