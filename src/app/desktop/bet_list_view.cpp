/*
 * Shows a BetList in a QTreeView through a table model that reads every cell directly from the
 * list. Neither class changes the list: check-box clicks, selection changes, double clicks and
 * right clicks are passed on through std::function callbacks, and the owner calls Reload after it
 * changes the list. Reload resets the model and rebuilds the selection from each row's selected
 * flag without reporting that rebuilt selection back through onSelection.
 */
#include "app/desktop/bet_list_view.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "platform/qt/qt_text.h"
#include "program/main_window_state.h"

namespace tw {
namespace {

Qt::Alignment AlignmentOf(ColumnAlign align) {
  switch (align) {
    case ColumnAlign::Left:
      return Qt::AlignLeft | Qt::AlignVCenter;
    case ColumnAlign::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    default:
      return Qt::AlignCenter;
  }
}

}  // namespace

BetListModel::BetListModel(const BetList& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {}

int BetListModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: only the invisible root has rows.
  return parent.isValid() ? 0 : static_cast<int>(list_.Size());
}

int BetListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 9; }

QVariant BetListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const BetRow& row = list_.At(static_cast<std::size_t>(index.row()));
  switch (role) {
    case Qt::DisplayRole:
      // BetRow numbers its columns from 1, so view column 0 shows Column(1).
      return Q(row.Column(index.column() + 1));
    case Qt::TextAlignmentRole:
      // kBetColumns is indexed by view column, from 0 to 8.
      return static_cast<int>(AlignmentOf(kBetColumns[index.column()].align));
    case Qt::CheckStateRole:
      if (index.column() == 0) return row.checked ? Qt::Checked : Qt::Unchecked;
      return {};
    default:
      return {};
  }
}

QVariant BetListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= 9) return {};
  if (role == Qt::DisplayRole) return QString::fromUtf8(kBetColumns[section].header);
  if (role == Qt::TextAlignmentRole) return static_cast<int>(AlignmentOf(kBetColumns[section].align));
  return {};
}

Qt::ItemFlags BetListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

bool BetListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Nothing is stored here: with no callback the click is refused, and otherwise the box shows the
  // new state only after the list's checked flag changes and the view is reloaded, because data
  // reads row.checked.
  if (role != Qt::CheckStateRole || index.column() != 0 || !onCheck) return false;
  onCheck(static_cast<std::size_t>(index.row()), value.toInt() == Qt::Checked);
  return true;
}

void BetListModel::Reload() {
  // A reset with nothing between the two calls makes every attached view re-read the row count and
  // all cells from the list.
  beginResetModel();
  endResetModel();
}

BetListView::BetListView(const BetList& list, QWidget* parent)
    : QTreeView(parent), list_(list), model_(new BetListModel(list, this)) {
  setObjectName("betList");
  setModel(model_);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  // The font is set before FitColumns because the header and content size hints depend on it.
  QFont f = font();
  f.setPointSize(10);
  setFont(f);
  FitColumns();

  model_->onCheck = [this](std::size_t row, bool checked) {
    if (onCheck) onCheck(row, checked);
  };
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    // Selections made by Reload itself are ignored, so only the user's changes reach onSelection.
    if (reloading_ || !onSelection) return;
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
      rows.push_back(static_cast<std::size_t>(index.row()));
    onSelection(rows);
  });
}

void BetListView::Reload() {
  // The flag stays set until the rebuilt selection has been applied, so the selectionChanged
  // signal emitted by select below is ignored.
  reloading_ = true;
  model_->Reload();
  QItemSelection selection;
  for (std::size_t i = 0; i < list_.Size(); ++i)
    if (list_.At(i).selected) {
      const int r = static_cast<int>(i);
      // Each selected row is selected across all nine columns, 0 to 8.
      selection.select(model_->index(r, 0), model_->index(r, 8));
    }
  // ClearAndSelect replaces any current selection; when no row is marked selected, the selection
  // is simply cleared.
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  reloading_ = false;
  FitColumns();
}

void BetListView::FitColumns() {
  for (int c = 0; c < 9; ++c) {
    const int design = TwipsToPixels(kBetColumns[c].width);
    // Each column takes the widest of its design width, its header hint and its content hint: a
    // design width of 80 px, a header hint of 95 and a content hint of 60 give 95.
    setColumnWidth(c, std::max({design, header()->sectionSizeHint(c), sizeHintForColumn(c)}));
  }
}

int BetListView::FullWidth() const {
  // The scroll bar's width is always added, whether or not the bar is showing.
  return header()->length() + 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void BetListView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  // The event is accepted even off a row, so QTreeView's own double-click handling never runs.
  if (index.isValid() && onDoubleClick) onDoubleClick(static_cast<std::size_t>(index.row()));
  event->accept();
}

void BetListView::contextMenuEvent(QContextMenuEvent* event) {
  if (onRightClick) onRightClick(event->globalPos());
  event->accept();
}

}  // namespace tw
