/*
 * Builds the main window from MainWindowModel and state_.mainWindow, placing most controls at
 * fixed twips positions on the central widget instead of inside layouts. These controls are the
 * tool bars, the two selectors, the bet list, the amount box with its keypad and the two
 * investment buttons. Widget signals call into the model. The model's change listener calls
 * OnChange, which rereads state_.mainWindow and refreshes the affected widgets. On resize, LayOut
 * shifts the controls recorded in rightHand_ by the extra width and grows the list. The first
 * close that goes through saves the window position and runs the process end, then leaves the
 * event loop.
 */
#include "app/desktop/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/desktop/bet_list_view.h"
#include "app/desktop/kit/accessible_names.h"
#include "app/desktop/kit/status_panels.h"
#include "app/desktop/kit/window_fit.h"
#include "app/desktop/kit/window_position.h"
#include "bets/amount_box.h"
#include "platform/qt/qt_text.h"
#include "program/startup.h"

namespace tw {
namespace {

// A control placed by the window's twips layout.
void Place(QWidget* widget, int left, int top, int width, int height) {
  // Each twips value is converted on its own, and the position is relative to the parent widget.
  widget->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// The design size and the bet list's design width; a wider window gives the list the difference.
const QSize kDesignSize(TwipsToPixels(MainWindowState::kWidthTwips), TwipsToPixels(MainWindowState::kHeightTwips));
// This matches the width the bet list gets in BuildBetArea, and LayOut adds any extra window width
// to it.
constexpr int kListWidthTwips = 5775;

// Keypad order on the buttons' face: 7 8 9 / 4 5 6 / 1 2 3 / 0 C.
constexpr int kKeypadRows[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {0, kClearKey, -1}};

}  // namespace

MainWindow::MainWindow(MainWindowModel& windowModel, AppState& state, AppServices& services)
    : model_(windowModel), state_(state), services_(services) {
  // The window's fixed data is read from state_.mainWindow, not from model_.
  const MainWindowState& model = state_.mainWindow;
  // A normal window without a maximise button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setObjectName("frmMain");
  setWindowTitle(Q(model.caption));
  // The window never gets smaller than the design, so the twips positions below always fit.
  setMinimumSize(kDesignSize);

  commands_.AddMenus(menuBar(), nullptr, model.menus);
  auto* body = new QWidget(this);
  setCentralWidget(body);
  BuildToolBars(body);
  BuildBetArea(body);
  BuildStatusBar();
  RefreshStatus();
  // The listener is set only after every widget and the first status texts exist, so OnChange
  // never finds a null control.
  model_.SetChangeListener([this](MainWindowChange change) { OnChange(change); });
  // As wide as the bet list's columns need where the screen has room.
  const int listWidth = TwipsToPixels(kListWidthTwips);
  // The upper size adds what the list's full column width needs beyond its design width: at 15
  // twips a pixel the list is 385 pixels, so a FullWidth of 450 asks for 65 more pixels; a
  // narrower list adds nothing.
  FitWindow(*this, kDesignSize, kDesignSize + QSize(std::max(list_->FullWidth() - listWidth, 0), 0));
  // The stored position is applied after the size is fitted.
  PlaceWindow(*this, model.topTwips, model.leftTwips);
}

// Looked up by name, so this can be null; every caller checks it.
QMenu* MainWindow::AmountMenu() const { return commands_.Menu("AmountMenu"); }

void MainWindow::BuildToolBars(QWidget* body) {
  // Toolbar1 .. Toolbar4 at their places in the strip; the selectors between the third and fourth.
  static constexpr int kLefts[4] = {60, 1290, 2520, 6000};
  static constexpr int kWidths[4] = {1095, 1095, 1215, 1095};
  const auto& bars = state_.mainWindow.toolbars;
  // No more than four tool bars are made; bars past the fourth in the model are ignored.
  for (std::size_t b = 0; b < bars.size() && b < 4; ++b) {
    QToolBar* bar = commands_.AddToolBar(body, static_cast<int>(b) + 1, bars[b], 16);
    // Each bar gets 120 twips more than its design width and the full 420-twips height of the
    // strip.
    Place(bar, kLefts[b], 0, kWidths[b] + 120, 420);
    // Only the fourth bar sits at the right edge, so only it is recorded for LayOut with its
    // design left.
    if (b == 3) rightHand_.emplace_back(bar, bar->x());
  }

  combo1_ = new QComboBox(body);
  combo1_->setObjectName("meetingSelector");
  SetAccessibleName(combo1_, QString::fromUtf8("開催"));
  Place(combo1_, 3840, 45, 1095, 330);
  combo2_ = new QComboBox(body);
  combo2_->setObjectName("raceSelector");
  SetAccessibleName(combo2_, QString::fromUtf8("レース"));
  Place(combo2_, 5040, 45, 735, 330);
  // The selectors are filled before their signals are connected.
  RefreshSelectors();
  // activated is sent only on a user's choice, not by setCurrentIndex, so refilling from the model
  // does not call back into it.
  connect(combo1_, &QComboBox::activated, this, [this](int i) { model_.SelectMeeting(i); });
  connect(combo2_, &QComboBox::activated, this, [this](int i) { model_.SelectRace(i); });
}

void MainWindow::BuildBetArea(QWidget* body) {
  list_ = new BetListView(model_.Bets().List(), body);
  Place(list_, 0, 420, 5775, 2535);
  list_->onCheck = [this](std::size_t row, bool checked) { model_.SetChecked(row, checked); };
  list_->onSelection = [this](const std::vector<std::size_t>& rows) { model_.SetSelection(rows); };
  list_->onDoubleClick = [this](std::size_t row) { model_.DoubleClickRow(row); };
  list_->onRightClick = [this](const QPoint& at) {
    // The menu pops up only when the model accepts the right click and the amount menu exists.
    if (model_.RightClickList() && AmountMenu() != nullptr) AmountMenu()->popup(at);
  };

  // The caption is built from data and size, so it does not depend on a terminating null.
  auto* frame1 = new QGroupBox(QString::fromUtf8(kAmountFrameCaption.data(), kAmountFrameCaption.size()), body);
  frame1->setObjectName("amountFrame");
  Place(frame1, 5880, 600, 1275, 2175);
  rightHand_.emplace_back(frame1, frame1->x());
  auto* grid = new QGridLayout(frame1);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setSpacing(2);
  amount_ = new QLineEdit(frame1);
  amount_->setObjectName("amountBox");
  SetAccessibleName(amount_, QString::fromUtf8("投票額"));
  amount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont amountFont = amount_->font();
  amountFont.setPointSize(10);
  amount_->setFont(amountFont);
  amount_->setText(Q(model_.Bets().Amount().Text()));
  grid->addWidget(amount_, 0, 0, 1, 3);
  // Free while typing; the amount rule applies on Enter and when the box loses the focus.
  connect(amount_, &QLineEdit::textEdited, this, [this](const QString& text) { model_.EditAmountText(S(text)); });
  connect(amount_, &QLineEdit::editingFinished, this, [this] { model_.FinishAmountEntry(); });
  // The amount entry is finished before the amount menu opens, so its commands see the finished
  // amount.
  if (QMenu* menu = AmountMenu()) connect(menu, &QMenu::aboutToShow, this, [this] { model_.FinishAmountEntry(); });
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) {
      const int key = kKeypadRows[r][c];
      if (key < 0) continue;
      // The caption table is indexed by key, which includes kClearKey.
      auto* button = new QPushButton(Q(std::string(kKeypadCaptions[static_cast<std::size_t>(key)])), frame1);
      button->setObjectName(QString("keypadKey%1").arg(key));
      button->setFixedSize(24, 22);
      // The keys take no focus, so clicking them leaves the focus in the amount box.
      button->setFocusPolicy(Qt::NoFocus);
      grid->addWidget(button, r + 1, c, 1, key == kClearKey ? 2 : 1);
      // The clear key is made wider to fill the two columns it spans.
      if (key == kClearKey) button->setFixedSize(50, 22);
      connect(button, &QPushButton::clicked, this, [this, key] { model_.PressKeypad(key); });
    }

