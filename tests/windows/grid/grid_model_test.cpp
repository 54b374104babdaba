// The grid model: layout, header-click sort, selection, merged header cells, presses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/grid/grid_model.h"

namespace tw {
namespace {

// A grid of one header row and the given key texts in column 1; column 0 names each row.
GridModel KeyGrid(const std::vector<std::string>& keys) {
  GridModel grid;
  // The arguments after the columns set the header alignment and the header font size 10; data
  // cells get their column's alignment and size 10.5. Data rows start at row 1, and the ids run
  // 'a', 'b' and so on in input order.
  grid.Setup({{"id", 500, CellAlign::CentreBottom}, {"key", 800, CellAlign::RightBottom}}, CellAlign::CentreBottom, 10);
  grid.SetDataRows(static_cast<int>(keys.size()));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    grid.SetText(static_cast<int>(i) + 1, 0, std::string(1, static_cast<char>('a' + i)));
    grid.SetText(static_cast<int>(i) + 1, 1, keys[i]);
  }
  return grid;
}

std::string RowIds(const GridModel& grid) {
  std::string ids;
  // Joins the column-0 ids of the data rows, so the result reads as the row order after a sort.
  for (int r = 1; r < grid.RowCount(); ++r) ids += grid.Text(r, 0);
  return ids;
}

struct SortCase {
  const char* name;
  std::vector<std::string> keys;
  const char* order;  // the row ids after the sort
};

class HeaderSort : public ::testing::TestWithParam<SortCase> {};

TEST_P(HeaderSort, HeaderPressSortsDataRowsByTheColumn) {
  GridModel grid = KeyGrid(GetParam().keys);
  // The sort is ascending and stable, and the result is compared as the id string.
  ASSERT_TRUE(grid.SortOnHeaderPress(0, 1));
  EXPECT_EQ(RowIds(grid), GetParam().order) << GetParam().name;
  EXPECT_EQ(grid.Text(0, 1), "key");  // the header row stays where it is
}

// Keys that read as numbers come first, ordered by value, so "9.9" comes before "10". Texts follow
// in code order, and blanks (empty or all spaces) come last. Ties keep input order. For example,
// ﾄﾘｹｼ, "", 3.5, 2.1 and "   " become d, c, a, b, e.
INSTANTIATE_TEST_SUITE_P(
    Rules, HeaderSort,
    ::testing::Values(SortCase{"numbers by value, not by text", {"10", "9.9", "2"}, "cba"},
                      SortCase{"equal keys keep their order", {"5", "5", "1"}, "cab"},
                      SortCase{"equal values in other spellings are ties", {"2.0", " 2", "1"}, "cab"},
                      SortCase{"numbers, then texts, then blanks", {"ﾄﾘｹｼ", "", "3.5", "2.1", "   "}, "dcabe"},
                      SortCase{"texts by code", {"03-07", "01-02", "01-10"}, "bca"},
                      SortCase{"signs and points are numbers", {"-2", "12.", "+1"}, "acb"},
                      SortCase{"already sorted stays", {"1", "2", "3"}, "abc"}));

TEST(GridSort, EveryColumnMovesWithItsRow) {
  // A sort moves whole rows. Key 3's row-header colour and tooltip move with it to row 3, and the
  // selection made on key 1 moves to row 1.
  GridModel grid = KeyGrid({"3", "1", "2"});
  grid.SetFixedColumns(1);
  grid.SetBack(1, 0, 0xFF0000);  // the row header of key 3
  grid.SetToolTip(1, 1, "three");
  grid.SetSelected(2, 1, true);  // key 1
  grid.SortDataRows(1);
  EXPECT_EQ(RowIds(grid), "bca");
  EXPECT_EQ(grid.Cell(3, 0).back, 0xFF0000u);
  EXPECT_EQ(grid.Cell(3, 1).toolTip, "three");
  EXPECT_TRUE(grid.IsSelected(1, 1));
  EXPECT_FALSE(grid.IsSelected(2, 1));
}

TEST(GridSort, NoDataRowsOrNotAHeaderCellDoesNothing) {
  GridModel empty = KeyGrid({});
  // A header press on a grid without data rows returns false.
  EXPECT_FALSE(empty.SortOnHeaderPress(0, 1));
  GridModel grid = KeyGrid({"2", "1"});
  EXPECT_FALSE(grid.SortOnHeaderPress(1, 1));  // a data row
  EXPECT_FALSE(grid.SortOnHeaderPress(0, 2));  // no such column
  EXPECT_FALSE(grid.SortOnHeaderPress(-1, 0));
  EXPECT_EQ(RowIds(grid), "ab");
  // SortDataRows with a column past the end leaves the rows as they were.
  grid.SortDataRows(7);
  EXPECT_EQ(RowIds(grid), "ab");
}

TEST(GridSelection, ToggleColoursTheCell) {
  GridModel grid = KeyGrid({"1", "2"});
  EXPECT_FALSE(grid.IsSelected(1, 1));
  grid.ToggleSelected(1, 1);
  EXPECT_TRUE(grid.IsSelected(1, 1));
  // A selected cell shows the selection colour, and toggling it off shows white again.
  EXPECT_EQ(grid.Cell(1, 1).back, 0x00FFFFu);
  grid.ToggleSelected(1, 1);
  EXPECT_FALSE(grid.IsSelected(1, 1));
  EXPECT_EQ(grid.Cell(1, 1).back, 0xFFFFFFu);
}

TEST(GridSelection, TheSelectionIsAFlagNotAColour) {
  // The selection is kept as a flag apart from the written background. IsSelected and
  // SelectedCells read only that flag, and the selection colour is drawn over whatever background
  // is stored.
  GridModel grid = KeyGrid({"1", "2"});
  // A fill that happens to write the selection colour selects nothing.
  grid.SetBack(2, 1, colour::kSelected);
  EXPECT_FALSE(grid.IsSelected(2, 1));
  EXPECT_TRUE(grid.SelectedCells().empty());
  EXPECT_EQ(grid.Cell(2, 1).back, colour::kSelected);
  grid.ToggleSelected(2, 1);  // so the first press selects it
  EXPECT_TRUE(grid.IsSelected(2, 1));
  // A selected cell keeps its selection whatever its background becomes.
  grid.SetBack(2, 1, 0xC0FFC0);
  EXPECT_TRUE(grid.IsSelected(2, 1));
  EXPECT_EQ(grid.Cell(2, 1).back, colour::kSelected);
  grid.SetBack(1, 1, 0xFFFF00);  // a mark colour of another kind
  EXPECT_FALSE(grid.IsSelected(1, 1));
  grid.ToggleSelected(1, 1);  // a coloured cell turns selected
  EXPECT_EQ(grid.Cell(1, 1).back, 0x00FFFFu);
  grid.ToggleSelected(1, 1);  // and unselected it is plain white
  EXPECT_EQ(grid.Cell(1, 1).back, colour::kWhite);
  EXPECT_EQ(grid.SelectedCells(), (std::vector<CellPos>{{2, 1}}));
}

// A window's look: the model's own state (here marked row ids) shown in the colours, the
// selection colour over it; neither is read back from a colour.
TEST(GridLook, TheLookShowsTheModelsStateUnderTheSelection) {
  GridModel grid = KeyGrid({"3", "1", "2"});
  std::string marked = "b";  // row ids
  int looks = 0;
  // The look callback runs whenever a cell is read through Cell() and changes only the copy it is
  // given. Written colours come first, the look is applied over them, and the selection colour
  // goes over the look.
  grid.SetCellLook([&](int row, int col, GridCell& shown) {
    ++looks;
    if (row >= grid.FixedRows() && col == 1 && marked.find(grid.Text(row, 0)) != std::string::npos)
      shown.back = 0xFFFF00;
  });
  grid.SetBack(1, 1, 0xC0FFC0);  // as written
  EXPECT_EQ(grid.Cell(2, 1).back, 0xFFFF00u);
  EXPECT_EQ(grid.Cell(1, 1).back, 0xC0FFC0u);
  EXPECT_GT(looks, 0);
  EXPECT_FALSE(grid.IsSelected(2, 1));
  grid.SetSelected(2, 1, true);
  EXPECT_EQ(grid.Cell(2, 1).back, colour::kSelected);
  // The look follows its rows through a sort (it is keyed by the row's text), the selection too.
  grid.SortDataRows(1);
  EXPECT_EQ(RowIds(grid), "bca");
  EXPECT_TRUE(grid.IsSelected(1, 1));
  EXPECT_EQ(grid.Cell(1, 1).back, colour::kSelected);
  grid.SetSelected(1, 1, false);
  EXPECT_EQ(grid.Cell(1, 1).back, 0xFFFF00u);  // the mark shows again
  EXPECT_EQ(grid.Cell(2, 1).back, colour::kWhite);
  EXPECT_EQ(grid.Cell(3, 1).back, 0xC0FFC0u);
  // A copy shows as written: the look stays with its grid.
  const GridModel copy = grid;
  EXPECT_EQ(copy.Cell(1, 1).back, colour::kWhite);
  // With no marked ids left, the look marks nothing, so row 1 of the grid itself also shows white.
  marked.clear();
  EXPECT_EQ(grid.Cell(1, 1).back, colour::kWhite);
}

TEST(GridSelection, FixedCellsAreNeverSelected) {
  GridModel grid = KeyGrid({"1"});
  // Header cells and cells of a fixed column ignore toggles and keep the button-face background.
  grid.SetFixedColumns(1);
  grid.ToggleSelected(0, 1);
  grid.ToggleSelected(1, 0);
  EXPECT_FALSE(grid.IsSelected(0, 1));
  EXPECT_FALSE(grid.IsSelected(1, 0));
  EXPECT_EQ(grid.Cell(0, 1).back, colour::kButtonFace);
  EXPECT_EQ(grid.Cell(1, 0).back, colour::kButtonFace);
  EXPECT_TRUE(grid.SelectedCells().empty());
}

TEST(GridSelection, SelectedCellsByColumnThenRowAndClear) {
  GridModel grid;
  grid.Setup(std::vector<GridColumn>(4, GridColumn{"", 600, CellAlign::RightBottom}), CellAlign::CentreBottom, 10);
  grid.SetFixedColumns(1);
  grid.SetDataRows(3);
  grid.SetSelected(3, 1, true);
  grid.SetSelected(1, 3, true);
  grid.SetSelected(2, 1, true);
  grid.SetSelected(1, 2, true);
  const std::vector<CellPos> expected{{2, 1}, {3, 1}, {1, 2}, {1, 3}};
  // SelectedCells orders by column, then by row within a column, whatever order the cells were
  // selected in. ClearSelection puts white backgrounds back.
  EXPECT_EQ(grid.SelectedCells(), expected);
  grid.ClearSelection();
  EXPECT_TRUE(grid.SelectedCells().empty());
  EXPECT_EQ(grid.Cell(3, 1).back, 0xFFFFFFu);
}

TEST(GridSelection, NewRowsAndLayoutsStartUnselected) {
  GridModel grid = KeyGrid({"1", "2"});
  grid.SetSelected(1, 0, true);
  grid.SetSelected(2, 1, true);
  grid.SetFixedColumns(1);  // a cell that turns fixed loses its selection for good
  grid.SetFixedColumns(0);
  EXPECT_FALSE(grid.IsSelected(1, 0));
  EXPECT_TRUE(grid.IsSelected(2, 1));
  // AddDataRow returns the new row's index, which is 3 after two data rows, and the new row starts
  // unselected. SetDataRows and a new Setup both drop every selection.
  EXPECT_EQ(grid.AddDataRow(), 3);
  EXPECT_FALSE(grid.IsSelected(3, 1));
  grid.SetDataRows(2);
  EXPECT_TRUE(grid.SelectedCells().empty());
  grid.SetSelected(1, 1, true);
  grid.Setup({{"a", 500, CellAlign::CentreBottom}, {"b", 500, CellAlign::CentreBottom}}, CellAlign::CentreBottom, 10);
  grid.SetDataRows(2);
  EXPECT_TRUE(grid.SelectedCells().empty());
}

TEST(GridLayout, SetupAndDataRows) {
  GridModel grid;
  grid.Setup({{"馬番", 500, CellAlign::CentreBottom}, {"オッズ", 900, CellAlign::RightBottom}}, CellAlign::CentreCentre,
             10);
  // Right after Setup only the header row exists.
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.DataRowCount(), 0);
  EXPECT_EQ(grid.Text(0, 1), "オッズ");
  EXPECT_EQ(grid.Cell(0, 1).align, CellAlign::CentreCentre);
  EXPECT_EQ(grid.Cell(0, 1).fontSize, 10);
  grid.SetDataRows(2);
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Cell(2, 1).align, CellAlign::RightBottom);
  EXPECT_EQ(grid.Cell(2, 1).fontSize, 10.5);
  EXPECT_EQ(grid.Cell(2, 1).back, 0xFFFFFFu);
  grid.SetText(2, 1, "3.4");
  // SetDataRows replaces the rows with blank ones instead of keeping their texts.
  grid.SetDataRows(1);  // fresh rows
  EXPECT_EQ(grid.Text(1, 1), "");
  EXPECT_EQ(grid.AddDataRow(), 2);
  grid.SetColumnAlign(0, CellAlign::LeftBottom);
  EXPECT_EQ(grid.Cell(2, 0).align, CellAlign::LeftBottom);
  EXPECT_EQ(grid.Cell(0, 0).align, CellAlign::CentreCentre);  // headers keep theirs
  grid.SetDataRows(0);
  EXPECT_EQ(grid.RowCount(), 1);
  // Reading a row past the last one throws std::out_of_range.
  EXPECT_THROW(grid.Cell(1, 0), std::out_of_range);
}

