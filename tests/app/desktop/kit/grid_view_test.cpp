// The grid view and its adapter: presses reach the model, the model's cells reach the view, and
// one notification of the model is one signal of the adapter.
#include <QFontInfo>
#include <QSignalSpy>
#include <QToolTip>

#include <gtest/gtest.h>

#include <vector>

#include "app/desktop/kit/grid_style.h"
#include "grid_fixture.h"
#include "platform/qt/qt_text.h"

namespace tw {
namespace {

// Four input calls produce three presses: the click before the double click counts as a press, and
// the double-click call reaches only the double-click handler, so `doubles` holds one cell.
TEST(GridViewInput, PressesAndDoubleClicksReachTheModel) {
  GridModel grid;
  FillMatrix(grid, 4);
  std::vector<GridPress> presses;
  std::vector<CellPos> doubles;
  grid.SetPressHandler([&](const GridPress& p) { presses.push_back(p); });
  grid.SetDoubleClickHandler([&](CellPos p) { doubles.push_back(p); });
  ShownView shown(grid);
  GridView& view = *shown.view;

  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.CellRect(3, 2).center());
  QTest::mouseClick(view.viewport(), Qt::RightButton, {}, view.CellRect(1, 4).center());
  // A double click as the desktop delivers it: a press and release, then the double click.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.CellRect(2, 0).center());
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.CellRect(2, 0).center());
  ASSERT_EQ(presses.size(), 3u);
  EXPECT_EQ(presses[0].row, 3);
  EXPECT_EQ(presses[0].col, 2);
  EXPECT_EQ(presses[0].button, MouseButton::Left);
  EXPECT_EQ(presses[1].row, 1);
  EXPECT_EQ(presses[1].col, 4);
  EXPECT_EQ(presses[1].button, MouseButton::Right);
  EXPECT_EQ(doubles, (std::vector<CellPos>{{2, 0}}));
  // Only the first two presses have their fields checked; the third, at (2, 0), is confirmed
  // through `Current()`, which holds the cell of that last left press.
  EXPECT_EQ(grid.Current(), (CellPos{2, 0}));  // the left press before the double click
}

// A point 20 pixels past the last column, or past the last row, lies in the viewport but on no
// cell. `CellAt` returns an empty optional there, and no press reaches the handler.
TEST(GridViewInput, APressBesideTheCellsReachesNothing) {
  GridModel grid;
  FillMatrix(grid, 2);
  int presses = 0;
  grid.SetPressHandler([&](const GridPress&) { ++presses; });
  ShownView shown(grid);
  GridView& view = *shown.view;
  const QRect last = view.CellRect(2, 2);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(last.right() + 20, last.center().y()));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 20));
  EXPECT_EQ(presses, 0);
  EXPECT_FALSE(view.CellAt(QPoint(last.right() + 20, 5)).has_value());
}

TEST(GridViewInput, HeaderPressSortsThroughTheWindowHandler) {
  GridModel grid;
  FillMatrix(grid, 3);
  // `FillMatrix` leaves the diagonal blank and fills the rest of column 3 with i*3. After this
  // line, rows 1 to 3 read "9.0", "6.0" and blank.
  grid.SetText(1, 3, "9.0");  // column 3: rows read 9.0, 6.0, (blank)
  grid.SetPressHandler([&](const GridPress& p) {
    // `SortOnHeaderPress` returns true when it takes the press as a sort. Other presses fall
    // through to selection, which is why the later click on (2, 3) selects that cell.
    if (grid.SortOnHeaderPress(p.row, p.col)) return;
    grid.ToggleSelected(p.row, p.col);
  });
  ShownView shown(grid);
  GridView& view = *shown.view;
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.CellRect(0, 3).center());
  const GridTableAdapter& adapter = view.Adapter();
  // After the header press, column 3 reads 6.0, 9.0, blank: ascending, with the blank row last.
  // The fixed column's numbers moved with their rows, so row 1 now shows "2" and row 3 still shows
  // "3".
  EXPECT_EQ(adapter.index(1, 0).data().toString(), "2");  // the row headers moved with their rows
  EXPECT_EQ(adapter.index(1, 3).data().toString(), "6.0");
  EXPECT_EQ(adapter.index(2, 3).data().toString(), "9.0");
  EXPECT_EQ(adapter.index(3, 0).data().toString(), "3");
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.CellRect(2, 3).center());
  EXPECT_TRUE(grid.IsSelected(2, 3));
}

