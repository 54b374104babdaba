/*
 * A scroll area that paints a grid model through its adapter and a pixel geometry built from the
 * model. The adapter's reset runs Relayout, which rebuilds the geometry, sets the scroll bars and
 * refits the window. Its dataChanged runs ContentChanged, which relayouts only when the new texts
 * change the geometry. Presses and double clicks map through CellAt to calls on the model, and the
 * scroll position is always read straight from the scroll bars.
 */
#include "app/desktop/kit/grid_view.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include "app/desktop/kit/grid_accessible.h"
#include "app/desktop/kit/grid_painter.h"
#include "app/desktop/kit/window_fit.h"

namespace tw {
namespace {

std::optional<MouseButton> ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return MouseButton::Left;
    case Qt::RightButton:
      return MouseButton::Right;
    case Qt::MiddleButton:
      return MouseButton::Middle;
    default:
      // Other buttons give none, so mousePressEvent forwards nothing for them.
      return std::nullopt;
  }
}

Qt::ScrollBarPolicy Policy(bool allowed) { return allowed ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff; }

}  // namespace

GridView::GridView(GridModel& grid, QWidget* parent) : QAbstractScrollArea(parent), adapter_(grid) {
  // Screen readers and test robots read the grid as a table (grid_accessible.h).
  InstallGridAccessibility();
  setFocusPolicy(Qt::ClickFocus);
  viewport()->setMouseTracking(true);
  // The model's one notification per change arrives here as one signal.
  connect(&adapter_, &QAbstractItemModel::modelReset, this, [this] { Relayout(); });
  connect(&adapter_, &QAbstractItemModel::dataChanged, this, [this] { ContentChanged(); });
  // Builds the geometry before the first paint or size hint.
  Relayout();
}

QRect GridView::CellRect(int row, int col) const {
  const GridModel& grid = adapter_.Grid();
  if (!grid.Contains(row, col)) return {};
  return geometry_.BlockRect(grid.SpanAt(row, col), ScrollOffset());
}

std::optional<CellPos> GridView::CellAt(QPoint viewportPoint) const {
  // Points outside the viewport give no cell, even where the grid itself extends past it.
  if (!viewport()->rect().contains(viewportPoint)) return std::nullopt;
  return geometry_.CellAt(viewportPoint, ScrollOffset());
}

QPoint GridView::ScrollOffset() const { return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()); }

QSize GridView::sizeHint() const {
  const int frame = 2 * frameWidth();
  return QSize(geometry_.TotalWidth() + frame, geometry_.TotalHeight() + frame);
}

void GridView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  PaintGrid(painter, geometry_, adapter_, viewport()->size(), ScrollOffset());
}

void GridView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The scroll ranges and page steps depend on the viewport size.
  UpdateScrollBars();
}

void GridView::mousePressEvent(QMouseEvent* event) {
  const auto button = ButtonOf(event->button());
  const auto cell = CellAt(event->position().toPoint());
  if (button && cell) Grid().Press(cell->row, cell->col, *button);
  // Accepted even when nothing was forwarded.
  event->accept();
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
  const auto cell = CellAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && cell) Grid().DoubleClick(cell->row, cell->col);
  event->accept();
}

bool GridView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const auto cell = CellAt(help->pos());
    QString tip;
    if (cell) {
      const CellSpan block = Grid().SpanAt(cell->row, cell->col);
      // The block's top-left cell holds the tip, so every cell of a merged block shows it; the
      // block's rectangle goes with the tip so it closes once the mouse leaves the block.
      tip = adapter_.index(block.row, block.col).data(Qt::ToolTipRole).toString();
    }
    if (tip.isEmpty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      QToolTip::showText(help->globalPos(), tip, viewport(), CellRect(cell->row, cell->col));
    }
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

// Painting reads the offset from the scroll bars, so a scroll only needs a full repaint.
void GridView::scrollContentsBy(int, int) { viewport()->update(); }

void GridView::Relayout() {
  geometry_.Rebuild(adapter_.Grid());
  const ScrollBars bars = adapter_.Grid().Bars();
  setHorizontalScrollBarPolicy(Policy(bars == ScrollBars::Horizontal || bars == ScrollBars::Both));
  setVerticalScrollBarPolicy(Policy(bars == ScrollBars::Vertical || bars == ScrollBars::Both));
  UpdateScrollBars();
  updateGeometry();
  viewport()->update();
  // The window shows the whole grid again where it can.
  if (QWidget* top = window(); top != this) RefitWindow(*top);
}

void GridView::ContentChanged() {
  // New texts may need wider columns (or allow narrower ones).
  GridGeometry fitted;
  fitted.Rebuild(adapter_.Grid());
  // GridGeometry compares all its fields, so a layout that is unchanged only repaints and skips
  // the scroll bar update and the window refit.
  if (fitted == geometry_) {
    viewport()->update();
    return;
  }
  Relayout();
}

void GridView::UpdateScrollBars() {
  const QSize view = viewport()->size();
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  // Example: total width 500, viewport 300 and fixed width 80 give the range 0 to 200 and a page
  // of 220, as the fixed columns do not scroll.
  h->setRange(0, std::max(geometry_.TotalWidth() - view.width(), 0));
  h->setPageStep(std::max(view.width() - geometry_.FixedWidth(), 1));
  h->setSingleStep(std::max(geometry_.RowHeight(), 1));
  v->setRange(0, std::max(geometry_.TotalHeight() - view.height(), 0));
  v->setPageStep(std::max(view.height() - geometry_.FixedHeight(), 1));
  v->setSingleStep(std::max(geometry_.RowHeight(), 1));
}

}  // namespace tw
