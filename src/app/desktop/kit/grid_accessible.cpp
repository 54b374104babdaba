/*
 * Exposes a GridView to screen readers as a Qt accessible table. GridAccessible answers the table
 * questions from the GridModel and numbers its children with the merged header blocks first, then
 * every cell of the data rows, row by row. Cell interfaces are made on demand by CellInterface,
 * registered with QAccessible and cached by their block's top-left position. A layout change
 * deletes them all and announces a model reset. Any other grid change compares each cached cell's
 * text and selection with what it last reported, then sends name, selection and focus events.
 */
#include "app/desktop/kit/grid_accessible.h"

#include <QAccessible>

#include "app/desktop/kit/grid_style.h"
#include "app/desktop/kit/grid_view.h"
#include "platform/qt/qt_text.h"

namespace tw {
namespace {

// One cell of the grid, or one merged block of header cells. Data cells are table cells;
// header-row cells are column headers and the fixed columns' cells of data rows row headers.
// A cell knows its grid position only: it reads the grid on every question.
class GridCellAccessible final : public QAccessibleInterface,
                                 public QAccessibleTableCellInterface,
                                 public QAccessibleActionInterface {
 public:
  // The first text and selection count as what the client already knows, so OnGridChanged reports
  // only later changes.
  GridCellAccessible(GridAccessible* table, int row, int col) : table_(table), row_(row), col_(col) {
    shownText_ = Text();
    shownSelected_ = Selected();
  }

  int Row() const { return row_; }
  int Col() const { return col_; }
  const GridAccessible* Table() const { return table_; }

  // What a client was last told (or found when it asked first).
  QString shownText_;
  bool shownSelected_ = false;

  QString Text() const { return Valid() ? Q(Grid().Text(row_, col_)) : QString(); }
  bool Selected() const { return Valid() && Grid().IsSelected(row_, col_); }

  // --- QAccessibleInterface ----------------------------------------------------------------
  bool isValid() const override { return table_->isValid() && Valid(); }
  // A cell has no QObject of its own; it is reached only through its table.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return table_->window(); }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return table_; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  QString text(QAccessible::Text t) const override {
    if (!Valid()) return {};
    switch (t) {
      case QAccessible::Name:
        return Text();
      case QAccessible::Description:
        return Q(Grid().Cell(row_, col_).toolTip);
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    GridView* view = table_->View();
    if (view == nullptr || !Valid()) return {};
    const QRect inView = view->CellRect(row_, col_);
    // CellRect is in viewport coordinates, while clients expect screen ones, so only the top-left
    // corner is mapped and the size is kept.
    return QRect(view->viewport()->mapToGlobal(inView.topLeft()), inView.size());
  }

  QAccessible::Role role() const override {
    // Rows above FixedRows are headers even inside fixed columns, so the corner cells count as
    // column headers.
    if (row_ < Grid().FixedRows()) return QAccessible::ColumnHeader;
    if (col_ < Grid().FixedColumns()) return QAccessible::RowHeader;
    return QAccessible::Cell;
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    GridView* view = table_->View();
    if (view == nullptr || !Valid()) {
      state.invalid = true;
      return state;
    }
    if (IsDataCell()) {
      state.selectable = true;
      state.selected = Selected();
    }
    state.focusable = view->focusPolicy() != Qt::NoFocus;
    // Only the current cell of a focused grid is focused, matching what focusChild reports.
    state.focused = view->hasFocus() && Grid().Current() == CellPos{row_, col_};
    const QRect inView = view->CellRect(row_, col_);
    // A rect that is not empty but lies outside the viewport is only scrolled away, which makes it
    // offscreen rather than invisible.
    if (inView.width() <= 0 || inView.height() <= 0)
      state.invisible = true;  // a hidden column
    else if (!view->viewport()->rect().intersects(inView))
      state.offscreen = true;
    return state;
  }

  QColor foregroundColor() const override { return Valid() ? ToQColor(Grid().Cell(row_, col_).fore) : QColor(); }
  QColor backgroundColor() const override { return Valid() ? ToQColor(Grid().Cell(row_, col_).back) : QColor(); }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // Header cells offer no table-cell interface, so only data cells report indexes and extents;
    // every cell offers an action.
    if (type == QAccessible::TableCellInterface && IsDataCell())
      return static_cast<QAccessibleTableCellInterface*>(this);
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  // --- QAccessibleTableCellInterface (data cells) -------------------------------------------
  bool isSelected() const override { return Selected(); }

  QList<QAccessibleInterface*> columnHeaderCells() const override {
    QList<QAccessibleInterface*> headers;
    for (int r = 0; r < Grid().FixedRows(); ++r) {
      const CellSpan block = Grid().SpanAt(r, col_);
      // A header block spanning several rows is listed once, at its top row: a block over rows 0–1
      // gives one header for the column, not two.
      if (block.row == r) headers.append(table_->CellInterface(block.row, block.col));
    }
    return headers;
  }

  QList<QAccessibleInterface*> rowHeaderCells() const override {
    QList<QAccessibleInterface*> headers;
    // Every fixed column gives a header with no span check; CellInterface maps a covered cell to
    // its block.
    for (int c = 0; c < Grid().FixedColumns(); ++c) headers.append(table_->CellInterface(row_, c));
    return headers;
  }

  // Indexes count data cells only, so with 2 fixed columns, grid column 5 is table column 3.
  int columnIndex() const override { return col_ - Grid().FixedColumns(); }
  int rowIndex() const override { return row_ - Grid().FixedRows(); }
  int columnExtent() const override { return Valid() ? Grid().SpanAt(row_, col_).cols : 1; }
  int rowExtent() const override { return Valid() ? Grid().SpanAt(row_, col_).rows : 1; }
  QAccessibleInterface* table() const override { return table_; }

  // --- QAccessibleActionInterface ---------------------------------------------------------
  // A data cell toggles its selection (select an unselected cell, unselect a selected one);
  // a header cell is pressed. Either is one left press, which the window gives its meaning.
  QStringList actionNames() const override {
    return {IsDataCell() ? QAccessibleActionInterface::toggleAction() : QAccessibleActionInterface::pressAction()};
  }
  void doAction(const QString& name) override {
    if (isValid() && actionNames().contains(name)) table_->Press(row_, col_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  const GridModel& Grid() const { return table_->Grid(); }
  // Still a cell (or a block's first cell) of the grid: a layout change drops every cell, but a
  // client may hold one until then.
  bool Valid() const {
    if (!Grid().Contains(row_, col_)) return false;
    const CellSpan block = Grid().SpanAt(row_, col_);
    return block.row == row_ && block.col == col_;
  }
  bool IsDataCell() const { return Grid().IsDataCell(row_, col_); }

  GridAccessible* table_;
  int row_;
  int col_;
};

QAccessibleInterface* GridFactory(const QString&, QObject* object) {
  // Any GridView gets a GridAccessible; for other objects the factory returns null, so Qt tries
  // its other factories.
  if (auto* view = dynamic_cast<GridView*>(object)) return new GridAccessible(view);
  return nullptr;
}

void Announce(QAccessibleEvent& event) {
  if (QAccessible::isActive()) QAccessible::updateAccessibility(&event);
}

}  // namespace

void InstallGridAccessibility() {
  // The static initialiser installs the factory on the first call only; later calls do nothing.
  static const bool installed = [] {
    QAccessible::installFactory(&GridFactory);
    return true;
  }();
  (void)installed;
}

// grid_ is used inside subscription_'s initialiser, so grid_ must be declared before
// subscription_, because members are initialised in declaration order.
GridAccessible::GridAccessible(GridView* view)
    : QAccessibleWidget(view, QAccessible::Table),
      grid_(view->Grid()),
      subscription_(grid_.Subscribe([this](GridChange change) { OnGridChanged(change); })) {}

// Every cell interface this table registered is deleted along with it.
GridAccessible::~GridAccessible() { DropCells(); }

void* GridAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State GridAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.multiSelectable = true;  // the windows keep any number of cells selected
  return state;
}

// Returns null once the widget is gone, and cells check for that before reading geometry or focus.
GridView* GridAccessible::View() const { return isValid() ? static_cast<GridView*>(widget()) : nullptr; }

// --- Children ---------------------------------------------------------------------------------

std::vector<CellPos> GridAccessible::HeaderBlocks() const {
  std::vector<CellPos> blocks;
  // The RowCount bound covers a grid with fewer rows than FixedRows.
  for (int r = 0; r < grid_.FixedRows() && r < grid_.RowCount(); ++r)
    for (int c = 0; c < grid_.ColumnCount(); ++c) {
      const CellSpan block = grid_.SpanAt(r, c);
      // Only the top-left cell of a merged block becomes a child: a header over columns 1–3 of row
      // 0 gives the single block {0,1}.
      if (block.row == r && block.col == c) blocks.push_back({r, c});
    }
  return blocks;
}

int GridAccessible::childCount() const {
  // Data cells are counted without merging, so 3 header blocks over 4 columns with 10 data rows
  // give 3 + 40 = 43.
  return static_cast<int>(HeaderBlocks().size()) + std::max(grid_.DataRowCount(), 0) * grid_.ColumnCount();
}

QAccessibleInterface* GridAccessible::child(int index) const {
  if (index < 0) return nullptr;
  const std::vector<CellPos> headers = HeaderBlocks();
  if (index < static_cast<int>(headers.size()))
    return CellInterface(headers[static_cast<std::size_t>(index)].row, headers[static_cast<std::size_t>(index)].col);
  const int cols = grid_.ColumnCount();
  if (cols <= 0) return nullptr;
  const int cell = index - static_cast<int>(headers.size());
  // Data children run row by row across all columns, fixed ones included. With 3 header blocks and
  // 4 columns, index 9 is data cell 6, which is grid row FixedRows + 1, column 2.
  return CellInterface(grid_.FixedRows() + cell / cols, cell % cols);
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const auto* cell = dynamic_cast<const GridCellAccessible*>(child);
  // Cells of another table, or cells left stale by a layout change, have no index.
  if (cell == nullptr || cell->Table() != this || !cell->isValid()) return -1;
  const std::vector<CellPos> headers = HeaderBlocks();
  if (cell->Row() < grid_.FixedRows()) {
    for (std::size_t i = 0; i < headers.size(); ++i)
      if (headers[i] == CellPos{cell->Row(), cell->Col()}) return static_cast<int>(i);
    return -1;
  }
  // This is the inverse of child: the header count, plus the data row offset times the column
  // count, plus the column.
  return static_cast<int>(headers.size()) + (cell->Row() - grid_.FixedRows()) * grid_.ColumnCount() + cell->Col();
}

QAccessibleInterface* GridAccessible::childAt(int x, int y) const {
  GridView* view = View();
  if (view == nullptr) return nullptr;
  // Qt gives screen coordinates, but CellAt takes viewport ones.
  const auto cell = view->CellAt(view->viewport()->mapFromGlobal(QPoint(x, y)));
  return cell ? CellInterface(cell->row, cell->col) : nullptr;
}

QAccessibleInterface* GridAccessible::focusChild() const {
  GridView* view = View();
  if (view == nullptr || !view->hasFocus()) return nullptr;
  return CellInterface(grid_.Current().row, grid_.Current().col);
}

QAccessibleInterface* GridAccessible::CellInterface(int gridRow, int gridCol) const {
  if (!grid_.Contains(gridRow, gridCol)) return nullptr;
  const CellSpan block = grid_.SpanAt(gridRow, gridCol);
  // The key is the block's top-left, so every cell of a merged block shares one interface.
  const std::pair<int, int> key{block.row, block.col};
  if (auto it = cells_.find(key); it != cells_.end()) {
    // The cache holds ids only; when Qt has already deleted the interface behind an id, the entry
    // is dropped and a new cell is made.
    if (QAccessibleInterface* known = QAccessible::accessibleInterface(it->second)) return known;
    cells_.erase(it);
  }
  auto* cell = new GridCellAccessible(const_cast<GridAccessible*>(this), block.row, block.col);
  cells_[key] = QAccessible::registerAccessibleInterface(cell);
  return cell;
}

void GridAccessible::Press(int gridRow, int gridCol) { grid_.Press(gridRow, gridCol, MouseButton::Left); }

// --- Table ------------------------------------------------------------------------------------

int GridAccessible::rowCount() const { return grid_.ColumnCount() > 0 ? std::max(grid_.DataRowCount(), 0) : 0; }

int GridAccessible::columnCount() const {
  // Both counts drop the fixed rows and columns. A grid with no rows has no columns, just as
  // rowCount gives no rows without columns.
  return grid_.RowCount() > 0 ? std::max(grid_.ColumnCount() - grid_.FixedColumns(), 0) : 0;
}

QAccessibleInterface* GridAccessible::cellAt(int row, int column) const {
  // Table coordinates skip the fixed rows and columns, so (0,0) is the first data cell.
  if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return nullptr;
  return CellInterface(row + grid_.FixedRows(), column + grid_.FixedColumns());
}

int GridAccessible::selectedCellCount() const { return static_cast<int>(grid_.SelectedCells().size()); }

QList<QAccessibleInterface*> GridAccessible::selectedCells() const {
  QList<QAccessibleInterface*> cells;
  for (const CellPos& p : grid_.SelectedCells()) cells.append(CellInterface(p.row, p.col));
  return cells;
}

QString GridAccessible::columnDescription(int column) const {
  const int col = column + grid_.FixedColumns();
  if (column < 0 || col >= grid_.ColumnCount()) return {};
  QStringList texts;
  for (int r = 0; r < grid_.FixedRows() && r < grid_.RowCount(); ++r) {
    const CellSpan block = grid_.SpanAt(r, col);
    // Each header row gives its block's text once, even when the block starts in an earlier
    // column, so a heading over three columns describes all three.
    if (block.row != r) continue;
    const QString text = Q(grid_.Text(block.row, block.col)).trimmed();
    if (!text.isEmpty()) texts.append(text);
  }
  return texts.join(' ');
}

QString GridAccessible::rowDescription(int row) const {
  const int r = row + grid_.FixedRows();
  if (row < 0 || r >= grid_.RowCount()) return {};
  QStringList texts;
  for (int c = 0; c < grid_.FixedColumns(); ++c) {
    const QString text = Q(grid_.Text(r, c)).trimmed();
    if (!text.isEmpty()) texts.append(text);
  }
  return texts.join(' ');
}

bool GridAccessible::isRowSelected(int row) const {
  // A row counts as selected only when every non-fixed cell in it is selected; an empty table has
  // no selected row.
  if (row < 0 || row >= rowCount() || columnCount() == 0) return false;
  for (int c = grid_.FixedColumns(); c < grid_.ColumnCount(); ++c)
    if (!grid_.IsSelected(row + grid_.FixedRows(), c)) return false;
  return true;
}

bool GridAccessible::isColumnSelected(int column) const {
  if (column < 0 || column >= columnCount() || rowCount() == 0) return false;
  for (int r = grid_.FixedRows(); r < grid_.RowCount(); ++r)
    if (!grid_.IsSelected(r, column + grid_.FixedColumns())) return false;
  return true;
}

QList<int> GridAccessible::selectedRows() const {
  QList<int> rows;
  for (int r = 0; r < rowCount(); ++r)
    if (isRowSelected(r)) rows.append(r);
  return rows;
}

QList<int> GridAccessible::selectedColumns() const {
  QList<int> columns;
  for (int c = 0; c < columnCount(); ++c)
    if (isColumnSelected(c)) columns.append(c);
  return columns;
}

int GridAccessible::selectedRowCount() const { return static_cast<int>(selectedRows().size()); }

int GridAccessible::selectedColumnCount() const { return static_cast<int>(selectedColumns().size()); }

void GridAccessible::modelChange(QAccessibleTableModelChangeEvent* event) {
  // A reset raised elsewhere also makes every cached cell stale.
  if (event->modelChangeType() == QAccessibleTableModelChangeEvent::ModelReset) DropCells();
}

// --- Changes ----------------------------------------------------------------------------------

void GridAccessible::DropCells() {
  // Clearing lastFocus_ makes the next focus check announce the current cell even if it has not
  // moved.
  lastFocus_.reset();
  // cells_ is emptied before the interfaces are deleted, so it never holds an id whose interface
  // is already gone.
  const auto cells = std::exchange(cells_, {});
  for (const auto& [key, id] : cells) QAccessible::deleteAccessibleInterface(id);
}

void GridAccessible::OnGridChanged(GridChange change) {
  GridView* view = View();
  if (Has(change, GridChange::Layout)) {
    // Rows and columns may have come or gone: no cell a client holds is that cell any more.
    DropCells();
    if (view != nullptr) {
      QAccessibleTableModelChangeEvent event(view, QAccessibleTableModelChangeEvent::ModelReset);
      Announce(event);
    }
    // After a layout change no per-cell events are sent, because clients re-read the whole table
    // after the reset.
    return;
  }
  // The texts and selections of the cells a client knows, as they are now.
  for (const auto& [key, id] : std::map(cells_)) {
    auto* cell = dynamic_cast<GridCellAccessible*>(QAccessible::accessibleInterface(id));
    // Skipped here are ids Qt has deleted and cells that are no longer a block's top-left.
    if (cell == nullptr || !cell->isValid()) continue;
    // Only cells a client already holds get events; cells never asked for are read fresh when
    // first requested.
    if (const QString text = cell->Text(); text != cell->shownText_) {
      cell->shownText_ = text;
      QAccessibleEvent event(cell, QAccessible::NameChanged);
      Announce(event);
    }
    if (const bool selected = cell->Selected(); selected != cell->shownSelected_) {
      cell->shownSelected_ = selected;
      QAccessibleEvent event(cell, selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
      Announce(event);
    }
  }
  // A press moves the current cell: a screen reader follows it while the grid has the focus.
  if (view != nullptr && view->hasFocus() && QAccessible::isActive() && lastFocus_ != grid_.Current()) {
    lastFocus_ = grid_.Current();
    if (QAccessibleInterface* current = CellInterface(lastFocus_->row, lastFocus_->col)) {
      QAccessibleEvent event(current, QAccessible::Focus);
      Announce(event);
    }
  }
}

}  // namespace tw
