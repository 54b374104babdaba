/*
 * Builds the odds movement window around OddsMovementModel: menus and tool bars from its command
 * tables, a splitter holding the chart view and the popularity grid, and a time slider with its
 * caption under them. Slider moves go to the model as a snapshot choice or as a return to the live
 * odds. The model's change listener calls OnChange, which redraws the chart for new series, moves
 * the marker and caption for a new choice, or refreshes the commands. The drawing_ flag brackets
 * every slider change made here, so that it is not sent back to the model as a choice.
 */
#include "app/desktop/odds_movement_window.h"

#include <QChartView>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QSlider>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/desktop/kit/grid_view.h"
#include "app/desktop/odds_movement_chart.h"
#include "platform/qt/qt_text.h"
#include "program/main_window_state.h"

namespace tw {

OddsMovementWindow::OddsMovementWindow(OddsMovementModel& model, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      model_(model),
      commands_([this](int command) { Run(static_cast<OddsMovementCommand>(command)); }) {
  setObjectName("frmOddsMovement");
  // Closing hides the window instead of deleting it, so the window object and Closed() stay valid
  // and it can be shown again.
  setAttribute(Qt::WA_DeleteOnClose, false);
  commands_.AddMenus(menuBar(), nullptr, model_.Menus());
  const auto toolbars = model_.ToolBars();
  for (std::size_t b = 0; b < toolbars.size(); ++b)
    addToolBar(commands_.AddToolBar(this, static_cast<int>(b) + 1, toolbars[b], 18));

  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(4, 4, 4, 4);
  auto* split = new QSplitter(Qt::Horizontal, body);
  chart_ = new QChart;
  chart_->setObjectName("movementChart");
  chart_->legend()->setAlignment(Qt::AlignRight);
  chart_->setMargins(QMargins(4, 4, 4, 4));
  view_ = new QChartView(chart_, split);
  view_->setObjectName("chartView");
  view_->setRenderHint(QPainter::Antialiasing, false);
  view_->setMinimumSize(560, 360);
  split->addWidget(view_);
  popularity_ = new GridView(model_.Popularity(), split);
  popularity_->setObjectName("popularityGrid");
  popularity_->setMinimumWidth(TwipsToPixels(4900));
  split->addWidget(popularity_);
  // Only the chart stretches, so the popularity grid keeps its width when the window grows.
  split->setStretchFactor(0, 1);
  column->addWidget(split, 1);

  auto* timeRow = new QHBoxLayout();
  slider_ = new QSlider(Qt::Horizontal, body);
  slider_->setObjectName("timeSlider");
  slider_->setPageStep(1);
  timeCaption_ = new QLabel(body);
  timeCaption_->setObjectName("timeCaption");
  timeCaption_->setMinimumWidth(timeCaption_->fontMetrics().horizontalAdvance(Q("過去のオッズ 00:00")) + 16);
  timeRow->addWidget(new QLabel(Q("時刻"), body));
  timeRow->addWidget(slider_, 1);
  timeRow->addWidget(timeCaption_);
  column->addLayout(timeRow);
  setCentralWidget(body);

  // The slider's positions: each snapshot, and past the last one the live odds.
  connect(slider_, &QSlider::valueChanged, this, [this](int value) {
    // Skips values set by OnChange or DrawChosen, which already match the model.
    if (drawing_) return;
    // The range is 0..SnapshotCount, so the top position stands for the live odds: with 5
    // snapshots, 0 to 4 choose a snapshot and 5 goes back to live.
    if (value >= static_cast<int>(model_.SnapshotCount()))
      model_.BackToLive();
    else
      model_.ChooseSnapshot(static_cast<std::size_t>(value));
  });
  model_.SetChangeListener([this](OddsMovementChange change) { OnChange(change); });
  // The listener is in place before this first draw, which sets the chart, the slider range and
  // the caption from the model as it is now.
  OnChange(OddsMovementChange::Series);
  resize(1000, 560);
}

void OddsMovementWindow::OnChange(OddsMovementChange change) {
  switch (change) {
    case OddsMovementChange::Series:
      DrawMovementChart(*chart_, model_);
      // setRange can clamp the value and emit valueChanged; the flag keeps that from reaching the
      // model.
      drawing_ = true;
      slider_->setRange(0, static_cast<int>(model_.SnapshotCount()));
      drawing_ = false;
      // Runs after setRange so that the live position SnapshotCount already fits in the range.
      DrawChosen();
      break;
    case OddsMovementChange::Chosen:
      MarkChosenSnapshot(*chart_, model_);
      DrawChosen();
      break;
    case OddsMovementChange::Commands:
      commands_.Refresh(model_.Menus());
      commands_.Refresh(model_.ToolBars());
      break;
  }
}

void OddsMovementWindow::DrawChosen() {
  drawing_ = true;
  // With no chosen snapshot the slider sits on the live position past the last snapshot.
  slider_->setValue(model_.Chosen() ? static_cast<int>(*model_.Chosen()) : static_cast<int>(model_.SnapshotCount()));
  drawing_ = false;
  setWindowTitle(Q(model_.Caption()));
  const std::string past = model_.PastCaption();
  // An empty past caption means live: the label shows 最新のオッズ in the default style, and a past time
  // is shown in red bold.
  timeCaption_->setText(Q(past.empty() ? std::string("最新のオッズ") : past));
  timeCaption_->setStyleSheet(past.empty() ? QString() : QStringLiteral("color: #D00000; font-weight: bold;"));
}

void OddsMovementWindow::Run(OddsMovementCommand command) {
  // The model returns true when the command closes the window.
  if (model_.Run(command)) close();
}

void OddsMovementWindow::closeEvent(QCloseEvent* event) {
  // Closing the window while past odds are shown brings the race's windows back to the live odds.
  model_.BackToLive();
  closed_ = true;
  event->accept();
}

}  // namespace tw
