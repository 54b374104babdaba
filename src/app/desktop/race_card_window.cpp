/*
 * Builds frmDen around RaceCardModel: menus, then a tool strip of the model's tool bars with the
 * saved-race list after the fourth bar and a red past-odds label at the right end. Below come the
 * grid with the race shape chart beside it, and the status panels. The model's change listener
 * sends each RaceCardChange to the one part it names (caption, size, status or commands). A grid
 * subscription redraws the shape chart after every grid change, and the popup listener opens the
 * odds menu at the cursor. Refresh runs all of these at once; closing hands the window state and
 * position to the model.
 */
#include "app/desktop/race_card_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/desktop/kit/accessible_names.h"
#include "app/desktop/kit/grid_view.h"
#include "app/desktop/kit/status_panels.h"
#include "app/desktop/kit/tool_icons.h"
#include "app/desktop/kit/window_fit.h"
#include "app/desktop/kit/window_position.h"
#include "platform/qt/qt_text.h"
#include "windows/print/print_title.h"

namespace tw {
namespace {}  // namespace

RaceCardWindow::RaceCardWindow(RaceCardModel& model, QWidget* parent) : QMainWindow(parent, Qt::Window), model_(model) {
  setObjectName("frmDen");
  setAttribute(Qt::WA_DeleteOnClose, false);
  commands_.AddMenus(menuBar(), nullptr, model_.Menus());

  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(BuildToolStrip());
  auto* row = new QHBoxLayout();
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  grid_ = new GridView(model_.Grid(), body);
  grid_->setObjectName("grid");
  SetAccessibleName(grid_, Q(RaceCardModel::kCaption));
  row->addWidget(grid_, 1);
  // The win-pool shape the model read, beside the runners; it follows every fill and reload.
  shapeChart_ = new RaceShapeChart(body);
  row->addWidget(shapeChart_);
  column->addLayout(row, 1);
  // The subscription is kept in shapeFollow_; the shape is read again from the model on any kind
  // of grid change.
  shapeFollow_ = model_.Grid().Subscribe([this](GridChange) { shapeChart_->SetShape(model_.Shape()); });
  setCentralWidget(body);

  statusBar()->setObjectName("statusBar");
  statusBar()->setSizeGripEnabled(false);
  panels_ = AddStatusPanels(statusBar(), model_.Panels());

  model_.SetChangeListener([this](RaceCardChange change) { OnChange(change); });
  model_.SetPopupListener([this](CellPos) {
    // Pops up only when the model's menus include one named OddsMenu.
    if (OddsMenu() != nullptr) OddsMenu()->popup(QCursor::pos());
  });
  PlaceWindow(*this, model_.TopTwips(), model_.LeftTwips());
  Refresh();
}

QSize RaceCardWindow::DesignSize() const {
  // The width is the model's grid width plus the chart's fixed kWidth; the height is the model's
  // alone.
  return QSize(TwipsToPixels(model_.WidthTwips()) + RaceShapeChart::kWidth, TwipsToPixels(model_.HeightTwips()));
}

QMenu* RaceCardWindow::OddsMenu() const { return commands_.Menu("OddsMenu"); }

QToolBar* RaceCardWindow::ToolBar(int number) const {
  // Numbers start at 1; any number outside the built bars gives null.
  if (number < 1 || number > static_cast<int>(toolbars_.size())) return nullptr;
  return toolbars_[static_cast<std::size_t>(number - 1)];
}

QWidget* RaceCardWindow::BuildToolStrip() {
  auto* strip = new QWidget(this);
  strip->setObjectName("toolStrip");
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(2, 1, 2, 1);
  row->setSpacing(6);
  const auto& bars = model_.ToolBars();
  for (std::size_t b = 0; b < bars.size(); ++b) {
    QToolBar* bar = commands_.AddToolBar(strip, static_cast<int>(b) + 1, bars[b], 20);
    row->addWidget(bar);
    toolbars_.push_back(bar);
    // The saved-race list sits after the results / saved-odds bar.
    if (b == 3) {
      combo1_ = new QComboBox(strip);
      combo1_->setObjectName("savedRaceSelector");
      SetAccessibleName(combo1_, QString::fromUtf8("保存レース"));
      combo1_->setMinimumContentsLength(8);
      row->addWidget(combo1_);
      // activated fires only on a user's choice, so refilling the list in RefreshCommands never
      // calls ChooseSavedRace.
      connect(combo1_, &QComboBox::activated, this, [this](int entry) { model_.ChooseSavedRace(entry); });
    }
  }
  row->addStretch(1);
  // Past odds (the odds movement window's slider): said at the top of the card, in red.
  pastOdds_ = new QLabel(strip);
  pastOdds_->setObjectName("pastOdds");
  pastOdds_->setStyleSheet(QStringLiteral("color: #D00000; font-weight: bold;"));
  // Hidden until the model reports past odds.
  pastOdds_->setVisible(false);
  row->addWidget(pastOdds_);
  return strip;
}

void RaceCardWindow::Refresh() {
  ShowCaption();
  FitWindow(*this, DesignSize());
  shapeChart_->SetShape(model_.Shape());
  RefreshCommands();
  RefreshStatus();
}

void RaceCardWindow::Print(const RaceState& race, Dialogs& dialogs) {
  // A choice set by SetPrinterChoice is used instead of asking with the print dialog; the card
  // prints portrait at zoom 100.
  PrintGrid(*grid_, PrintTitle(race), kPrintPortrait, 100, dialogs,
            printerChoice_ ? printerChoice_ : PrintDialogChoice(this));
}

void RaceCardWindow::RefreshCommands() {
  commands_.Refresh(model_.ToolBars());
  commands_.Refresh(model_.Menus());
  // Blocks the list's other signals while it is cleared and refilled.
  const QSignalBlocker block(combo1_);
  combo1_->clear();
  for (const std::string& race : model_.SavedRaces()) combo1_->addItem(Q(race));
  combo1_->setCurrentIndex(model_.SavedRaceIndex());
}

void RaceCardWindow::ShowCaption() {
  const QString caption = Q(model_.Caption());
  setWindowTitle(caption);
  pastOdds_->setText(Q(model_.PastOdds()));
  // Shown only while the model's past-odds text is not empty.
  pastOdds_->setVisible(!model_.PastOdds().empty());
  // Found by what it is as well as by its race's date: "出馬表 東京 99年 10月 24日 4回 7日".
  const QString card = Q(RaceCardModel::kCaption);
  // When the caption is just the card's name it is not repeated; otherwise the name comes first,
  // followed by the caption.
  SetAccessibleName(this, caption == card ? card : card + ' ' + caption);
}

void RaceCardWindow::RefreshStatus() {
  ShowStatusPanelTexts(panels_, model_.Panels());
  // Only a sixth panel gets the model's tooltip.
  if (panels_.size() >= 6) panels_[5]->setToolTip(Q(model_.PanelToolTip()));
  // The race it shows, as its first and fifth panels say: "東京11R 天皇賞".
  QStringList race;
  // Panels 0 and 4, each skipped when missing or empty, are trimmed and joined with a space.
  for (std::size_t i : {std::size_t{0}, std::size_t{4}})
    if (i < model_.Panels().size() && !model_.Panels()[i].text.empty())
      race.append(Q(model_.Panels()[i].text).trimmed());
  setAccessibleDescription(race.join(' '));
}

void RaceCardWindow::OnChange(RaceCardChange change) {
  switch (change) {
    case RaceCardChange::Caption:
      ShowCaption();
      break;
    case RaceCardChange::Size:
      FitWindow(*this, DesignSize());
      break;
    case RaceCardChange::Status:
      RefreshStatus();
      break;
    case RaceCardChange::Commands:
      RefreshCommands();
      break;
  }
}

void RaceCardWindow::RunCommand(RaceCardCommand command) {
  // The model returns true when the command closes the window.
  if (model_.Run(command)) close();
}

void RaceCardWindow::closeEvent(QCloseEvent* event) {
  const WindowPosition position = ReadWindowPosition(*this);
  // The model gets the window state and position in twips to keep for the next opening.
  model_.Closing(position.state, position.topTwips, position.leftTwips);
  event->accept();
}

}  // namespace tw
