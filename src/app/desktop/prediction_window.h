#pragma once
// frmYosou drawn from the headless PredictionPicksModel with the window kit: the menus 予想 (本紙, 馬の穴),
// 買目追加 and 閉じる, the pick grid and the five status panels, as a tool window at the size of
// its grid. 閉じる hides it; it keeps the last prediction until it is closed.
#include <QMainWindow>
#include <vector>

#include "app/desktop/kit/commands.h"
#include "windows/prediction/prediction_picks_model.h"

class QLabel;

namespace tw {

class GridView;

class PredictionWindow : public QMainWindow {
 public:
  // The model must outlive the window.
  explicit PredictionWindow(PredictionPicksModel& model, QWidget* parent = nullptr);

  PredictionPicksModel& Model() { return model_; }
  GridView* Grid() const { return grid_; }
  QAction* CommandAction(PredictionCommand command) const { return commands_.Action(command); }
  const std::vector<QLabel*>& Panels() const { return panels_; }
  // Caption and panel texts as the model has them now.
  void Refresh();
  // Shows the prediction of a model and brings the window up.
  void ShowPrediction(BatchModel model);

 private:
  void Run(PredictionCommand command);

  PredictionPicksModel& model_;
  CommandSet commands_;
  GridView* grid_ = nullptr;
  std::vector<QLabel*> panels_;
};

}  // namespace tw
