#pragma once
// frmKisi drawn from the headless JockeyRidesModel with the window kit: the rides grid and three status
// panels. Presses and double clicks go to the model; the size follows the model's rides.
#include <QMainWindow>
#include <vector>

#include "windows/jockey_rides/jockey_rides_model.h"

class QLabel;

namespace tw {

class GridView;

class JockeyWindow : public QMainWindow {
 public:
  // The model must outlive the window.
  explicit JockeyWindow(JockeyRidesModel& model, QWidget* parent = nullptr);

  JockeyRidesModel& Model() { return model_; }
  GridView* Grid() const { return grid_; }
  const std::vector<QLabel*>& Panels() const { return panels_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void OnChange(JockeyWindowChange change);
  QSize DesignSize() const;

  JockeyRidesModel& model_;
  GridView* grid_ = nullptr;
  std::vector<QLabel*> panels_;
};

}  // namespace tw
