/*
 * Shows a JockeyRidesModel as a main window, with a GridView over the model's grid in the centre
 * and status panels built from the model's panel list. The model reports changes through one
 * listener, which either refits the window or rewrites the panel texts. On close the window hands
 * its state and position back to the model.
 */
#include "app/desktop/jockey_window.h"

#include <QCloseEvent>
#include <QStatusBar>

#include "app/desktop/kit/grid_view.h"
#include "app/desktop/kit/status_panels.h"
#include "app/desktop/kit/window_fit.h"
#include "app/desktop/kit/window_position.h"
#include "platform/qt/qt_text.h"

namespace tw {

JockeyWindow::JockeyWindow(JockeyRidesModel& model, QWidget* parent) : QMainWindow(parent, Qt::Window), model_(model) {
  setObjectName("frmKisi");
  // The window is not deleted when closed, so whoever holds it and its model still has a live
  // object after closeEvent.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(Q(model_.Caption()));
  // The grid takes the room between the top and the status bar.
  grid_ = new GridView(model_.Grid(), this);
  grid_->setObjectName("grid");
  setCentralWidget(grid_);
  statusBar()->setObjectName("statusBar");
  statusBar()->setSizeGripEnabled(false);
  panels_ = AddStatusPanels(statusBar(), model_.Panels());
  // The listener is set only after the grid and panels exist, because OnChange writes to panels_.
  model_.SetChangeListener([this](JockeyWindowChange change) { OnChange(change); });
  FitWindow(*this, DesignSize());
  PlaceWindow(*this, model_.TopTwips(), model_.LeftTwips());
}

void JockeyWindow::OnChange(JockeyWindowChange change) {
  switch (change) {
    case JockeyWindowChange::Size:
      FitWindow(*this, DesignSize());
      break;
    case JockeyWindowChange::Status:
      ShowStatusPanelTexts(panels_, model_.Panels());
      break;
  }
}

QSize JockeyWindow::DesignSize() const {
  return QSize(TwipsToPixels(model_.WidthTwips()), TwipsToPixels(model_.HeightTwips()));
}

void JockeyWindow::closeEvent(QCloseEvent* event) {
  const WindowPosition position = ReadWindowPosition(*this);
  // The position is read before the close is accepted, while the window still has its geometry and
  // state.
  model_.Closing(position.state, position.topTwips, position.leftTwips);
  event->accept();
}

}  // namespace tw
