/*
 * Builds the alert window around an AlertListModel: the menus come from the model through a
 * CommandSet, the centre is a GridView of the model's grid, and a change listener rebuilds the
 * menus from the model after every change.
 */
#include "app/desktop/alert_window.h"

#include <QMenuBar>

#include "app/desktop/kit/grid_view.h"
#include "platform/qt/qt_text.h"
#include "program/main_window_state.h"

namespace tw {

AlertWindow::AlertWindow(AlertListModel& model, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      model_(model),
      commands_([this](int command) { Run(static_cast<AlertListCommand>(command)); }) {
  setObjectName("frmAlerts");
  // With delete-on-close off, closing the window only hides it, and the object and its model
  // binding remain for reuse.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(Q(model_.Caption()));
  commands_.AddMenus(menuBar(), nullptr, model_.Menus());
  grid_ = new GridView(model_.Grid(), this);
  grid_->setObjectName("grid");
  setCentralWidget(grid_);
  model_.SetChangeListener([this](AlertListChange) { commands_.Refresh(model_.Menus()); });
  resize(TwipsToPixels(6300), TwipsToPixels(4200));
}

void AlertWindow::Run(AlertListCommand command) {
  // The model decides when the window closes: a command for which Run returns true closes it.
  if (model_.Run(command)) close();
}

}  // namespace tw
