#pragma once
// frmDen drawn from the headless RaceCardModel with the window kit: the menus, the tool-bar strip
// (six tool bars and the saved-race selector), the grid and the six status panels. It
// forwards every press and command to the model and redraws when the model changes.
#include <QMainWindow>
#include <map>
#include <string>
#include <vector>

#include "app/desktop/kit/commands.h"
#include "app/desktop/kit/print_grid.h"
#include "app/desktop/race_shape_chart.h"
#include "windows/main_window/main_window_model.h"
#include "windows/race_card/race_card_model.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolBar;

namespace tw {

class GridView;

// The race card's view of frmMain: its race selector and its bet list.
class MainWindowModelRaceCardHost : public RaceCardHost {
 public:
  explicit MainWindowModelRaceCardHost(MainWindowModel& mainWindow) : mainWindow_(mainWindow) {}
  int RaceEntry() const override { return mainWindow_.Model().combo2Index; }
  int RaceEntryCount() const override { return static_cast<int>(mainWindow_.Model().combo2Items.size()); }
  void ChooseRaceEntry(int entry) override { mainWindow_.SelectRace(entry); }
  bool AddBet(std::string_view betType, std::string_view first, std::string_view second, std::string_view third,
              std::string_view odds) override {
    return mainWindow_.AddBet(betType, first, second, third, odds);
  }
  void UpdateBetTotals() override { mainWindow_.UpdateBetTotals(); }

 private:
  MainWindowModel& mainWindow_;
};

class RaceCardWindow : public QMainWindow {
 public:
  // The model must outlive the window.
  explicit RaceCardWindow(RaceCardModel& model, QWidget* parent = nullptr);

  RaceCardModel& Model() { return model_; }
  GridView* Grid() const { return grid_; }
  // The menu item of a command, or its tool-bar button where it has no menu item.
  QAction* CommandAction(RaceCardCommand command) const { return commands_.Action(command); }
  QToolBar* ToolBar(int number) const;  // 1..6
  QComboBox* SavedRaces() const { return combo1_; }
  // The caption of past odds in the tool strip, shown while the race card shows a snapshot.
  QLabel* PastOddsCaption() const { return pastOdds_; }
  QMenu* OddsMenu() const;
  const std::vector<QLabel*>& Panels() const { return panels_; }
  RaceShapeChart* ShapeChart() const { return shapeChart_; }

  // Size, caption, panels and commands again from the model.
  void Refresh();

  // 印刷: the grid on one page, portrait, zoom 100, under the race's title line;
  // where the page goes is asked with the print dialog unless a choice was set.
  void Print(const RaceState& race, Dialogs& dialogs);
  void SetPrinterChoice(PrinterChoice choice) { printerChoice_ = std::move(choice); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* BuildToolStrip();
  // The caption and, for screen readers and test robots, the window's name.
  void ShowCaption();
  // The design size: the race card's width and the shape chart beside it, the model's height.
  QSize DesignSize() const;
  void RefreshCommands();
  void RefreshStatus();
  void OnChange(RaceCardChange change);
  void RunCommand(RaceCardCommand command);

  RaceCardModel& model_;
  GridView* grid_ = nullptr;
  RaceShapeChart* shapeChart_ = nullptr;
  GridSubscription shapeFollow_;
  QComboBox* combo1_ = nullptr;
  QLabel* pastOdds_ = nullptr;  // "過去のオッズ 09:30" while past odds are shown
  std::vector<QToolBar*> toolbars_;
  std::vector<QLabel*> panels_;
  PrinterChoice printerChoice_;
  CommandSet commands_{[this](int command) { RunCommand(static_cast<RaceCardCommand>(command)); }};
};

}  // namespace tw
