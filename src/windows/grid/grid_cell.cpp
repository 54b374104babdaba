/*
 * Turns a cell's colour and alignment values into the forms a view uses: a "#RRGGBB" text, a
 * readable alignment name, and the separate horizontal and vertical parts of a combined alignment.
 */
#include "windows/grid/grid_cell.h"

#include <cstdio>

namespace tw {

std::string RgbText(Rgb rgb) {
  char buffer[8];
  // Masking to the low 24 bits keeps the number to at most six hex digits, so the 8-byte buffer
  // (hash, six digits, terminator) is always big enough; 0xF0F0F0 gives "#F0F0F0".
  std::snprintf(buffer, sizeof buffer, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
  return buffer;
}

const char* CellAlignName(CellAlign align) {
  switch (align) {
    case CellAlign::LeftBottom:
      return "left-bottom";
    case CellAlign::CentreBottom:
      return "centre-bottom";
    case CellAlign::RightBottom:
      return "right-bottom";
    case CellAlign::LeftTop:
      return "left-top";
    case CellAlign::LeftCentre:
      return "left-centre";
    case CellAlign::CentreTop:
      return "centre-top";
    case CellAlign::CentreCentre:
      return "centre-centre";
    case CellAlign::RightTop:
      return "right-top";
    case CellAlign::RightCentre:
      return "right-centre";
  }
  // Reached only for a value outside the named enumerators.
  return "";
}

HorizontalAlign HorizontalOf(CellAlign align) {
  switch (align) {
    case CellAlign::LeftBottom:
    case CellAlign::LeftTop:
    case CellAlign::LeftCentre:
      return HorizontalAlign::Left;
    case CellAlign::RightBottom:
    case CellAlign::RightTop:
    case CellAlign::RightCentre:
      return HorizontalAlign::Right;
    // The three centre alignments land here, as would any value not listed.
    default:
      return HorizontalAlign::Centre;
  }
}

VerticalAlign VerticalOf(CellAlign align) {
  switch (align) {
    case CellAlign::LeftTop:
    case CellAlign::CentreTop:
    case CellAlign::RightTop:
      return VerticalAlign::Top;
    case CellAlign::LeftCentre:
    case CellAlign::CentreCentre:
    case CellAlign::RightCentre:
      return VerticalAlign::Centre;
    // The three bottom alignments land here, as would any value not listed.
    default:
      return VerticalAlign::Bottom;
  }
}

}  // namespace tw
