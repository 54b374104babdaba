#pragma once
// The odds movement window drawn from the headless OddsMovementModel: menus and tool bar from its
// command table, the chart (odds_movement_chart.h), the time slider under it with the caption of
// the chosen time ("過去のオッズ 09:30" in red, "最新のオッズ" while live) and the popularity
// order at that time beside the chart. The slider's last position is the live odds.
#include <QMainWindow>

#include "app/desktop/kit/commands.h"
#include "windows/odds_movement/odds_movement_model.h"

class QChart;
class QChartView;
class QLabel;
class QSlider;

namespace tw {

class GridView;

class OddsMovementWindow : public QMainWindow {
 public:
  // The model must outlive the window.
  explicit OddsMovementWindow(OddsMovementModel& model, QWidget* parent = nullptr);

  OddsMovementModel& Model() { return model_; }
  QChart* Chart() const { return chart_; }
  QChartView* ChartView() const { return view_; }
  QSlider* Slider() const { return slider_; }
  QLabel* TimeCaption() const { return timeCaption_; }
  GridView* Popularity() const { return popularity_; }
  QAction* CommandAction(OddsMovementCommand command) const { return commands_.Action(command); }
  bool Closed() const { return closed_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void OnChange(OddsMovementChange change);
  void DrawChosen();
  void Run(OddsMovementCommand command);

  OddsMovementModel& model_;
  CommandSet commands_;
  QChart* chart_ = nullptr;
  QChartView* view_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* timeCaption_ = nullptr;
  GridView* popularity_ = nullptr;
  bool drawing_ = false;
  bool closed_ = false;
};

}  // namespace tw
