/*
 * Builds the results window once from a ResultsModel. Each of the model's menu items becomes a
 * menu-bar action that runs its command through the model. The finish and payout grids are stacked
 * in one column, the status panels come from the model's panel list, and the window's size and
 * place come from the model's twips. Closing through the close box hands the window's position
 * back to the model.
 */
#include "app/desktop/results_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/desktop/kit/grid_view.h"
#include "app/desktop/kit/status_panels.h"
#include "app/desktop/kit/window_fit.h"
#include "app/desktop/kit/window_position.h"
#include "platform/qt/qt_text.h"

namespace tw {

ResultsWindow::ResultsWindow(ResultsModel& model, QWidget* parent) : QMainWindow(parent, Qt::Window), model_(model) {
  setObjectName("frmSei");
  // Closing does not delete the window, so its owner can still read Closed() afterwards.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(Q(model_.Caption()));
  for (const MenuItem& item : model_.Menus()) {
    QAction* action = menuBar()->addAction(Q(item.caption));
    action->setObjectName(Q(item.name));
    action->setEnabled(item.enabled);
    const auto command = static_cast<ResultsCommand>(item.command);
    connect(action, &QAction::triggered, this, [this, command] {
      // A command that returns true only hides the window: closeEvent is not reached, so no
      // position is stored and closed_ stays false.
      if (model_.Run(command)) hide();
    });
    // CloseAction stays null when the model offers no Close item.
    if (command == ResultsCommand::Close) close_ = action;
  }

  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(6);
  finish_ = new GridView(model_.Finish(), body);
  finish_->setObjectName("finishGrid");
  payouts_ = new GridView(model_.Payouts(), body);
  payouts_->setObjectName("payoutGrid");
  // The finishing order takes the room the payouts leave.
  payouts_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  column->addWidget(finish_, 1);
  column->addWidget(payouts_);
  setCentralWidget(body);

  statusBar()->setObjectName("statusBar");
  statusBar()->setSizeGripEnabled(false);
  // The panels are created first and then given the model's texts.
  panels_ = AddStatusPanels(statusBar(), model_.Panels());
  ShowStatusPanelTexts(panels_, model_.Panels());

  // The design size and place are in twips and are converted to pixels here.
  FitWindow(*this, QSize(TwipsToPixels(model_.WidthTwips()), TwipsToPixels(model_.HeightTwips())));
  PlaceWindow(*this, model_.TopTwips(), model_.LeftTwips());
}

void ResultsWindow::closeEvent(QCloseEvent* event) {
  // The window state and top-left position are read and handed to the model before the close is
  // accepted.
  const WindowPosition position = ReadWindowPosition(*this);
  model_.Closing(position.state, position.topTwips, position.leftTwips);
  // Marks the window so its owner makes a new one rather than showing this one again.
  closed_ = true;
  event->accept();
}

}  // namespace tw
