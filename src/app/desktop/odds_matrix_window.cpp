/*
 * Shows an OddsMatrixModel: a strip of exclusive arrangement buttons, an optional axis selector
 * and command buttons above a grid, with status panels below. Clicks go to the model, and
 * RefreshCommands then copies the model's checked, enabled and tool-tip states back to the
 * buttons. The model's change listener calls OnChange, which updates only the part that changed.
 * Closing reports the window's position and state to the model and sets closed_. The destructor
 * unhooks the listener so the model keeps no callback into a destroyed window.
 */
#include "app/desktop/odds_matrix_window.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/desktop/kit/accessible_names.h"
#include "app/desktop/kit/commands.h"
#include "app/desktop/kit/grid_view.h"
#include "app/desktop/kit/status_panels.h"
#include "app/desktop/kit/window_fit.h"
#include "app/desktop/kit/window_position.h"
#include "platform/qt/qt_text.h"

namespace tw {

OddsMatrixWindow::OddsMatrixWindow(OddsMatrixModel& model, QWidget* parent)
    : QMainWindow(parent, Qt::Window), model_(model) {
  setObjectName(model_.Name());
  // Closing does not delete the window, so the window and its buttons stay usable after close
  // until the object is destroyed.
  setAttribute(Qt::WA_DeleteOnClose, false);

  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(BuildStrip());
  grid_ = new GridView(model_.Grid(), body);
  grid_->setObjectName("grid");
  column->addWidget(grid_, 1);
  setCentralWidget(body);

  statusBar()->setObjectName("statusBar");
  statusBar()->setSizeGripEnabled(false);
  // The panels are made once here and only get new texts later.
  panels_ = AddStatusPanels(statusBar(), model_.Panels());

  model_.SetChangeListener([this](OddsMatrixChange change) { OnChange(change); });
  // The window is placed at the model's stored position before Refresh fits its size.
  PlaceWindow(*this, model_.TopTwips(), model_.LeftTwips());
  Refresh();
}

OddsMatrixWindow::~OddsMatrixWindow() { model_.SetChangeListener({}); }

QWidget* OddsMatrixWindow::BuildStrip() {
  auto* strip = new QWidget(this);
  strip->setObjectName("commandStrip");
  strip->setFixedHeight(kStripPixels);
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(2, 1, 2, 1);
  row->setSpacing(2);

  options_ = new QButtonGroup(strip);
  // Only one arrangement can be checked; each button's id is its caption index, which
  // RefreshCommands matches against model_.Mode().
  options_->setExclusive(true);
  const std::vector<std::string>& captions = model_.Options();
  for (std::size_t i = 0; i < captions.size(); ++i) {
    auto* button = new QToolButton(strip);
    button->setObjectName(QString("arrangement%1").arg(i));
    button->setText(Q(captions[i]));
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    options_->addButton(button, static_cast<int>(i));
    row->addWidget(button);
  }
  connect(options_, &QButtonGroup::idClicked, this, [this](int i) {
    model_.ChooseOption(i);
    // The command states are refreshed after the choice because they can depend on the
    // arrangement.
    RefreshCommands();
  });

  // The stretch pushes the axis selector and the command buttons to the right end of the strip.
  row->addStretch(1);
  if (model_.HasAxisList()) {
    combo1_ = new QComboBox(strip);
    combo1_->setObjectName("axisSelector");
    combo1_->setToolTip(Q(OddsMatrixModel::kAxisCaption));
    SetAccessibleName(combo1_, Q(OddsMatrixModel::kAxisCaption));
    for (const std::string& entry : model_.AxisEntries()) combo1_->addItem(Q(entry));
    row->addWidget(combo1_);
    row->addSpacing(6);
    // activated comes only from the user, so setCurrentIndex in RefreshCommands does not call
    // ChooseAxisEntry.
    connect(combo1_, &QComboBox::activated, this, [this](int entry) { model_.ChooseAxisEntry(entry); });
  }

  for (const MatrixCommand& command : model_.Commands()) {
    // Buttons as wide as their captions, so the strip holds every button at the window's width.
    auto* button = new QToolButton(strip);
    button->setCheckable(command.checkable);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setObjectName(Q(command.name));
    button->setText(Q(command.caption));
    row->addWidget(button);
    const OddsMatrixCommand which = command.command;
    connect(button, &QAbstractButton::clicked, this, [this, which] { RunCommand(which); });
    // Buttons are kept in the model's command order; Command searches this list and returns the
    // first match, or null.
    commands_.emplace_back(which, button);
  }
  return strip;
}

QAbstractButton* OddsMatrixWindow::Option(int i) const { return options_->button(i); }

QAbstractButton* OddsMatrixWindow::Command(OddsMatrixCommand command) const {
  for (const auto& [key, button] : commands_)
    if (key == command) return button;
  return nullptr;
}

void OddsMatrixWindow::Refresh() {
  setWindowTitle(Q(model_.Caption()));
  // Wider than the design where the grid, the strip (the 期待値 button) or the panels need it.
  FitWindow(*this, DesignSize());
  RefreshCommands();
  ShowStatusPanelTexts(panels_, model_.Panels());
}

QSize OddsMatrixWindow::DesignSize() const {
  return QSize(TwipsToPixels(model_.WidthTwips()), TwipsToPixels(model_.HeightTwips()));
}

void OddsMatrixWindow::RefreshCommands() {
  // A mode with no matching button changes no check mark.
  if (QAbstractButton* chosen = options_->button(model_.Mode())) chosen->setChecked(true);
  for (const MatrixCommand& command : model_.Commands()) {
    QAbstractButton* button = Command(command.command);
    if (button == nullptr) continue;
    button->setEnabled(command.enabled);
    if (command.checkable) button->setChecked(command.checked);
    // Only checkable commands pass their caption to the tool tip; others pass an empty caption.
    button->setToolTip(CommandTip(command.checkable ? command.caption : "", command.enabled, command.tip));
  }
  if (combo1_ != nullptr) {
    // The blocker keeps the index change from sending signals while the model's entry is shown.
    const QSignalBlocker block(combo1_);
    combo1_->setCurrentIndex(model_.AxisEntry());
  }
}

void OddsMatrixWindow::OnChange(OddsMatrixChange change) {
  switch (change) {
    case OddsMatrixChange::Caption:
      setWindowTitle(Q(model_.Caption()));
      break;
    case OddsMatrixChange::Size:
      FitWindow(*this, DesignSize());
      break;
    case OddsMatrixChange::Status:
      ShowStatusPanelTexts(panels_, model_.Panels());
      break;
    case OddsMatrixChange::Commands:
      RefreshCommands();
      break;
  }
}

void OddsMatrixWindow::RunCommand(OddsMatrixCommand command) {
  const bool close = model_.Run(command);
  // The buttons are refreshed before the window closes, so they show the state after the command.
  RefreshCommands();
  if (close) this->close();
}

void OddsMatrixWindow::closeEvent(QCloseEvent* event) {
  // The position is read before the close is accepted, while the window is still shown.
  const WindowPosition position = ReadWindowPosition(*this);
  model_.Closing(position.state, position.topTwips, position.leftTwips);
  closed_ = true;
  event->accept();
}

void OddsMatrixWindow::Print(const std::string& title, int orientation, int zoom, Dialogs& dialogs) {
  // A set printerChoice_ is used instead of the choice made through the print dialog.
  PrintGrid(*grid_, title, orientation, zoom, dialogs, printerChoice_ ? printerChoice_ : PrintDialogChoice(this));
}

}  // namespace tw