TEST(GridLayout, FixedColumnsTakeAndLoseTheFixedLook) {
  GridModel grid = KeyGrid({"1"});
  grid.SetFixedColumns(1);
  // Cells of a fixed column take the button-face background and stop counting as data cells.
  // Setting the fixed columns back to zero restores white and the data-cell status.
  EXPECT_EQ(grid.Cell(1, 0).back, colour::kButtonFace);
  EXPECT_TRUE(grid.IsFixed(1, 0));
  EXPECT_FALSE(grid.IsDataCell(1, 0));
  grid.SetFixedColumns(0);
  EXPECT_EQ(grid.Cell(1, 0).back, colour::kWhite);
  EXPECT_TRUE(grid.IsDataCell(1, 0));
}

// Two header rows: "単勝" over columns 1-2, "馬番" over both header rows of column 0.
GridModel TwoHeaderRows() {
  GridModel grid;
  // The last argument gives two header rows. The column captions land in the last header row, row
  // 1, so data starts at row 2 and the row-0 texts are set by hand.
  grid.Setup(
      {{"馬番", 500, CellAlign::CentreBottom}, {"L", 700, CellAlign::RightBottom}, {"H", 700, CellAlign::RightBottom}},
      CellAlign::CentreCentre, 10, 2);
  grid.SetText(0, 0, "馬番");
  grid.SetText(0, 1, "単勝");
  grid.SetDataRows(2);
  grid.SetText(2, 1, "9");
  grid.SetText(3, 1, "1");
  return grid;
}

