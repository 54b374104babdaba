/*
 * Builds frmNinki around PopularityTableModel: menus, a tool strip of the model's tool bars with
 * the win and place toggles after the first bar, the grid, and the status panels, with the window
 * placed at the model's saved position. Every model change calls Refresh, which sets the caption
 * and refits the window only when the model's size differs from the last one applied (modelSize_).
 * It then copies the panel texts, the toggle states and the command states. ShowTable and table
 * commands clear modelSize_ so that the next Refresh refits; closing hands the window state and
 * position back to the model.
 */
#include "app/desktop/popularity_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/desktop/kit/grid_view.h"
#include "app/desktop/kit/status_panels.h"
#include "app/desktop/kit/window_fit.h"
#include "app/desktop/kit/window_position.h"
#include "platform/qt/qt_text.h"

namespace tw {

PopularityWindow::PopularityWindow(PopularityTableModel& model, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      model_(model),
      commands_([this](int command) { Run(static_cast<PopularityCommand>(command)); }) {
  setObjectName("frmNinki");
  setAttribute(Qt::WA_DeleteOnClose, false);
  commands_.AddMenus(menuBar(), nullptr, model_.Menus());

  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* strip = new QWidget(body);
  strip->setObjectName("toolStrip");
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(2, 1, 2, 1);
  row->setSpacing(6);
  const auto& bars = model_.ToolBars();
  for (std::size_t b = 0; b < bars.size(); ++b) {
    row->addWidget(commands_.AddToolBar(strip, static_cast<int>(b) + 1, bars[b], 20));
    // The toggles go only after the first bar.
    if (b != 0) continue;
    // The toggles of the axis horse's win and place bets sit after the horse steps.
    const ToggleBox* boxes[2] = {&model_.WinCheck(), &model_.PlaceCheck()};
    for (int i = 0; i < 2; ++i) {
      auto* button = new QToolButton(strip);
      button->setObjectName(Q(boxes[i]->name));
      button->setText(Q(boxes[i]->caption));
      button->setToolTip(Q(boxes[i]->tip));
      button->setAccessibleName(Q(boxes[i]->tip));
      button->setCheckable(true);
      button->setFixedSize(24, 24);
      button->setStyleSheet("QToolButton:checked{background:#FFE0B0;border:1px solid #C8701E;border-radius:2px}");
      const PopularityToggle toggle = i == 0 ? PopularityToggle::Win : PopularityToggle::Place;
      // Refresh sets these buttons under a QSignalBlocker, so only user presses reach SetChecked.
      connect(button, &QToolButton::toggled, this, [this, toggle](bool on) { model_.SetChecked(toggle, on); });
      row->addWidget(button);
      checks_[i] = button;
    }
  }
  row->addStretch(1);
  column->addWidget(strip);
  grid_ = new GridView(model_.Grid(), body);
  grid_->setObjectName("grid");
  column->addWidget(grid_, 1);
  setCentralWidget(body);

  statusBar()->setObjectName("statusBar");
  statusBar()->setSizeGripEnabled(false);
  panels_ = AddStatusPanels(statusBar(), model_.Panels());
  // Panel 4 takes what the fixed panels leave of the bar.
  if (panels_.size() == 4) {
    statusBar()->removeWidget(panels_[3]);
    panels_[3]->setMinimumWidth(0);
    panels_[3]->setMaximumWidth(QWIDGETSIZE_MAX);
    statusBar()->addWidget(panels_[3], 1);
    panels_[3]->show();
    panels_[3]->installEventFilter(this);
  }
  model_.SetChangeListener([this] { Refresh(); });
  // Placed before the first Refresh, which then fits the size.
  PlaceWindow(*this, model_.TopTwips(), model_.LeftTwips());
  Refresh();
}

void PopularityWindow::Refresh() {
  setWindowTitle(Q(model_.Caption()));
  // The tables set the size; the toggles and 買目追加 leave the user's size alone.
  const QSize size(TwipsToPixels(model_.WidthTwips()), TwipsToPixels(model_.HeightTwips()));
  if (size != modelSize_) {
    modelSize_ = size;
    // Always refits, since it only runs when the model's size has changed.
    FitWindow(*this, size, Refit::Always);
  }
  const std::vector<StatusPanel>& panels = model_.Panels();
  ShowStatusPanelTexts(panels_, panels);
  // The tooltip holds the whole text, so a text cut off by a narrow panel can still be read.
  for (QLabel* label : panels_) label->setToolTip(label->text());
  FitLastPanel();
  const ToggleBox* boxes[2] = {&model_.WinCheck(), &model_.PlaceCheck()};
  for (int i = 0; i < 2; ++i) {
    // Keeps setChecked from firing toggled and sending the state back to the model.
    const QSignalBlocker block(checks_[i]);
    checks_[i]->setChecked(boxes[i]->checked);
    checks_[i]->setEnabled(boxes[i]->enabled);
  }
  commands_.Refresh(model_.ToolBars());
  commands_.Refresh(model_.Menus());
}

bool PopularityWindow::eventFilter(QObject* watched, QEvent* event) {
  // A resize of the last panel can change whether its text fits.
  if (panels_.size() == 4 && watched == panels_[3] && event->type() == QEvent::Resize) FitLastPanel();
  return QMainWindow::eventFilter(watched, event);
}

void PopularityWindow::FitLastPanel() {
  // A text longer than the last panel shows its beginning rather than its middle.
  if (panels_.size() != 4) return;
  QLabel* label = panels_[3];
  // Compares the text's pixel width with the panel's inner width: a 300-pixel text in a 250-pixel
  // panel is left-aligned, so its start stays visible.
  const bool fits = label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width();
  label->setAlignment(fits ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
}

void PopularityWindow::ShowTable() {
  closed_ = false;
  // An empty size never equals the model's, so Refresh refits the window.
  modelSize_ = QSize();  // every table sets the size anew
  Refresh();
  show();
  raise();
  // Comes after show and raise, so anything reported appears with the window already up.
  model_.Reported();
}

void PopularityWindow::Run(PopularityCommand command) {
  const bool close = model_.Run(command);
  // 買目追加 keeps modelSize_, so a size the user set stays.
  if (command != PopularityCommand::AddBets) modelSize_ = QSize();  // a table command sets the size again
  Refresh();
  // Closes only after Refresh has shown the model's final state.
  if (close) this->close();
}

void PopularityWindow::closeEvent(QCloseEvent* event) {
  const WindowPosition position = ReadWindowPosition(*this);
  // The model gets the window state and position in twips to keep for the next opening.
  model_.Closing(position.state, position.topTwips, position.leftTwips);
  closed_ = true;
  event->accept();
}

}  // namespace tw
