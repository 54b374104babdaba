#pragma once
// frmMain drawn from the core's MainWindowModel. It forwards commands to the core and reports
// its position and state back; it decides nothing itself.
#include <QMainWindow>

#include "core/app_state.h"

class QComboBox;
class QMenu;

namespace tw {

class MainWindow : public QMainWindow {
 public:
  MainWindow(AppState& state, AppServices& services);

  // Copies the window's position (in twips) and state into the model.
  void UpdateModelFromWindow();
  // Fills the two selectors again from the model.
  void RefreshSelectors();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus(QMenu* parent, const std::vector<MenuItem>& items);
  void BuildToolBar();
  void BuildStatusBar();
  void RunCommand(const std::string& id);

  AppState& state_;
  AppServices& services_;
  QComboBox* combo1_ = nullptr;
  QComboBox* combo2_ = nullptr;
  bool ended_ = false;
};

}  // namespace tw
