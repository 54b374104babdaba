#pragma once
// What one cell and one column of a grid look like: text, colours, alignment, font size, tool tip;
// column width in twips. Plain values, shared by every grid of the program.
#include <cstdint>
#include <string>

namespace tw {

using Rgb = std::uint32_t;  // 0xRRGGBB

namespace colour {
constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kBlack = 0x000000;
// The desktop's button-face colour: fixed (header) cells, venues outside the colour table.
constexpr Rgb kButtonFace = 0xF0F0F0;
// The background a selected data cell shows (the selection itself is a flag of the grid).
constexpr Rgb kSelected = 0x00FFFF;
}  // namespace colour

// "#RRGGBB"
std::string RgbText(Rgb rgb);

// Where a cell's text sits: horizontal part, then vertical part.
enum class CellAlign {
  LeftBottom,
  CentreBottom,
  RightBottom,
  LeftTop,
  LeftCentre,
  CentreTop,
  CentreCentre,
  RightTop,
  RightCentre,
};
// "left-bottom", "centre-centre", ...
const char* CellAlignName(CellAlign align);

enum class HorizontalAlign { Left, Centre, Right };
enum class VerticalAlign { Top, Centre, Bottom };
HorizontalAlign HorizontalOf(CellAlign align);
VerticalAlign VerticalOf(CellAlign align);

// The grid font; every size is given in points.
inline constexpr const char* kGridFontName = "ＭＳ ゴシック";
inline constexpr double kGridFontSize = 10.5;

struct GridCell {
  std::string text;
  Rgb back = colour::kWhite;
  Rgb fore = colour::kBlack;
  CellAlign align = CellAlign::CentreBottom;
  double fontSize = kGridFontSize;
  std::string toolTip;  // empty: none
  bool operator==(const GridCell&) const = default;
};

struct GridColumn {
  std::string header;
  int width = 0;                              // twips; 0 hides the column
  CellAlign align = CellAlign::CentreBottom;  // of the column's data cells
  bool operator==(const GridColumn&) const = default;
};

// A row and column of a grid; row 0 is the first header row.
struct CellPos {
  int row = 0;
  int col = 0;
  bool operator==(const CellPos&) const = default;
};

// A block of merged header cells, drawn as one cell with the text of its top-left cell.
struct CellSpan {
  int row = 0;
  int col = 0;
  int rows = 1;
  int cols = 1;
  bool Contains(int r, int c) const { return r >= row && r < row + rows && c >= col && c < col + cols; }
  bool operator==(const CellSpan&) const = default;
};

}  // namespace tw