TEST(GridMerge, HeaderBlocksMergeAndDataCellsDoNot) {
  GridModel grid = TwoHeaderRows();
  EXPECT_EQ(grid.FixedRows(), 2);
  EXPECT_EQ(grid.Text(1, 2), "H");  // the last header row holds the column headers
  // A block is {row, column, rows, columns}. It is accepted only if it lies inside the header rows
  // and the existing columns, does not overlap another block, and is not empty.
  EXPECT_TRUE(grid.MergeCells({0, 1, 1, 2}));
  EXPECT_TRUE(grid.MergeCells({0, 0, 2, 1}));
  EXPECT_FALSE(grid.MergeCells({0, 2, 2, 1}));  // overlaps the first block
  EXPECT_FALSE(grid.MergeCells({1, 1, 2, 1}));  // reaches a data row
  EXPECT_FALSE(grid.MergeCells({2, 1, 1, 2}));  // data cells
  EXPECT_FALSE(grid.MergeCells({1, 2, 1, 2}));  // past the last column
  EXPECT_FALSE(grid.MergeCells({0, 1, 0, 1}));
  ASSERT_EQ(grid.Spans().size(), 2u);
  EXPECT_EQ(grid.SpanAt(0, 2), (CellSpan{0, 1, 1, 2}));
  EXPECT_EQ(grid.SpanAt(1, 0), (CellSpan{0, 0, 2, 1}));
  // SpanAt of a cell in no block returns a one-by-one span at that cell, and a new Setup removes
  // all blocks.
  EXPECT_EQ(grid.SpanAt(1, 2), (CellSpan{1, 2, 1, 1}));
  grid.Setup({{"a", 500, CellAlign::CentreBottom}}, CellAlign::CentreBottom, 10);
  EXPECT_TRUE(grid.Spans().empty());
}

