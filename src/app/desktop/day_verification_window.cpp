/*
 * Shows a DayVerificationModel's batch report in a tool window. The constructor builds the menus,
 * the two grids and the status panels once from the model. Every later change goes through
 * Refresh, which rereads the caption, menu states, panel texts and size from the model. ShowReport
 * hands the report to the model, places the window on its first showing after a close and tells
 * the model it is shown. Menu commands go to the model's Run, and closing reports the window
 * position back to the model.
 */
#include "app/desktop/day_verification_window.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPalette>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/desktop/kit/grid_view.h"
#include "app/desktop/kit/status_panels.h"
#include "app/desktop/kit/window_fit.h"
#include "app/desktop/kit/window_position.h"
#include "platform/qt/qt_text.h"

namespace tw {

DayVerificationWindow::DayVerificationWindow(DayVerificationModel& model, QWidget* parent)
    : QMainWindow(parent, Qt::Tool),
      model_(model),
      commands_([this](int command) { Run(static_cast<DayVerificationCommand>(command)); }) {
  setObjectName("frmZen");
  // The session keeps this window in a unique_ptr and shows it again after a close, so Qt must not
  // delete it when it closes.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // The menus come from the model's menu list; each action calls Run with its command number cast
  // back to DayVerificationCommand.
  commands_.AddMenus(menuBar(), nullptr, model_.Menus());

  auto* body = new QWidget(this);
  body->setAutoFillBackground(true);
  QPalette grey = body->palette();
  grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  body->setPalette(grey);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  summary_ = new GridView(model_.Summary(), body);
  summary_->setObjectName("summaryGrid");
  detail_ = new GridView(model_.Detail(), body);
  detail_->setObjectName("detailGrid");
  column->addWidget(summary_);
  // Stretch 1 gives the detail grid all the height the summary leaves; the summary gets no
  // stretch, and Refresh fixes its height.
  column->addWidget(detail_, 1);
  setCentralWidget(body);

  statusBar()->setObjectName("statusBar");
  statusBar()->setSizeGripEnabled(false);
  panels_ = AddStatusPanels(statusBar(), model_.Panels());

  Refresh();
}

void DayVerificationWindow::Refresh() {
  setWindowTitle(Q(model_.Caption()));
  commands_.Refresh(model_.Menus());
  ShowStatusPanelTexts(panels_, model_.Panels());
  // The summary keeps its rows in view; the detail grid takes the rest of the height.
  summary_->setFixedHeight(summary_->sizeHint().height());
  // The model's size is in twips and is converted to pixels before the window is fitted.
  FitWindow(*this, QSize(TwipsToPixels(model_.WidthTwips()), TwipsToPixels(model_.HeightTwips())));
}

void DayVerificationWindow::ShowReport(const DayVerificationContent& window) {
  model_.Show(window);
  Refresh();
  // placed_ is cleared in closeEvent. Only the first showing after a close moves the window to the
  // model's stored edges; a report shown into an open window leaves it where it is.
  if (!placed_) {
    PlaceWindow(*this, model_.TopTwips(), model_.LeftTwips());
    placed_ = true;
  }
  show();
  raise();
  // Shown is called only after show and raise, once the window is up.
  model_.Shown();
}

void DayVerificationWindow::Run(DayVerificationCommand command) {
  const bool close = model_.Run(command);
  // Refresh runs even when the command closes the window, so the model's new state is drawn first.
  Refresh();
  if (close) this->close();
}

void DayVerificationWindow::closeEvent(QCloseEvent* event) {
  const WindowPosition position = ReadWindowPosition(*this);
  // The model gets the top edge in twips together with whether the window was in its normal show
  // state.
  model_.Closing(position.state == WindowShowState::Normal, position.topTwips);
  placed_ = false;
  event->accept();
}

}  // namespace tw
