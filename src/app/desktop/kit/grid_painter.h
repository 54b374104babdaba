#pragma once
// Paints a grid's visible cells into a viewport: backgrounds, grid lines, texts in their colours,
// fonts and alignments, merged header blocks, and the frame of the current cell. The fixed rows
// and columns stay in place while the rest is scrolled.
#include <QPoint>
#include <QSize>

class QPainter;

namespace tw {

class GridGeometry;
class GridTableAdapter;

void PaintGrid(QPainter& painter, const GridGeometry& geometry, const GridTableAdapter& adapter, QSize viewport,
               QPoint scroll);

}  // namespace tw
