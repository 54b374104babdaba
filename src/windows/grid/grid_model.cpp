/*
 * Holds a grid's value (columns, rows of cells with selection flags, merged blocks, current cell,
 * row height, scroll bars) apart from the per-object listeners, handlers and look. Every change
 * goes through Changed, which notifies at once or, inside BeginUpdate/EndUpdate, collects the
 * changes for one notification when the outermost update ends. A cell's shown form is built on
 * each read from the stored cell, the look and the selection flag.
 */
#include "windows/grid/grid_model.h"

#include <algorithm>
#include <string>
#include <utility>

#include "analysis/ranking/row_sort.h"

namespace tw {

namespace {
GridCell FixedCell() {
  GridCell cell;
  cell.back = colour::kButtonFace;
  return cell;
}
}  // namespace

// Only the value is copied; the target keeps its own listeners, handlers and look, and its
// listeners hear one layout-and-content change. Self-assignment notifies no one.
GridModel& GridModel::operator=(const GridModel& other) {
  if (this != &other) {
    data_ = other.data_;
    Changed(GridChange::Layout | GridChange::Content);
  }
  return *this;
}

GridModel& GridModel::operator=(GridModel&& other) {
  if (this != &other) {
    data_ = std::move(other.data_);
    Changed(GridChange::Layout | GridChange::Content);
  }
  return *this;
}

// --- Layout -------------------------------------------------------------------------------

void GridModel::Setup(const std::vector<GridColumn>& columns, CellAlign headerAlign, double headerFontSize,
                      int headerRows) {
  // At least one header row always exists, so cells.back() below is a header row; a headerRows of
  // 0 gives one.
  headerRows = std::max(headerRows, 1);
  data_.columns = columns;
  data_.fixedRows = headerRows;
  data_.fixedCols = 0;
  data_.spans.clear();
  data_.current = {};
  Slot header{FixedCell()};
  header.cell.align = headerAlign;
  header.cell.fontSize = headerFontSize;
  // assign discards every earlier row, data rows included, and each header cell starts as a copy
  // of the same fixed-look cell.
  data_.cells.assign(static_cast<std::size_t>(headerRows), std::vector<Slot>(columns.size(), header));
  // Only the last header row gets the column header texts; the header rows above it keep empty
  // texts.
  for (std::size_t c = 0; c < columns.size(); ++c) data_.cells.back()[c].cell.text = columns[c].header;
  Changed(GridChange::Layout | GridChange::Content);
}

std::vector<GridModel::Slot> GridModel::NewDataRow() const {
  std::vector<Slot> row(data_.columns.size());
  for (std::size_t c = 0; c < row.size(); ++c) {
    // Leading fixed columns get the button-face look; then every cell takes its column's
    // alignment.
    if (static_cast<int>(c) < data_.fixedCols) row[c].cell = FixedCell();
    row[c].cell.align = data_.columns[c].align;
  }
  return row;
}

void GridModel::SetDataRows(int rows) {
  // Cutting back to the header rows first drops every data row with its selection, so all the new
  // rows start unselected.
  data_.cells.resize(static_cast<std::size_t>(data_.fixedRows));
  const std::vector<Slot> empty = NewDataRow();
  for (int r = 0; r < rows; ++r) data_.cells.push_back(empty);
  // Keeps the current row inside the grid: with current row 8, two header rows and three new data
  // rows, it becomes row 4. The column is left unchanged.
  data_.current.row = std::min(data_.current.row, std::max(RowCount() - 1, 0));
  Changed(GridChange::Layout | GridChange::Content);
}

int GridModel::AddDataRow() {
  data_.cells.push_back(NewDataRow());
  Changed(GridChange::Layout | GridChange::Content);
  return RowCount() - 1;
}

void GridModel::SetFixedColumns(int cols) {
  cols = std::clamp(cols, 0, ColumnCount());
  const int before = data_.fixedCols;
  data_.fixedCols = cols;
  for (int r = data_.fixedRows; r < RowCount(); ++r) {
    // Only the columns between the old and new counts are restyled: going from 1 to 3 fixed
    // columns turns columns 1 and 2 button-face, and going back turns them white. Their selection
    // flags are cleared either way.
    for (int c = std::min(before, cols); c < std::max(before, cols); ++c) {
      At(r, c).cell.back = c < cols ? colour::kButtonFace : colour::kWhite;
      At(r, c).selected = false;
    }
  }
  Changed(GridChange::Layout | GridChange::Content);
}

void GridModel::SetColumnWidth(int col, int twips) {
  // at throws std::out_of_range for a bad column; a negative width becomes 0, which hides the
  // column.
  data_.columns.at(static_cast<std::size_t>(col)).width = std::max(twips, 0);
  Changed(GridChange::Layout);
}

void GridModel::SetColumnAlign(int col, CellAlign align) {
  data_.columns.at(static_cast<std::size_t>(col)).align = align;
  for (int r = data_.fixedRows; r < RowCount(); ++r) At(r, col).cell.align = align;
  Changed(GridChange::Content);
}

void GridModel::SetRowHeight(int twips) {
  data_.rowHeight = std::max(twips, 15);
  Changed(GridChange::Layout);
}

void GridModel::SetScrollBars(ScrollBars bars) {
  data_.scrollBars = bars;
  Changed(GridChange::Layout);
}

bool GridModel::MergeCells(const CellSpan& span) {
  // Rejected: empty blocks, negative origins, blocks that reach past the header rows or the last
  // column, and blocks that share any cell with an existing block.
  if (span.rows < 1 || span.cols < 1 || span.row < 0 || span.col < 0) return false;
  if (span.row + span.rows > data_.fixedRows || span.col + span.cols > ColumnCount()) return false;
  for (const CellSpan& other : data_.spans) {
    const bool apart = span.row + span.rows <= other.row || other.row + other.rows <= span.row ||
                       span.col + span.cols <= other.col || other.col + other.cols <= span.col;
    if (!apart) return false;
  }
  data_.spans.push_back(span);
  Changed(GridChange::Layout);
  return true;
}

CellSpan GridModel::SpanAt(int row, int col) const {
  for (const CellSpan& span : data_.spans)
    if (span.Contains(row, col)) return span;
  // A cell outside every block comes back as a 1×1 block at itself, so callers can always use
  // span.row and span.col.
  return CellSpan{row, col, 1, 1};
}

// --- Cells --------------------------------------------------------------------------------

GridModel::Slot& GridModel::At(int row, int col) {
  return data_.cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col));
}

