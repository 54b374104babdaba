#include "app/desktop/prediction_window.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/desktop/kit/grid_view.h"
#include "app/desktop/kit/status_panels.h"
#include "app/desktop/kit/window_position.h"
#include "platform/qt/qt_text.h"

namespace tw {

PredictionWindow::PredictionWindow(FrmYosou& yosou, QWidget* parent)
    : QMainWindow(parent, Qt::Tool), yosou_(yosou), commands_([this](const std::string& id) { Run(id); }) {
  setObjectName("frmYosou");
  setAttribute(Qt::WA_DeleteOnClose, false);
  commands_.AddMenus(menuBar(), nullptr, yosou_.Menus());

  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  grid_ = new GridView(yosou_.Grid(), body);
  grid_->setObjectName("MSFlexGrid1");
  grid_->setFixedSize(grid_->sizeHint());
  column->addWidget(grid_, 0, Qt::AlignLeft | Qt::AlignTop);
  column->addStretch(1);
  setCentralWidget(body);

  statusBar()->setObjectName("StatusBar1");
  statusBar()->setSizeGripEnabled(false);
  panels_ = AddStatusPanels(statusBar(), yosou_.Panels());

  setFixedSize(TwipsToPixels(yosou_.WidthTwips()), TwipsToPixels(yosou_.HeightTwips()));
  Refresh();
}

void PredictionWindow::Refresh() {
  setWindowTitle(Q(yosou_.Caption()));
  ShowStatusPanelTexts(panels_, yosou_.Panels());
}

void PredictionWindow::ShowPrediction(int model) {
  yosou_.ShowPrediction(model);
  Refresh();
  if (!placed_ && yosou_.CentredOnScreen()) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
    placed_ = true;
  }
  show();
  raise();
  yosou_.Shown();
}

void PredictionWindow::Run(const std::string& id) {
  const bool close = yosou_.Run(id);
  Refresh();
  if (close) hide();
}

}  // namespace tw
