#pragma once
// The 収支 window: draws LedgerWindowModel (its menus and tool bar from the command table, the
// totals and bets grids, the cumulative balance as a line chart, the status line) and forwards
// clicks to it.
#include <QMainWindow>

#include "app/desktop/kit/commands.h"
#include "windows/ledger/ledger_window_model.h"

class QChartView;
class QLabel;

namespace tw {

class GridView;

class LedgerWindow : public QMainWindow {
 public:
  // model must outlive the window.
  explicit LedgerWindow(LedgerWindowModel& model, QWidget* parent = nullptr);

  LedgerWindowModel& Model() { return model_; }
  GridView* TotalsView() const { return totals_; }
  GridView* BetsView() const { return bets_; }
  QChartView* BalanceChart() const { return chart_; }
  QLabel* Status() const { return status_; }
  void Run(LedgerCommand command);

 private:
  void OnChange(LedgerWindowChange change);
  void DrawBalance();

  LedgerWindowModel& model_;
  CommandSet commands_;
  GridView* totals_ = nullptr;
  GridView* bets_ = nullptr;
  QChartView* chart_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace tw
