/*
 * Paints a grid by splitting the viewport into four regions: the scrolling body, the header strip
 * above it, the fixed columns at its left, and the fixed corner. Each region turns its clip into
 * grid pixels and asks the geometry which rows and columns it touches. It keeps only its own rows
 * and columns and paints each cell or merged block once from the adapter's roles, clipped to the
 * region. The current cell's frame goes on last, over the cells.
 */
#include "app/desktop/kit/grid_painter.h"

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <set>
#include <utility>

#include "app/desktop/kit/grid_geometry.h"
#include "app/desktop/kit/grid_style.h"
#include "app/desktop/kit/grid_table_adapter.h"

namespace tw {
namespace {

// The area beyond the last row and column.
const QColor kBeyondGrid(0xAB, 0xAB, 0xAB);
const QColor kDataLine(0xC0, 0xC0, 0xC0);
const QColor kFixedLine(0x80, 0x80, 0x80);

// Each cell draws only its right and bottom grid lines; its left and top lines come from its
// neighbours.
void PaintCell(QPainter& painter, const QRect& rect, const QModelIndex& index, bool fixed) {
  painter.fillRect(rect, index.data(Qt::BackgroundRole).value<QBrush>());
  painter.setPen(fixed ? kFixedLine : kDataLine);
  painter.drawLine(rect.topRight(), rect.bottomRight());
  painter.drawLine(rect.bottomLeft(), rect.bottomRight());
  const QString text = index.data(Qt::DisplayRole).toString();
  if (text.isEmpty()) return;
  painter.setFont(index.data(Qt::FontRole).value<QFont>());
  painter.setPen(index.data(Qt::ForegroundRole).value<QBrush>().color());
  const auto align = static_cast<Qt::Alignment>(index.data(Qt::TextAlignmentRole).toInt());
  // The insets 2, 1, 3 and 2 are the room that kTextWidthExtra and kTextHeightExtra in the
  // geometry reserve around a text.
  painter.drawText(rect.adjusted(2, 1, -3, -2), static_cast<int>(align | Qt::TextSingleLine), text);
}

struct Region {
  QRect clip;                        // in the viewport
  std::pair<int, int> rowLimits;     // rows that may be drawn here, [first, end)
  std::pair<int, int> columnLimits;  // columns likewise
  bool scrollsX;
  bool scrollsY;
};

void PaintRegion(QPainter& painter, const GridGeometry& geo, const GridTableAdapter& adapter, const Region& region,
                 QPoint scroll) {
  if (region.clip.isEmpty()) return;
  const int dx = region.scrollsX ? scroll.x() : 0;
  const int dy = region.scrollsY ? scroll.y() : 0;
  // dx and dy turn viewport coordinates into grid pixels on the axes that scroll; right() and
  // bottom() are inclusive, hence the + 1 for an exclusive end.
  const auto cols = geo.ColumnsIn(region.clip.left() + dx, region.clip.right() + 1 + dx);
  const auto rows = geo.RowsIn(region.clip.top() + dy, region.clip.bottom() + 1 + dy);
  if (!cols || !rows) return;
  const int firstCol = std::max(cols->first, region.columnLimits.first);
  // The limits' ends are exclusive while lastCol and lastRow are inclusive, hence the - 1.
  const int lastCol = std::min(cols->second, region.columnLimits.second - 1);
  const int firstRow = std::max(rows->first, region.rowLimits.first);
  const int lastRow = std::min(rows->second, region.rowLimits.second - 1);
  const GridModel& grid = adapter.Grid();
  painter.save();
  painter.setClipRect(region.clip);
  std::set<std::pair<int, int>> drawn;  // merged blocks drawn once
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int c = firstCol; c <= lastCol; ++c) {
      if (geo.ColumnWidth(c) == 0) continue;
      const CellSpan block = grid.SpanAt(r, c);
      // A block of several cells is painted at its top-left cell's rectangle the first time any of
      // its cells comes up, even when that top-left cell lies outside the region; the clip then
      // cuts it to the region.
      if (block.rows * block.cols > 1 && !drawn.insert({block.row, block.col}).second) continue;
      PaintCell(painter, geo.BlockRect(block, scroll), adapter.index(block.row, block.col),
                grid.IsFixed(block.row, block.col));
    }
  }
  painter.restore();
}

void PaintCurrentFrame(QPainter& painter, const GridGeometry& geo, const GridModel& grid, QSize viewport,
                       QPoint scroll) {
  const std::optional<Rgb> colour = grid.CurrentHighlight();
  const CellPos current = grid.Current();
  if (!colour || !grid.Contains(current.row, current.col)) return;
  const QRect rect = geo.BlockRect(grid.SpanAt(current.row, current.col), scroll);
  // Only the part in the cell's own region: a scrolled cell does not show over the fixed cells.
  const int left = current.col < grid.FixedColumns() ? 0 : geo.FixedWidth();
  const int top = current.row < grid.FixedRows() ? 0 : geo.FixedHeight();
  painter.save();
  painter.setClipRect(QRect(left, top, viewport.width() - left, viewport.height() - top));
  painter.setPen(QPen(ToQColor(*colour), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect.adjusted(1, 1, -1, -1));
  painter.restore();
}

}  // namespace

void PaintGrid(QPainter& painter, const GridGeometry& geo, const GridTableAdapter& adapter, QSize viewport,
               QPoint scroll, bool currentFrame) {
  // The whole viewport is filled first and the cells paint over it, so only the area past the last
  // row and column keeps this colour.
  painter.fillRect(QRect(QPoint(0, 0), viewport), kBeyondGrid);
  const GridModel& grid = adapter.Grid();
  // Clamped so that a fixed block larger than the viewport gives no negative region sizes.
  const int fw = std::min(geo.FixedWidth(), viewport.width());
  const int fh = std::min(geo.FixedHeight(), viewport.height());
  const int rows = geo.Rows();
  const int cols = geo.Columns();
  const int fixedRows = std::min(grid.FixedRows(), rows);
  const int fixedCols = std::min(grid.FixedColumns(), cols);
  // The four clips do not overlap; each pairs the rows and columns that stay in that part of the
  // viewport and scrolls only along the axes where they move.
  const Region regions[] = {
      {QRect(fw, fh, viewport.width() - fw, viewport.height() - fh), {fixedRows, rows}, {fixedCols, cols}, true, true},
      {QRect(fw, 0, viewport.width() - fw, fh), {0, fixedRows}, {fixedCols, cols}, true, false},
      {QRect(0, fh, fw, viewport.height() - fh), {fixedRows, rows}, {0, fixedCols}, false, true},
      {QRect(0, 0, fw, fh), {0, fixedRows}, {0, fixedCols}, false, false},
  };
  for (const Region& region : regions) PaintRegion(painter, geo, adapter, region, scroll);
  if (currentFrame) PaintCurrentFrame(painter, geo, grid, viewport, scroll);
}

}  // namespace tw
