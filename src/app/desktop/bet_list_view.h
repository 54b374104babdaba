#pragma once
// The bet list (ListView1) drawn from the bet model: report view with the nine columns, a check
// box on every row and multiple selection. Check boxes, selection, double clicks and the right
// button go to the window model; the view only draws what the list holds.
#include <QAbstractTableModel>
#include <QTreeView>
#include <functional>

#include "bets/bet_list.h"

namespace tw {

class BetListModel : public QAbstractTableModel {
 public:
  explicit BetListModel(const BetList& list, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Redraws every row after the list changed.
  void Reload();
  // A check box the user clicked: row and new state.
  std::function<void(std::size_t, bool)> onCheck;

 private:
  const BetList& list_;
};

class BetListView : public QTreeView {
 public:
  explicit BetListView(const BetList& list, QWidget* parent = nullptr);

  BetListModel* Model() const { return model_; }
  // Redraws from the list, selection included; a column whose header or texts need more room
  // than its design width gets it.
  void Reload();
  // The width that shows every column whole, frame and a vertical scroll bar included.
  int FullWidth() const;

  std::function<void(std::size_t, bool)> onCheck;
  std::function<void(const std::vector<std::size_t>&)> onSelection;
  std::function<void(std::size_t)> onDoubleClick;
  std::function<void(const QPoint& globalPosition)> onRightClick;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void FitColumns();

  const BetList& list_;
  BetListModel* model_;
  bool reloading_ = false;
};

}  // namespace tw
