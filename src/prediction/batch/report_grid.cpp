#include "prediction/batch/report_grid.h"

#include <cstdio>

namespace tw {

std::string RgbText(Rgb rgb) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
  return buffer;
}

const char* CellAlignName(CellAlign align) {
  switch (align) {
    case CellAlign::LeftBottom: return "left-bottom";
    case CellAlign::CentreBottom: return "centre-bottom";
    case CellAlign::RightBottom: return "right-bottom";
  }
  return "";
}

void ReportGrid::Setup(const std::vector<GridColumn>& columns, CellAlign headerAlign, double headerFontSize) {
  columns_ = columns;
  cells_.assign(1, std::vector<GridCell>(columns_.size()));
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    GridCell& cell = cells_[0][c];
    cell.text = columns_[c].header;
    cell.align = headerAlign;
    cell.fontSize = headerFontSize;
  }
}

void ReportGrid::SetDataRows(int rows) {
  cells_.resize(1);
  for (int r = 0; r < rows; ++r) {
    std::vector<GridCell> row(columns_.size());
    for (std::size_t c = 0; c < columns_.size(); ++c) row[c].align = columns_[c].align;
    cells_.push_back(std::move(row));
  }
}

}  // namespace tw
