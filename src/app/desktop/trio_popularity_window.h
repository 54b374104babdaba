#pragma once
// frmNinki3 drawn from the headless TrioPopularityModel with the window kit: the menus ｵｯｽﾞ and 買目, the tool
// bars (軸馬, ボックス, 人気; チェック解除, 買目追加, 閉じる), the horse list List1 with a check box per
// horse beside the trio grid. The width stays at the model's; the height is the user's. It
// forwards checks, presses and commands to the model and redraws from it.
#include <QMainWindow>
#include <string>

#include "app/desktop/kit/commands.h"
#include "windows/popularity/trio_popularity_model.h"

class QListWidget;

namespace tw {

class GridView;

class TrioPopularityWindow : public QMainWindow {
 public:
  // The model must outlive the window.
  explicit TrioPopularityWindow(TrioPopularityModel& model, QWidget* parent = nullptr);

  TrioPopularityModel& Model() { return model_; }
  GridView* Grid() const { return grid_; }
  QListWidget* Horses() const { return list_; }
  QAction* CommandAction(TrioPopularityCommand command) const { return commands_.Action(command); }
  bool Closed() const { return closed_; }

  // The check boxes of List1 as the model has them.
  void RefreshList();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Run(TrioPopularityCommand command);

  TrioPopularityModel& model_;
  CommandSet commands_;
  QListWidget* list_ = nullptr;
  GridView* grid_ = nullptr;
  bool closed_ = false;
};

}  // namespace tw
