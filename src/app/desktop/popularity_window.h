#pragma once
// frmNinki drawn from the headless PopularityTableModel with the window kit: the menus オッズ and 閉じる, the
// tool bars (先頭, 前へ, 次へ, 後頭; 買目追加, 閉じる) with the toggles 単 and 複 beside them, the
// popularity grid filling the room down to the four status panels. It forwards presses, toggles
// and commands to the model and redraws when the model changes.
#include <QMainWindow>
#include <QSize>
#include <string>
#include <vector>

#include "app/desktop/kit/commands.h"
#include "windows/popularity/popularity_table_model.h"

class QLabel;
class QToolBar;
class QToolButton;

namespace tw {

class GridView;

class PopularityWindow : public QMainWindow {
 public:
  // The model must outlive the window.
  explicit PopularityWindow(PopularityTableModel& model, QWidget* parent = nullptr);

  PopularityTableModel& Model() { return model_; }
  GridView* Grid() const { return grid_; }
  // The menu item of a command, or its tool-bar button where it has no menu item.
  QAction* CommandAction(PopularityCommand command) const { return commands_.Action(command); }
  QToolButton* WinCheck() const { return checks_[0]; }
  QToolButton* PlaceCheck() const { return checks_[1]; }
  const std::vector<QLabel*>& Panels() const { return panels_; }
  bool Closed() const { return closed_; }

  // Caption, size, panels and toggles as the model has them now.
  void Refresh();
  // After the model filled a table: brings the window up and reports the table's reader error.
  void ShowTable();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Run(PopularityCommand command);
  void FitLastPanel();

  PopularityTableModel& model_;
  CommandSet commands_;
  GridView* grid_ = nullptr;
  QToolButton* checks_[2] = {nullptr, nullptr};
  std::vector<QLabel*> panels_;
  QSize modelSize_;  // the size the model asked for last
  bool closed_ = false;
};

}  // namespace tw
