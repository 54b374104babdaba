#pragma once
// Where a grid's cells are on screen, in pixels (15 twips are one pixel): column edges, the row
// height, the fixed rows and columns that stay put while the rest scrolls, and the reverse, the
// cell under a point. A column is as wide as the grid says, or wider where its widest text in the
// grid font would be cut off; the rows are as high as the tallest font needs likewise.
#include <QPoint>
#include <QRect>
#include <optional>
#include <vector>

#include "windows/grid/grid_model.h"

namespace tw {

class GridGeometry {
 public:
  void Rebuild(const GridModel& grid);
  bool operator==(const GridGeometry&) const = default;

  int Rows() const { return rows_; }
  int Columns() const { return static_cast<int>(widths_.size()); }
  int ColumnX(int col) const { return lefts_[static_cast<std::size_t>(col)]; }  // in the grid, unscrolled
  int ColumnWidth(int col) const { return widths_[static_cast<std::size_t>(col)]; }
  int RowY(int row) const { return row * rowHeight_; }
  int RowHeight() const { return rowHeight_; }
  int TotalWidth() const { return lefts_.back(); }
  int TotalHeight() const { return rows_ * rowHeight_; }
  // The size of the fixed block (header rows, fixed columns).
  int FixedWidth() const { return ColumnX(fixedCols_); }
  int FixedHeight() const { return RowY(fixedRows_); }

  // The rectangle of a block of cells (one cell or a merged block) in the viewport, scrolled by
  // `scroll`; fixed rows and columns do not scroll.
  QRect BlockRect(const CellSpan& block, QPoint scroll) const;
  // The cell under a viewport point; none outside the cells or on a hidden (zero-width) column.
  std::optional<CellPos> CellAt(QPoint point, QPoint scroll) const;
  // The columns and rows that a strip [from, to) of grid pixels touches (first, last), or none.
  std::optional<std::pair<int, int>> ColumnsIn(int from, int to) const;
  std::optional<std::pair<int, int>> RowsIn(int from, int to) const;

 private:
  std::vector<int> widths_;
  std::vector<int> lefts_{0};  // one more than the columns: the right edge of the last
  int rows_ = 0;
  int rowHeight_ = 17;
  int fixedRows_ = 0;
  int fixedCols_ = 0;

  void FitTexts(const GridModel& grid);
};

}  // namespace tw
