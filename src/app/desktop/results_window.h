#pragma once
// frmSei drawn from the headless ResultsModel with the window kit: the menu item "閉じる(&C)", the finish
// grid above the payout grid, and the four status panels, at a fixed size. "閉じる" hides the
// window (it keeps its content); the close box closes it and stores its position.
#include <QMainWindow>
#include <vector>

#include "windows/results/results_model.h"

class QAction;
class QLabel;

namespace tw {

class GridView;

class ResultsWindow : public QMainWindow {
 public:
  // The model must outlive the window.
  explicit ResultsWindow(ResultsModel& model, QWidget* parent = nullptr);

  ResultsModel& Model() { return model_; }
  GridView* FinishGrid() const { return finish_; }
  GridView* PayoutGrid() const { return payouts_; }
  QAction* CloseAction() const { return close_; }
  const std::vector<QLabel*>& Panels() const { return panels_; }
  // Whether the window was closed (not just hidden); a closed window is made anew.
  bool Closed() const { return closed_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  ResultsModel& model_;
  GridView* finish_ = nullptr;
  GridView* payouts_ = nullptr;
  QAction* close_ = nullptr;
  std::vector<QLabel*> panels_;
  bool closed_ = false;
};

}  // namespace tw
