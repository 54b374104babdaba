#pragma once
// How grid values look in Qt: colours, alignments and the grid font.
#include <QColor>
#include <QFont>
#include <Qt>

#include "windows/grid/grid_cell.h"

namespace tw {

QColor ToQColor(Rgb rgb);
Qt::Alignment ToQtAlignment(CellAlign align);
// The grid font ("ＭＳ ゴシック", drawn with the IPA gothic) at a size in points.
QFont GridFont(double points);

}  // namespace tw
