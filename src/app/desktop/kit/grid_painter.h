#pragma once
// Paints a grid's visible cells into a viewport: backgrounds, grid lines, texts in their colours,
// fonts and alignments, merged header blocks, and the frame of the current cell. The fixed rows
// and columns stay in place while the rest is scrolled. A printed grid leaves out the current
// cell's frame (currentFrame false).
#include <QPoint>
#include <QSize>

class QPainter;

namespace tw {

class GridGeometry;
class GridTableAdapter;

void PaintGrid(QPainter& painter, const GridGeometry& geometry, const GridTableAdapter& adapter, QSize viewport,
               QPoint scroll, bool currentFrame = true);

}  // namespace tw
