/*
 * Presents a grid model to Qt as a flat table model with one item per grid cell. Each role is
 * answered from a copy of the cell, and spans come from the grid's merged blocks. The adapter
 * subscribes to the grid on construction and turns each notification into a reset or one
 * dataChanged over the whole grid.
 */
#include "app/desktop/kit/grid_table_adapter.h"

#include <QBrush>

#include "app/desktop/kit/grid_style.h"
#include "platform/qt/qt_text.h"

namespace tw {

GridTableAdapter::GridTableAdapter(GridModel& grid, QObject* parent)
    : QAbstractTableModel(parent),
      grid_(grid),
      subscription_(grid.Subscribe([this](GridChange change) { OnGridChanged(change); })) {}

// A valid parent would mean child items, and the table is flat, so it has none.
int GridTableAdapter::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.RowCount(); }

int GridTableAdapter::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_.ColumnCount();
}

QVariant GridTableAdapter::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !grid_.Contains(index.row(), index.column())) return {};
  // What the cell shows: as written, with the window's look and the selection colour over it.
  const GridCell cell = grid_.Cell(index.row(), index.column());
  switch (role) {
    case Qt::DisplayRole:
      return Q(cell.text);
    case Qt::BackgroundRole:
      return QBrush(ToQColor(cell.back));
    case Qt::ForegroundRole:
      return QBrush(ToQColor(cell.fore));
    case Qt::TextAlignmentRole:
      return static_cast<int>(ToQtAlignment(cell.align));
    case Qt::FontRole:
      return GridFont(cell.fontSize);
    case Qt::ToolTipRole:
      return cell.toolTip.empty() ? QVariant() : QVariant(Q(cell.toolTip));
    default:
      return {};
  }
}

QSize GridTableAdapter::span(const QModelIndex& index) const {
  if (!index.isValid()) return QSize(1, 1);
  const CellSpan s = grid_.SpanAt(index.row(), index.column());
  // Only a block's top-left cell reports the span: a block at row 0 over columns 2 to 4 gives
  // QSize(3, 1), width in columns.
  if (s.row != index.row() || s.col != index.column()) return QSize(1, 1);
  return QSize(s.cols, s.rows);
}

Qt::ItemFlags GridTableAdapter::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void GridTableAdapter::OnGridChanged(GridChange change) {
  if (Has(change, GridChange::Layout)) {
    // The grid has already changed, so nothing happens between the begin and the end of the reset.
    beginResetModel();
    endResetModel();
    return;
  }
  // Skipped for an empty grid, where index(0, 0) would be invalid.
  if (grid_.RowCount() > 0 && grid_.ColumnCount() > 0)
    emit dataChanged(index(0, 0), index(grid_.RowCount() - 1, grid_.ColumnCount() - 1));
}

}  // namespace tw
