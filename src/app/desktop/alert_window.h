#pragma once
// The alert window drawn from the headless AlertListModel: its menu and the list of alerts. A
// double click on a row opens the race of the row through the model.
#include <QMainWindow>

#include "app/desktop/kit/commands.h"
#include "windows/alerts/alert_list_model.h"

namespace tw {

class GridView;

class AlertWindow : public QMainWindow {
 public:
  // The model must outlive the window.
  explicit AlertWindow(AlertListModel& model, QWidget* parent = nullptr);

  AlertListModel& Model() { return model_; }
  GridView* Grid() const { return grid_; }

 private:
  void Run(AlertListCommand command);

  AlertListModel& model_;
  CommandSet commands_;
  GridView* grid_ = nullptr;
};

}  // namespace tw
