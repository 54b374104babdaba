#pragma once
// frmMain drawn from the headless MainWindowModel: tool bars, selectors, the bet list, the amount box with
// its keypad, the investment buttons, the menus and the status panels. It forwards every click to
// MainWindowModel and redraws when the model changes; it decides nothing itself.
#include <QMainWindow>

#include "app/desktop/kit/commands.h"
#include "windows/main_window/main_window_model.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace tw {

class BetListView;

class MainWindow : public QMainWindow {
 public:
  MainWindow(MainWindowModel& model, AppState& state, AppServices& services);

  // Copies the window's position (in twips) and state into the model.
  void UpdateModelFromWindow();
  // Fills the two selectors again from the model.
  void RefreshSelectors();

  BetListView* BetList() const { return list_; }
  QLineEdit* AmountBox() const { return amount_; }
  QMenu* AmountMenu() const;
  // The menu item of a command, or its tool-bar button where it has no menu item.
  QAction* CommandAction(MainCommand command) const { return commands_.Action(command); }
  // True once the window was closed and the process's end was run.
  bool Ended() const { return ended_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildToolBars(QWidget* body);
  void BuildBetArea(QWidget* body);
  void BuildStatusBar();
  void RefreshStatus();
  void RefreshMenus();
  void OnChange(MainWindowChange change);
  void RunCommand(MainCommand command);
  // Keeps the right-hand controls at the right edge and lets the bet list fill the rest.
  void LayOut();

  MainWindowModel& model_;
  AppState& state_;
  AppServices& services_;
  QComboBox* combo1_ = nullptr;
  QComboBox* combo2_ = nullptr;
  BetListView* list_ = nullptr;
  QLineEdit* amount_ = nullptr;
  std::vector<QLabel*> panels_;
  std::vector<std::pair<QWidget*, int>> rightHand_;  // with their left edge at the design width
  CommandSet commands_{[this](int command) { RunCommand(static_cast<MainCommand>(command)); }};
  std::string shownRace_;
  std::string shownNotice_;
  bool ended_ = false;
};

}  // namespace tw