  auto* frame2 = new QGroupBox(QString::fromUtf8("投資計算"), body);
  frame2->setObjectName("investFrame");
  Place(frame2, 5880, 2880, 1275, 975);
  rightHand_.emplace_back(frame2, frame2->x());
  auto* column = new QVBoxLayout(frame2);
  column->setContentsMargins(4, 2, 4, 4);
  column->setSpacing(2);
  const char* captions[2] = {"平均投資", "平均払戻"};
  for (int i = 0; i < 2; ++i) {
    auto* button = new QPushButton(QString::fromUtf8(captions[i]), frame2);
    button->setObjectName(QString("investButton%1").arg(i));
    column->addWidget(button);
    // Button 0 runs InvestEvenly and button 1 runs InvestForEvenReturn.
    const MainCommand command = i == 0 ? MainCommand::InvestEvenly : MainCommand::InvestForEvenReturn;
    connect(button, &QPushButton::clicked, this, [this, command] { RunCommand(command); });
  }
}

void MainWindow::RefreshSelectors() {
  const MainWindowState& model = state_.mainWindow;
  // The blockers keep clear, addItem and setCurrentIndex from sending signals while the lists are
  // rebuilt.
  const QSignalBlocker block1(combo1_);
  const QSignalBlocker block2(combo2_);
  combo1_->clear();
  for (const auto& text : model.combo1Items) combo1_->addItem(Q(text));
  combo1_->setCurrentIndex(model.combo1Index);
  combo2_->clear();
  for (const auto& text : model.combo2Items) combo2_->addItem(Q(text));
  combo2_->setCurrentIndex(model.combo2Index);
}

void MainWindow::BuildStatusBar() {
  statusBar()->setSizeGripEnabled(false);
  panels_ = AddStatusPanels(statusBar(), state_.mainWindow.statusPanels);
}

void MainWindow::RefreshStatus() {
  ShowStatusPanelTexts(panels_, state_.mainWindow.statusPanels);
  const std::string& race = state_.mainWindow.raceText;
  const std::string& notice = state_.mainWindow.raceNotice;
  // The race loaded last shows over the panels for a few seconds and stays in the tool tip; the
  // files of it that were incomplete stay over the panels until the next race is loaded.
  statusBar()->setToolTip(Q(notice.empty() ? race : race.empty() ? notice : race + "\n" + notice));
  // The message is shown again only when the race or the notice changed, so repeated refreshes do
  // not restart the 8-second timer or bring back a cleared message.
  if (race != shownRace_ || notice != shownNotice_) {
    shownRace_ = race;
    shownNotice_ = notice;
    if (!notice.empty())
      statusBar()->showMessage(Q(notice));
    else if (!race.empty())
      statusBar()->showMessage(Q("レース " + race + " を読み込みました"), 8000);
    else
      statusBar()->clearMessage();
  }
}

void MainWindow::RefreshMenus() {
  // The amount menu follows the amount box; the enabled states follow the model.
  commands_.Refresh(state_.mainWindow.menus);
  commands_.Refresh(state_.mainWindow.toolbars);
}

void MainWindow::OnChange(MainWindowChange change) {
  switch (change) {
    case MainWindowChange::Selectors:
      RefreshSelectors();
      RefreshStatus();
      break;
    case MainWindowChange::BetList:
      list_->Reload();
      RefreshStatus();
      break;
    case MainWindowChange::Amount:
      // The text is set only when it differs, because setting the same text while the user types
      // would still move the cursor.
      if (amount_->text() != Q(model_.Bets().Amount().Text())) amount_->setText(Q(model_.Bets().Amount().Text()));
      RefreshMenus();
      break;
    case MainWindowChange::Status:
      RefreshStatus();
      break;
    case MainWindowChange::Menus:
      RefreshMenus();
      break;
    case MainWindowChange::Message:
      // Model messages stay in the status bar for 10 seconds.
      statusBar()->showMessage(Q(model_.Message()), 10000);
      break;
  }
}

void MainWindow::RunCommand(MainCommand command) {
  // A true result from the model means the window should close.
  if (model_.Run(command)) close();
}

void MainWindow::UpdateModelFromWindow() {
  MainWindowState& model = state_.mainWindow;
  const WindowPosition position = ReadWindowPosition(*this);
  model.state = position.state;
  model.topTwips = position.topTwips;
  model.leftTwips = position.leftTwips;
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  LayOut();
}

void MainWindow::LayOut() {
  // resizeEvent can arrive before BuildBetArea has run, so there is nothing to move until the list
  // and the central widget exist.
  if (list_ == nullptr || centralWidget() == nullptr) return;
  // A window 120 pixels wider than the design moves each right-hand control 120 pixels right of
  // its design left, and makes the list 120 pixels wider.
  const int wider = std::max(width() - kDesignSize.width(), 0);
  for (const auto& [widget, left] : rightHand_) widget->move(left + wider, widget->y());
  // The bet list fills the space between its top and the status bar.
  const int height = centralWidget()->height() - list_->y();
  list_->resize(TwipsToPixels(kListWidthTwips) + wider, std::max(height, 0));
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // An automation that runs is stopped first: the window closes once it has ended (a close now
  // would leave the event loop under it).
  if (!ended_ && model_.StopAutomationBeforeClosing([window = QPointer<MainWindow>(this)] {
        // The QPointer drops the deferred close if the window is gone by the time the automation
        // ends; singleShot then calls close again from the event loop.
        if (window) QTimer::singleShot(0, window.data(), [w = window.data()] { w->close(); });
      })) {
    // While the model is stopping an automation, this close is refused; the callback above repeats
    // it later.
    event->ignore();
    return;
  }
  // ended_ makes the position save, the end of bet keeping and EndProcess run only once, even if
  // close is called again.
  if (!ended_) {
    ended_ = true;
    UpdateModelFromWindow();
    model_.EndKeepingBets();
    EndProcess(state_, services_);
  }
  event->accept();
  // The end of the process: other windows are dropped without their own close handling.
  QCoreApplication::exit(0);
}

}  // namespace tw
