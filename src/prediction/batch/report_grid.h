#pragma once
// A grid as the batch window shows it: a header row 0 and data rows, each cell with its text,
// background and text colour, alignment and font size.
#include <cstdint>
#include <string>
#include <vector>

namespace tw {

using Rgb = std::uint32_t;  // 0xRRGGBB

namespace colour {
constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kBlack = 0x000000;
// The desktop's button-face colour, used for venues outside the colour table.
constexpr Rgb kButtonFace = 0xF0F0F0;
}  // namespace colour

// "#RRGGBB"
std::string RgbText(Rgb rgb);

enum class CellAlign { LeftBottom, CentreBottom, RightBottom };
const char* CellAlignName(CellAlign align);

struct GridCell {
  std::string text;
  Rgb back = colour::kWhite;
  Rgb fore = colour::kBlack;
  CellAlign align = CellAlign::CentreBottom;
  double fontSize = 10.5;
};

struct GridColumn {
  std::string header;
  int width = 0;  // twips
  CellAlign align = CellAlign::CentreBottom;
};

class ReportGrid {
 public:
  // Sets the columns and leaves the header row only. Header cells take the column's header text.
  void Setup(const std::vector<GridColumn>& columns, CellAlign headerAlign, double headerFontSize);
  // Adds empty data rows with each column's alignment until there are `rows` data rows.
  void SetDataRows(int rows);

  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  int RowCount() const { return static_cast<int>(cells_.size()); }  // header row included
  const GridColumn& Column(int c) const { return columns_.at(c); }
  GridCell& Cell(int row, int col) { return cells_.at(row).at(col); }
  const GridCell& Cell(int row, int col) const { return cells_.at(row).at(col); }

 private:
  std::vector<GridColumn> columns_;
  std::vector<std::vector<GridCell>> cells_;
};

}  // namespace tw
