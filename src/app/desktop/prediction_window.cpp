/*
 * Builds frmYosou around PredictionPicksModel as a tool window: menus from the model, the pick
 * grid and its status panels. Refresh copies the caption and panel texts and fits the window to
 * the model's size each time. ShowPrediction fills the model for a BatchModel before showing the
 * window, and a command that closes it only hides it.
 */
#include "app/desktop/prediction_window.h"

#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/desktop/kit/grid_view.h"
#include "app/desktop/kit/status_panels.h"
#include "app/desktop/kit/window_fit.h"
#include "platform/qt/qt_text.h"

namespace tw {

PredictionWindow::PredictionWindow(PredictionPicksModel& model, QWidget* parent)
    : QMainWindow(parent, Qt::Tool),
      model_(model),
      commands_([this](int command) { Run(static_cast<PredictionCommand>(command)); }) {
  setObjectName("frmYosou");
  setAttribute(Qt::WA_DeleteOnClose, false);
  commands_.AddMenus(menuBar(), nullptr, model_.Menus());

  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  grid_ = new GridView(model_.Grid(), body);
  grid_->setObjectName("grid");
  column->addWidget(grid_, 1);
  setCentralWidget(body);

  statusBar()->setObjectName("statusBar");
  statusBar()->setSizeGripEnabled(false);
  panels_ = AddStatusPanels(statusBar(), model_.Panels());

  Refresh();
}

void PredictionWindow::Refresh() {
  setWindowTitle(Q(model_.Caption()));
  ShowStatusPanelTexts(panels_, model_.Panels());
  FitWindow(*this, QSize(TwipsToPixels(model_.WidthTwips()), TwipsToPixels(model_.HeightTwips())));
}

void PredictionWindow::ShowPrediction(BatchModel model) {
  model_.ShowPrediction(model);
  Refresh();
  // Where it opens is kept with the other windows' places (window_places.h): beside the main
  // window the first time rather than over it in the middle of the screen.
  show();
  raise();
  // Tells the model only once the window is up.
  model_.Shown();
}

void PredictionWindow::Run(PredictionCommand command) {
  const bool close = model_.Run(command);
  Refresh();
  // Hidden rather than closed, so the last prediction stays in the model and the grid.
  if (close) hide();
}

}  // namespace tw