TEST(GridMerge, PressOnACoveredCellIsAPressOnTheBlock) {
  GridModel grid = TwoHeaderRows();
  ASSERT_TRUE(grid.MergeCells({0, 1, 1, 2}));
  std::vector<GridPress> presses;
  grid.SetPressHandler([&](const GridPress& p) {
    presses.push_back(p);
    grid.SortOnHeaderPress(p.row, p.col);
  });
  // A press on the covered cell (0,2) is handled as a press on the block's top-left cell (0,1). So
  // the current cell becomes (0,1), and the sort run from the handler uses column 1, putting key 1
  // before key 9.
  EXPECT_TRUE(grid.Press(0, 2, MouseButton::Left));
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].row, 0);
  EXPECT_EQ(presses[0].col, 1);
  EXPECT_EQ(grid.Current(), (CellPos{0, 1}));
  EXPECT_EQ(grid.Text(2, 1), "1");  // sorted by column 1, the block's first column
}

TEST(GridInput, PressReachesTheHandlerWithItsButton) {
  GridModel grid = KeyGrid({"1", "2"});
  std::vector<GridPress> presses;
  std::vector<CellPos> doubles;
  grid.SetPressHandler([&](const GridPress& p) { presses.push_back(p); });
  grid.SetDoubleClickHandler([&](CellPos p) { doubles.push_back(p); });
  EXPECT_TRUE(grid.Press(2, 1, MouseButton::Left));
  EXPECT_EQ(grid.Current(), (CellPos{2, 1}));
  // A right press reaches the handler but leaves the current cell where it was. DoubleClick goes
  // only to the double-click handler, so the press handler sees just two presses.
  EXPECT_TRUE(grid.Press(1, 0, MouseButton::Right));
  EXPECT_EQ(grid.Current(), (CellPos{2, 1}));  // a right press does not move the current cell
  EXPECT_TRUE(grid.DoubleClick(1, 1));
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0].button, MouseButton::Left);
  EXPECT_EQ(presses[1].button, MouseButton::Right);
  EXPECT_EQ(presses[1].row, 1);
  EXPECT_EQ(presses[1].col, 0);
  EXPECT_EQ(doubles, (std::vector<CellPos>{{1, 1}}));
}

