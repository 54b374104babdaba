#pragma once
// The one Qt view of every grid: draws a grid model through its item-model adapter and forwards
// left presses, right presses and double clicks on a cell to the model. It decides nothing; it
// redraws when the model tells it that something changed, with its columns widened where a text
// would not fit (grid_geometry.h). Screen readers and test robots read it as a table
// (grid_accessible.h).
#include <QAbstractScrollArea>
#include <optional>

#include "app/desktop/kit/grid_geometry.h"
#include "app/desktop/kit/grid_table_adapter.h"

namespace tw {

class GridView : public QAbstractScrollArea {
 public:
  // The grid must outlive the view.
  explicit GridView(GridModel& grid, QWidget* parent = nullptr);

  GridModel& Grid() { return adapter_.Grid(); }
  GridTableAdapter& Adapter() { return adapter_; }
  const GridTableAdapter& Adapter() const { return adapter_; }
  const GridGeometry& Geometry() const { return geometry_; }

  // A cell's rectangle in the viewport (a merged block's for any of its cells); empty when the
  // cell does not exist.
  QRect CellRect(int row, int col) const;
  // The cell under a viewport point, or none.
  std::optional<CellPos> CellAt(QPoint viewportPoint) const;
  // The scroll position in pixels.
  QPoint ScrollOffset() const;
  // The pixel size the whole grid needs, frame included, without scroll bars.
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void Relayout();
  void ContentChanged();
  void UpdateScrollBars();

  GridTableAdapter adapter_;
  GridGeometry geometry_;
};

}  // namespace tw
