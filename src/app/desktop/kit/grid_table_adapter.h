#pragma once
// A grid model as a Qt item model: one item per cell (header rows and columns included), its
// text, colours, alignment, font and tool tip as the usual roles. Each notification of the grid
// becomes one signal: a reset for a layout change, one dataChanged over the grid otherwise.
// The grid must outlive the adapter.
#include <QAbstractTableModel>

#include "windows/grid/grid_model.h"

namespace tw {

class GridTableAdapter : public QAbstractTableModel {
 public:
  explicit GridTableAdapter(GridModel& grid, QObject* parent = nullptr);

  GridModel& Grid() { return grid_; }
  const GridModel& Grid() const { return grid_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // Rows and columns covered by a merged block, for the block's first cell; 1 x 1 otherwise.
  QSize span(const QModelIndex& index) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  void OnGridChanged(GridChange change);

  GridModel& grid_;
  GridSubscription subscription_;
};

}  // namespace tw