TEST(GridInput, PressOutsideTheGridDoesNothing) {
  GridModel grid = KeyGrid({"1", "2"});
  grid.SetCurrent(1, 1);
  int handled = 0;
  int notified = 0;
  grid.SetPressHandler([&](const GridPress&) { ++handled; });
  grid.SetDoubleClickHandler([&](CellPos) { ++handled; });
  auto subscription = grid.Subscribe([&](GridChange) { ++notified; });
  // Each position lies just outside the rows 0..2 or the columns 0..1. It is rejected before any
  // handler or subscriber runs, and SetCurrent refuses it too.
  const CellPos outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {99, 99}};
  for (const CellPos& p : outside) {
    EXPECT_FALSE(grid.Press(p.row, p.col, MouseButton::Left));
    EXPECT_FALSE(grid.Press(p.row, p.col, MouseButton::Right));
    EXPECT_FALSE(grid.DoubleClick(p.row, p.col));
  }
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(grid.Current(), (CellPos{1, 1}));
  EXPECT_FALSE(grid.SetCurrent(3, 0));
  EXPECT_EQ(grid.Current(), (CellPos{1, 1}));
}

TEST(GridCellNames, AlignmentNamesAndColourTexts) {
  // Compound alignments split into a horizontal part and a vertical part; the names are lower-case
  // words joined by a hyphen.
  EXPECT_STREQ(CellAlignName(CellAlign::LeftBottom), "left-bottom");
  EXPECT_STREQ(CellAlignName(CellAlign::CentreBottom), "centre-bottom");
  EXPECT_STREQ(CellAlignName(CellAlign::RightBottom), "right-bottom");
  EXPECT_STREQ(CellAlignName(CellAlign::CentreCentre), "centre-centre");
  EXPECT_EQ(HorizontalOf(CellAlign::RightCentre), HorizontalAlign::Right);
  EXPECT_EQ(VerticalOf(CellAlign::RightCentre), VerticalAlign::Centre);
  EXPECT_EQ(HorizontalOf(CellAlign::CentreTop), HorizontalAlign::Centre);
  EXPECT_EQ(VerticalOf(CellAlign::LeftBottom), VerticalAlign::Bottom);
  EXPECT_EQ(RgbText(0x00FFFF), "#00FFFF");
}

}  // namespace
}  // namespace tw