const GridModel::Slot& GridModel::At(int row, int col) const {
  return data_.cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col));
}

const GridCell GridModel::Cell(int row, int col) const {
  const Slot& slot = At(row, col);
  GridCell shown = slot.cell;
  // The look works on a copy, so it never changes the stored cell; the selection colour is applied
  // last and overrides any background the look set.
  if (look_) look_(row, col, shown);
  if (slot.selected) shown.back = colour::kSelected;
  return shown;
}

GridCell& GridModel::EditCell(int row, int col) {
  GridCell& cell = At(row, col).cell;
  Changed(GridChange::Content);
  return cell;
}

void GridModel::SetCell(int row, int col, GridCell cell) {
  At(row, col).cell = std::move(cell);
  Changed(GridChange::Content);
}

void GridModel::SetText(int row, int col, std::string text) {
  At(row, col).cell.text = std::move(text);
  Changed(GridChange::Content);
}

void GridModel::SetBack(int row, int col, Rgb back) {
  At(row, col).cell.back = back;
  Changed(GridChange::Content);
}

void GridModel::SetFore(int row, int col, Rgb fore) {
  At(row, col).cell.fore = fore;
  Changed(GridChange::Content);
}

void GridModel::SetAlign(int row, int col, CellAlign align) {
  At(row, col).cell.align = align;
  Changed(GridChange::Content);
}

void GridModel::SetFontSize(int row, int col, double points) {
  At(row, col).cell.fontSize = points;
  Changed(GridChange::Content);
}

void GridModel::SetToolTip(int row, int col, std::string toolTip) {
  At(row, col).cell.toolTip = std::move(toolTip);
  Changed(GridChange::Content);
}

// --- Look ---------------------------------------------------------------------------------

void GridModel::SetCellLook(CellLook look) {
  look_ = std::move(look);
  Changed(GridChange::Content);
}

// --- Current cell -------------------------------------------------------------------------

bool GridModel::SetCurrent(int row, int col) {
  if (!Contains(row, col)) return false;
  // Making an already current cell current again sends no change.
  if (data_.current != CellPos{row, col}) {
    data_.current = {row, col};
    Changed(GridChange::Content);
  }
  return true;
}

void GridModel::SetCurrentHighlight(std::optional<Rgb> colour) {
  data_.highlight = colour;
  Changed(GridChange::Content);
}

