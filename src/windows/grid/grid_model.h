#pragma once
// The grid of a window as data: columns, fixed (header) rows and columns, cells, merged header
// cells, the current cell, the selection, the header-click row sort, and one change notification
// per update. A window model owns one per grid; the desktop draws it and forwards the mouse to
// Press and DoubleClick. The grid keeps grid state only: what a press means is decided by the
// window model's handlers.
//
// What a cell shows is made when it is asked for: the cell as the fill wrote it, then the window
// model's look (its own state: marks, tints, ...), then the selection colour over a selected
// cell. State is never read back from a colour: the selection is a flag of the grid, and a
// window's marks are the window's data.
#include <functional>
#include <optional>
#include <vector>

#include "windows/grid/grid_cell.h"
#include "windows/grid/grid_listeners.h"

namespace tw {

enum class MouseButton { Left, Right, Middle };

struct GridPress {
  int row = 0;
  int col = 0;
  MouseButton button = MouseButton::Left;
};

enum class ScrollBars { None, Horizontal, Vertical, Both };

class GridModel {
 public:
  using PressHandler = std::function<void(const GridPress&)>;
  using DoubleClickHandler = std::function<void(CellPos)>;
  // A window model's share of what a cell shows: called with the cell's position and the cell as
  // the fill wrote it, it changes the colours to show the model's own state. It reads the
  // model's state and the grid's texts, never the grid's colours.
  using CellLook = std::function<void(int row, int col, GridCell& shown)>;

  GridModel() = default;
  // Copies and moves carry the grid's value (cells and selection) only: listeners, handlers and
  // the look stay with their object, and an assignment tells the target's listeners once.
  GridModel(const GridModel& other) : data_(other.data_) {}
  GridModel(GridModel&& other) noexcept : data_(std::move(other.data_)) {}
  GridModel& operator=(const GridModel& other);
  GridModel& operator=(GridModel&& other);

  // --- Layout -----------------------------------------------------------------------------
  // Sets the columns and leaves the header rows only. The last header row takes the columns'
  // header texts; header cells get the fixed look, `headerAlign` and `headerFontSize`. Clears
  // merged cells and fixed columns; the current cell becomes (0, 0).
  void Setup(const std::vector<GridColumn>& columns, CellAlign headerAlign, double headerFontSize, int headerRows = 1);
  // Replaces the data rows by `rows` empty rows (each cell with its column's alignment; cells of
  // fixed columns with the fixed look). 0 leaves the header rows only.
  void SetDataRows(int rows);
  // Appends one empty data row as SetDataRows makes them; returns its row number.
  int AddDataRow();
  // The first `cols` columns are fixed: their data cells take the fixed look (or lose it).
  void SetFixedColumns(int cols);
  void SetColumnWidth(int col, int twips);
  // The alignment of a column's data cells, present and future.
  void SetColumnAlign(int col, CellAlign align);
  void SetRowHeight(int twips);
  void SetScrollBars(ScrollBars bars);
  // Merges a block of header cells (inside the header rows, not overlapping another block).
  // False, and nothing changes, when the block is not such a block.
  bool MergeCells(const CellSpan& span);

  int RowCount() const { return static_cast<int>(data_.cells.size()); }  // header rows included
  int ColumnCount() const { return static_cast<int>(data_.columns.size()); }
  int FixedRows() const { return data_.fixedRows; }
  int FixedColumns() const { return data_.fixedCols; }
  int DataRowCount() const { return RowCount() - FixedRows(); }
  int RowHeight() const { return data_.rowHeight; }  // twips
  ScrollBars Bars() const { return data_.scrollBars; }
  const GridColumn& Column(int c) const { return data_.columns.at(static_cast<std::size_t>(c)); }
  bool Contains(int row, int col) const { return row >= 0 && row < RowCount() && col >= 0 && col < ColumnCount(); }
  bool IsFixed(int row, int col) const { return row < FixedRows() || col < FixedColumns(); }
  bool IsDataCell(int row, int col) const { return Contains(row, col) && !IsFixed(row, col); }
  const std::vector<CellSpan>& Spans() const { return data_.spans; }
  // The merged block holding a cell, or the cell alone.
  CellSpan SpanAt(int row, int col) const;

