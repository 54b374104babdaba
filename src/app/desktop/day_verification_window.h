#pragma once
// frmZen drawn from the headless DayVerificationModel with the window kit: the menus 出力, 予想, 買目追加 and
// 閉じる, the summary grid above the detail grid and the six status panels, 12000 x 6045 twips at
// the left edge of the screen and the stored top edge; the detail grid takes the height the
// summary leaves. Closing it stores its top edge.
#include <QMainWindow>
#include <vector>

#include "app/desktop/kit/commands.h"
#include "windows/day_verification/day_verification_model.h"

class QLabel;

namespace tw {

class GridView;

class DayVerificationWindow : public QMainWindow {
 public:
  // The model must outlive the window.
  explicit DayVerificationWindow(DayVerificationModel& model, QWidget* parent = nullptr);

  DayVerificationModel& Model() { return model_; }
  GridView* Summary() const { return summary_; }
  GridView* Detail() const { return detail_; }
  QAction* CommandAction(DayVerificationCommand command) const { return commands_.Action(command); }
  const std::vector<QLabel*>& Panels() const { return panels_; }
  // Shows a report of the batch (StartBatch) and brings the window up.
  void ShowReport(const DayVerificationContent& window);
  // Caption, menus and panel texts as the model has them now.
  void Refresh();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Run(DayVerificationCommand command);

  DayVerificationModel& model_;
  CommandSet commands_;
  GridView* summary_ = nullptr;
  GridView* detail_ = nullptr;
  std::vector<QLabel*> panels_;
  bool placed_ = false;
};

}  // namespace tw