// The adapter needs no view. It maps each cell setter to a Qt item role and fills in defaults.
// Data cells are white with the column's right-bottom alignment at size 10.5, and the fixed column
// is F0F0F0. A selected cell shows 00FFFF, and the header row uses the size 10 given to `Setup`.
TEST(GridViewAdapter, CellsReachTheRoles) {
  GridModel grid;
  FillMatrix(grid, 3);
  grid.SetBack(0, 2, 0x404040);
  grid.SetFore(0, 2, 0xFFFFFF);
  grid.SetFore(2, 1, 0xFF0000);
  grid.SetAlign(2, 1, CellAlign::LeftCentre);
  grid.SetFontSize(2, 1, 9);
  grid.SetToolTip(2, 1, "２番 単勝");
  grid.SetSelected(3, 2, true);
  GridTableAdapter adapter(grid);
  // Counts include the header row and the fixed column: 3 data rows and 3 columns give 4 and 4.
  EXPECT_EQ(adapter.rowCount(), 4);
  EXPECT_EQ(adapter.columnCount(), 4);
  EXPECT_EQ(adapter.index(2, 1).data(Qt::DisplayRole).toString(), "2.0");
  EXPECT_EQ(adapter.index(0, 2).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0x40, 0x40, 0x40));
  EXPECT_EQ(adapter.index(0, 2).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
  EXPECT_EQ(adapter.index(2, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
  EXPECT_EQ(adapter.index(3, 2).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0x00, 0xFF, 0xFF));
  EXPECT_EQ(adapter.index(1, 2).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
  EXPECT_EQ(adapter.index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xF0, 0xF0, 0xF0));
  EXPECT_EQ(adapter.index(2, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
  EXPECT_EQ(adapter.index(1, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignBottom));
  EXPECT_EQ(adapter.index(2, 1).data(Qt::FontRole).value<QFont>().pointSizeF(), 9.0);
  EXPECT_EQ(adapter.index(1, 2).data(Qt::FontRole).value<QFont>().pointSizeF(), 10.5);
  EXPECT_EQ(adapter.index(0, 1).data(Qt::FontRole).value<QFont>().pointSizeF(), 10.0);
  EXPECT_EQ(adapter.index(2, 1).data(Qt::ToolTipRole).toString(), QString::fromUtf8("２番 単勝"));
  // A cell with no tooltip, and an index outside the grid, yield an invalid QVariant rather than
  // an empty string.
  EXPECT_FALSE(adapter.index(1, 2).data(Qt::ToolTipRole).isValid());
  EXPECT_FALSE(adapter.index(9, 9).data().isValid());
}

// This depends on a font family containing "IPA" being installed where the test runs.
TEST(GridViewAdapter, TheGridFontIsAJapaneseGothic) {
  const QFontInfo info(GridFont(10.5));
  EXPECT_TRUE(info.family().contains("IPA")) << info.family().toStdString();
}

TEST(GridViewAdapter, AFillIsOneSignalAndOneRefresh) {
  GridModel grid;
  FillMatrix(grid, 2);
  ShownView shown(grid);
  GridView& view = *shown.view;
  QSignalSpy resets(&view.Adapter(), &QAbstractItemModel::modelReset);
  QSignalSpy changes(&view.Adapter(), &QAbstractItemModel::dataChanged);

  // `FillMatrix` works inside a `GridUpdate`, so a whole refill reaches the adapter as a single
  // `modelReset` and no `dataChanged`. The new row count is 18 data rows plus the header row.
  FillMatrix(grid, 18);  // a whole fill, drawing off
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(view.Adapter().rowCount(), 19);

  {
    // Eighteen selection changes in one update become one `dataChanged` and no reset.
    GridUpdate update(grid);
    for (int r = 1; r <= 18; ++r) grid.SetSelected(r, 5, r != 5);
  }
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(changes.count(), 1);

  grid.ToggleSelected(3, 3);  // one change outside an update: one signal
  EXPECT_EQ(changes.count(), 2);
}

TEST(GridViewAdapter, SpansAndToolTipsOfMergedHeaders) {
  GridModel grid;
  grid.Setup(
      {{"", 600, CellAlign::CentreBottom}, {"L", 800, CellAlign::RightBottom}, {"H", 800, CellAlign::RightBottom}},
      CellAlign::CentreCentre, 10, 2);
  grid.SetText(0, 1, "複勝");
  grid.SetToolTip(0, 1, "複勝オッズ");
  // The rectangle names row 0, column 1, one row and two columns. `span` reports QSize(columns,
  // rows) only on the anchor cell; the covered cell (0, 2) reports 1x1.
  ASSERT_TRUE(grid.MergeCells({0, 1, 1, 2}));
  grid.SetDataRows(3);
  std::vector<GridPress> presses;
  grid.SetPressHandler([&](const GridPress& p) { presses.push_back(p); });
  ShownView shown(grid);
  GridView& view = *shown.view;

  EXPECT_EQ(view.Adapter().span(view.Adapter().index(0, 1)), QSize(2, 1));
  EXPECT_EQ(view.Adapter().span(view.Adapter().index(0, 2)), QSize(1, 1));
  const QRect block = view.CellRect(0, 2);
  // `CellRect` of the covered cell returns the whole block.
  EXPECT_EQ(block, view.CellRect(0, 1));
  // 800 twips come to 53 pixels, the fraction dropped.
  EXPECT_EQ(block.width(), 2 * 53);  // two columns of 800 twips
  EXPECT_EQ(block.left(), 40);       // after 600 twips

  // A press on the right half of the block is a press on the block.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(block.right() - 3, block.center().y()));
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].row, 0);
  // A press inside the covered half is reported at the anchor column 1.
  EXPECT_EQ(presses[0].col, 1);

  // Sending a tooltip event over the covered half shows the anchor cell's tooltip.
  QHelpEvent help(QEvent::ToolTip, QPoint(block.right() - 3, block.center().y()),
                  view.viewport()->mapToGlobal(QPoint(block.right() - 3, block.center().y())));
  QApplication::sendEvent(view.viewport(), &help);
  EXPECT_EQ(QToolTip::text(), QString::fromUtf8("複勝オッズ"));
  QToolTip::hideText();
}

TEST(GridViewLayout, WidthsInTwipsAndHiddenColumns) {
  GridModel grid;
  grid.Setup(
      {{"a", 600, CellAlign::CentreBottom}, {"b", 0, CellAlign::CentreBottom}, {"c", 1400, CellAlign::CentreBottom}},
      CellAlign::CentreBottom, 10);
  grid.SetRowHeight(255);
  grid.SetDataRows(2);
  ShownView shown(grid);
  GridView& view = *shown.view;
  // 255 twips give a 17-pixel row, and 600 twips give 40 pixels. Row 1 starts below the 17-pixel
  // header row.
  EXPECT_EQ(view.CellRect(1, 0), QRect(0, 17, 40, 17));
  EXPECT_EQ(view.CellRect(1, 2), QRect(40, 17, 93, 17));
  EXPECT_EQ(view.CellRect(1, 1).width(), 0);
  // With column 1 at zero width, x = 40 is both the end of column 0 and the left edge of column 2.
  // The press goes to column 2.
  EXPECT_EQ(view.CellAt(QPoint(40, 20)), (CellPos{1, 2}));  // the hidden column takes no press
  // 40 + 0 + 93 pixels across, and three rows (header plus two data rows) of 17 down, plus the
  // frame on each side.
  EXPECT_EQ(view.sizeHint(), QSize(133 + 2 * view.frameWidth(), 3 * 17 + 2 * view.frameWidth()));
}

// A column narrower than its widest text in the grid font widens to it; the others keep their
// width, a hidden column stays hidden, and a merged header too narrow for its text widens its last
// column. A text that grows later widens its column then.
TEST(GridViewLayout, ColumnsAreWideEnoughForTheirTexts) {
  const std::string pair = "13-05-16";
  const std::string condition = "サラ系３歳以上１勝クラス（混合）［指定］";
  GridModel grid;
  grid.Setup({{"番", 300, CellAlign::CentreBottom},
              {"組", 300, CellAlign::CentreBottom},
              {"", 0, CellAlign::CentreBottom},
              {"L", 600, CellAlign::RightBottom},
              {"H", 600, CellAlign::RightBottom}},
             CellAlign::CentreCentre, 10, 2);
  grid.SetText(0, 3, condition);
  ASSERT_TRUE(grid.MergeCells({0, 3, 1, 2}));
  grid.SetDataRows(2);
  grid.SetText(2, 1, pair);
  grid.SetText(2, 2, "hidden text");
  grid.SetText(2, 3, "1.0");
  ShownView shown(grid);
  GridView& view = *shown.view;
  const QFontMetrics font(GridFont(10.5));
  // Column 0 keeps its 300 twips (20 pixels) because its text fits. Column 1 widens to its widest
  // text plus at least 5 pixels, while hidden column 2 stays at zero width despite holding text.
  EXPECT_EQ(view.CellRect(2, 0).width(), 20);  // 300 twips hold "番"
  EXPECT_GE(view.CellRect(2, 1).width(), font.horizontalAdvance(Q(pair)) + 5);
  EXPECT_EQ(view.CellRect(2, 2).width(), 0);
  EXPECT_EQ(view.CellRect(2, 3).width(), 40);
  const QRect header = view.CellRect(0, 3);
  EXPECT_GE(header.width(), QFontMetrics(GridFont(10)).horizontalAdvance(Q(condition)) + 5);
  // The merged header over columns 3 and 4 is measured in the header font, size 10. Its extra
  // width goes to column 4, so column 3 keeps its 40 pixels and the block ends where column 4
  // ends.
  EXPECT_EQ(header.right(), view.CellRect(2, 4).right());

  const int before = view.sizeHint().width();
  // A text set after the view is shown widens its column at once, and the view's size hint grows
  // with it.
  grid.SetText(3, 0, "１２３４５６");
  EXPECT_GE(view.CellRect(3, 0).width(), font.horizontalAdvance(QString::fromUtf8("１２３４５６")) + 5);
  EXPECT_GT(view.sizeHint().width(), before);
}

}  // namespace
}  // namespace tw