  // --- Cells ------------------------------------------------------------------------------
  // Reading and writing a cell out of range throws std::out_of_range.
  // What the cell shows: as written, with the look and the selection colour laid over it. A
  // const copy, so that a write meant for the cell (EditCell) does not compile against it.
  const GridCell Cell(int row, int col) const;
  // Write access for fills (the cell as written, without look or selection). Counts as a
  // change: inside an update the listeners hear of it when the update ends (the way to fill);
  // outside one they hear of it at once, before the write.
  GridCell& EditCell(int row, int col);
  // Replaces the cell as written; its selection stays.
  void SetCell(int row, int col, GridCell cell);
  void SetText(int row, int col, std::string text);
  void SetBack(int row, int col, Rgb back);
  void SetFore(int row, int col, Rgb fore);
  void SetAlign(int row, int col, CellAlign align);
  void SetFontSize(int row, int col, double points);
  void SetToolTip(int row, int col, std::string toolTip);
  const std::string& Text(int row, int col) const { return At(row, col).cell.text; }

  // --- Look -------------------------------------------------------------------------------
  // The window model's look (none: cells show as written).
  void SetCellLook(CellLook look);
  // The state behind the look changed: the listeners hear of a content change.
  void LookChanged() { Changed(GridChange::Content); }

  // --- Current cell -----------------------------------------------------------------------
  CellPos Current() const { return data_.current; }
  // False, and nothing changes, for a cell outside the grid.
  bool SetCurrent(int row, int col);
  // The colour that frames the current cell; none: not framed.
  void SetCurrentHighlight(std::optional<Rgb> colour);
  std::optional<Rgb> CurrentHighlight() const { return data_.highlight; }

  // --- Selection: a flag of each data cell, whatever its colours -----------------------------
  // A selected cell shows the background colour::kSelected. Unselecting a cell (selected or not)
  // makes it plain: its background as written becomes #FFFFFF, the look of an unselected data
  // cell. The flag moves with its row in a sort; new rows and a new layout start unselected.
  bool IsSelected(int row, int col) const;
  // Fixed cells are never selected (no-op).
  void SetSelected(int row, int col, bool selected);
  void ToggleSelected(int row, int col);
  // The selected data cells, columns left to right and within a column rows top to bottom.
  std::vector<CellPos> SelectedCells() const;
  void ClearSelection();

  // --- Row sort ---------------------------------------------------------------------------
  // Sorts the data rows ascending by one column, every column moving with its row: numeric
  // texts first by value, then other texts by code, blank cells last; equal keys keep their
  // order. Nothing happens for a column outside the grid.
  void SortDataRows(int col);
  // The header-click sort: when (row, col) is a header cell and there is at least one data row,
  // sorts by the column (of the merged block's first column) and returns true.
  bool SortOnHeaderPress(int row, int col);

  // --- Input from the view ----------------------------------------------------------------
  void SetPressHandler(PressHandler handler) { onPress_ = std::move(handler); }
  void SetDoubleClickHandler(DoubleClickHandler handler) { onDoubleClick_ = std::move(handler); }
  // A mouse press on a cell (of a merged block: on its first cell). A left press makes the cell
  // current; then the press handler runs. The whole press is one update. False, and nothing
  // happens, outside the grid.
  bool Press(int row, int col, MouseButton button);
  bool DoubleClick(int row, int col);

  // --- Change notification ----------------------------------------------------------------
  [[nodiscard]] GridSubscription Subscribe(GridListener listener) { return listeners_.Subscribe(std::move(listener)); }
  // Drawing off: changes between BeginUpdate and the matching EndUpdate reach the listeners as
  // one notification when the outermost update ends (none when nothing changed).
  void BeginUpdate() { ++updateDepth_; }
  void EndUpdate();
  bool Updating() const { return updateDepth_ > 0; }

 private:
  // One cell of the grid: as written, and whether it is selected (data cells only).
  struct Slot {
    GridCell cell;
    bool selected = false;
  };
  struct Data {
    std::vector<GridColumn> columns;
    std::vector<std::vector<Slot>> cells;
    int fixedRows = 0;
    int fixedCols = 0;
    std::vector<CellSpan> spans;
    CellPos current;
    std::optional<Rgb> highlight;
    int rowHeight = 255;
    ScrollBars scrollBars = ScrollBars::Both;
  };

  Slot& At(int row, int col);
  const Slot& At(int row, int col) const;
  std::vector<Slot> NewDataRow() const;
  void Changed(GridChange change);

  Data data_;
  GridListeners listeners_;
  PressHandler onPress_;
  DoubleClickHandler onDoubleClick_;
  CellLook look_;
  int updateDepth_ = 0;
  GridChange pending_ = GridChange::None;
};

// One update as a scope: BeginUpdate now, EndUpdate when it goes.
class GridUpdate {
 public:
  explicit GridUpdate(GridModel& grid) : grid_(grid) { grid_.BeginUpdate(); }
  ~GridUpdate() { grid_.EndUpdate(); }
  GridUpdate(const GridUpdate&) = delete;
  GridUpdate& operator=(const GridUpdate&) = delete;

 private:
  GridModel& grid_;
};

}  // namespace tw