// --- Selection ----------------------------------------------------------------------------

bool GridModel::IsSelected(int row, int col) const { return IsDataCell(row, col) && At(row, col).selected; }

void GridModel::SetSelected(int row, int col, bool selected) {
  if (!IsDataCell(row, col)) return;
  Slot& slot = At(row, col);
  slot.selected = selected;
  // Unselecting always resets the stored background to white, even for a cell that was not
  // selected, so a background written by a fill is replaced.
  if (!selected) slot.cell.back = colour::kWhite;
  Changed(GridChange::Content);
}

void GridModel::ToggleSelected(int row, int col) { SetSelected(row, col, !IsSelected(row, col)); }

std::vector<CellPos> GridModel::SelectedCells() const {
  std::vector<CellPos> cells;
  for (int c = FixedColumns(); c < ColumnCount(); ++c)
    for (int r = FixedRows(); r < RowCount(); ++r)
      if (IsSelected(r, c)) cells.push_back({r, c});
  return cells;
}

void GridModel::ClearSelection() {
  // One update around the loop, so unselecting many cells reaches the listeners as a single
  // content change.
  GridUpdate update(*this);
  for (const CellPos& p : SelectedCells()) SetSelected(p.row, p.col, false);
}

// --- Row sort -----------------------------------------------------------------------------

void GridModel::SortDataRows(int col) {
  if (col < 0 || col >= ColumnCount() || DataRowCount() < 1) return;
  const auto first = data_.cells.begin() + data_.fixedRows;
  std::vector<std::string> keys;
  keys.reserve(static_cast<std::size_t>(DataRowCount()));
  for (auto row = first; row != data_.cells.end(); ++row)
    keys.push_back((*row)[static_cast<std::size_t>(col)].cell.text);
  // As the loop below uses it, order[i] is the index (among the data rows) of the row that ends up
  // at position i.
  const std::vector<std::size_t> order = AscendingRowOrder(keys);
  // Whole rows move: every cell with its selection.
  std::vector<std::vector<Slot>> sorted;
  sorted.reserve(order.size());
  // The rows are moved into a temporary vector and then back over the data range, so no row is
  // overwritten before it is read; order {2,0,1} puts the old third data row first.
  for (std::size_t from : order) sorted.push_back(std::move(*(first + static_cast<std::ptrdiff_t>(from))));
  std::move(sorted.begin(), sorted.end(), first);
  Changed(GridChange::Content);
}

bool GridModel::SortOnHeaderPress(int row, int col) {
  if (!Contains(row, col) || row >= FixedRows() || DataRowCount() < 1) return false;
  // A press anywhere in a merged header block sorts by that block's first column.
  SortDataRows(SpanAt(row, col).col);
  return true;
}

// --- Input --------------------------------------------------------------------------------

bool GridModel::Press(int row, int col, MouseButton button) {
  if (!Contains(row, col)) return false;
  const CellSpan span = SpanAt(row, col);
  // The current-cell change and whatever the handler changes reach the listeners as one
  // notification after the handler returns.
  GridUpdate update(*this);
  // Only a left press moves the current cell, and it moves to the block's top-left cell.
  if (button == MouseButton::Left) SetCurrent(span.row, span.col);
  if (onPress_) onPress_(GridPress{span.row, span.col, button});
  return true;
}

bool GridModel::DoubleClick(int row, int col) {
  if (!Contains(row, col)) return false;
  const CellSpan span = SpanAt(row, col);
  GridUpdate update(*this);
  if (onDoubleClick_) onDoubleClick_(CellPos{span.row, span.col});
  return true;
}

// --- Notification -------------------------------------------------------------------------

void GridModel::EndUpdate() {
  // An unmatched EndUpdate is ignored, so the depth never goes below zero.
  if (updateDepth_ == 0) return;
  if (--updateDepth_ > 0) return;
  // Pending is cleared before notifying, so a listener that makes further changes starts a fresh
  // set; a set of None notifies no one.
  const GridChange change = std::exchange(pending_, GridChange::None);
  listeners_.Notify(change);
}

void GridModel::Changed(GridChange change) {
  if (updateDepth_ > 0) {
    // Changes inside an update are ORed together: a Content change and then a Layout change are
    // delivered once, as Layout | Content.
    pending_ = pending_ | change;
    return;
  }
  listeners_.Notify(change);
}

}  // namespace tw
