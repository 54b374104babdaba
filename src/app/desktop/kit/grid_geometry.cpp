/*
 * Lays out a grid model in pixels. Rebuild copies the column widths, row count, row height and
 * fixed counts, then FitTexts widens columns and raises the row height until every shown text fits
 * in the grid font, and rebuilds the running column edges. Every query reads those edges and the
 * one uniform row height, and leaves fixed rows and columns unshifted by the scroll offset.
 * Rebuild must run again after the grid changes.
 */
#include "app/desktop/kit/grid_geometry.h"

#include <QFontMetrics>
#include <algorithm>
#include <map>

#include "app/desktop/kit/grid_style.h"
#include "platform/qt/qt_text.h"
#include "program/main_window_state.h"

namespace tw {
namespace {

// What a cell needs beside its text: the painter's insets (2 pixels left, 3 right with the grid
// line, 1 above, 2 below with the grid line) and a pixel between the text and the line.
constexpr int kTextWidthExtra = 6;
constexpr int kTextHeightExtra = 3;

}  // namespace

void GridGeometry::Rebuild(const GridModel& grid) {
  // lefts_ restarts at 0 and gains one entry per column, so it always holds one more entry than
  // widths_; widths {40, 0, 60} give lefts {0, 40, 40, 100}.
  widths_.clear();
  lefts_.assign(1, 0);
  for (int c = 0; c < grid.ColumnCount(); ++c) {
    widths_.push_back(std::max(TwipsToPixels(grid.Column(c).width), 0));
    lefts_.push_back(lefts_.back() + widths_.back());
  }
  rows_ = grid.RowCount();
  // Kept at least 1 because CellAt and RowsIn divide by the row height.
  rowHeight_ = std::max(TwipsToPixels(grid.RowHeight()), 1);
  fixedRows_ = std::min(grid.FixedRows(), rows_);
  fixedCols_ = std::min(grid.FixedColumns(), Columns());
  FitTexts(grid);
}

void GridGeometry::FitTexts(const GridModel& grid) {
  std::map<double, QFontMetrics> metrics;  // by font size
  auto measure = [&](double points) -> const QFontMetrics& {
    auto found = metrics.find(points);
    if (found == metrics.end()) found = metrics.emplace(points, QFontMetrics(GridFont(points))).first;
    return found->second;
  };
  std::vector<int> needed(widths_.size(), 0);
  std::vector<std::pair<CellSpan, int>> blocks;  // merged blocks and the width their text needs
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < Columns(); ++c) {
      const GridCell& cell = grid.Cell(r, c);
      if (widths_[static_cast<std::size_t>(c)] == 0 || cell.text.empty()) continue;
      const QFontMetrics& font = measure(cell.fontSize);
      // The height rises for every cell with text, before the merged-block check below, so each
      // row can fit the tallest font used anywhere in the grid.
      rowHeight_ = std::max(rowHeight_, font.height() + kTextHeightExtra);
      const CellSpan block = grid.SpanAt(r, c);
      if (block.row != r || block.col != c) continue;
      const int width = font.horizontalAdvance(Q(cell.text)) + kTextWidthExtra;
      if (block.cols == 1)
        needed[static_cast<std::size_t>(c)] = std::max(needed[static_cast<std::size_t>(c)], width);
      else
        blocks.emplace_back(block, width);
    }
  }
  for (std::size_t c = 0; c < widths_.size(); ++c) widths_[c] = std::max(widths_[c], needed[c]);
  // A merged block too narrow for its text widens its last shown column.
  for (const auto& [block, width] : blocks) {
    // Example: a block over columns 1 and 2, with widths 30 and 0 and a text needing 50, has have
    // 30 and last 1, so column 1 grows by 20; a block of hidden columns only (last -1) stays as it
    // is.
    int last = -1;
    int have = 0;
    for (int c = block.col; c < block.col + block.cols && c < Columns(); ++c) {
      have += widths_[static_cast<std::size_t>(c)];
      if (widths_[static_cast<std::size_t>(c)] > 0) last = c;
    }
    if (last >= 0 && have < width) widths_[static_cast<std::size_t>(last)] += width - have;
  }
  // The edges are recomputed because the widths changed after Rebuild filled lefts_.
  for (std::size_t c = 0; c < widths_.size(); ++c) lefts_[c + 1] = lefts_[c] + widths_[c];
}

QRect GridGeometry::BlockRect(const CellSpan& block, QPoint scroll) const {
  if (block.row < 0 || block.col < 0 || block.row + block.rows > rows_ || block.col + block.cols > Columns()) return {};
  const int x = ColumnX(block.col) - (block.col < fixedCols_ ? 0 : scroll.x());
  const int y = RowY(block.row) - (block.row < fixedRows_ ? 0 : scroll.y());
  const int width = ColumnX(block.col + block.cols) - ColumnX(block.col);
  return QRect(x, y, width, block.rows * rowHeight_);
}

std::optional<CellPos> GridGeometry::CellAt(QPoint point, QPoint scroll) const {
  if (point.x() < 0 || point.y() < 0) return std::nullopt;
  // Points inside the fixed block map unshifted and the rest add the scroll: fixed width 80,
  // scroll 200 and x 100 give gx 300.
  const int gx = point.x() < FixedWidth() ? point.x() : point.x() + scroll.x();
  const int gy = point.y() < FixedHeight() ? point.y() : point.y() + scroll.y();
  if (gx >= TotalWidth() || gy >= TotalHeight()) return std::nullopt;
  // The column whose [left, right) holds gx; zero-width columns hold nothing.
  const auto right = std::upper_bound(lefts_.begin(), lefts_.end(), gx);
  // upper_bound finds the first edge past gx, and the column is the one before it; with lefts {0,
  // 40, 40, 100}, gx 40 gives column 2, so the zero-width column 1 is never hit.
  const int col = static_cast<int>(right - lefts_.begin()) - 1;
  if (col < 0 || col >= Columns() || ColumnWidth(col) == 0) return std::nullopt;
  return CellPos{gy / rowHeight_, col};
}

std::optional<std::pair<int, int>> GridGeometry::ColumnsIn(int from, int to) const {
  from = std::max(from, 0);
  to = std::min(to, TotalWidth());
  if (from >= to) return std::nullopt;
  // first holds from and last holds to - 1: with lefts {0, 50, 100}, [0, 50) gives (0, 0) and [0,
  // 51) gives (0, 1).
  const int first = static_cast<int>(std::upper_bound(lefts_.begin(), lefts_.end(), from) - lefts_.begin()) - 1;
  const int last = static_cast<int>(std::lower_bound(lefts_.begin(), lefts_.end(), to) - lefts_.begin()) - 1;
  return std::make_pair(std::max(first, 0), std::min(last, Columns() - 1));
}

std::optional<std::pair<int, int>> GridGeometry::RowsIn(int from, int to) const {
  from = std::max(from, 0);
  to = std::min(to, TotalHeight());
  if (from >= to) return std::nullopt;
  // The end is exclusive, hence to - 1: with rows 17 high, [0, 34) gives rows 0 and 1.
  return std::make_pair(from / rowHeight_, (to - 1) / rowHeight_);
}

}  // namespace tw
