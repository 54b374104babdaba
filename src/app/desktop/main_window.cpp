#include "app/desktop/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QSignalBlocker>
#include <QToolButton>

#include "app/desktop/kit/status_panels.h"
#include "core/startup.h"
#include "platform/qt/qt_text.h"

namespace tw {
namespace {

// Menu captions mark their access key with "&", as Qt does.
QString MenuCaption(const std::string& caption) { return Q(caption); }

struct ToolButtonSpec {
  const char* tip;
  QStyle::StandardPixmap icon;
  const char* command;  // empty: not available yet
};

}  // namespace

MainWindow::MainWindow(AppState& state, AppServices& services) : state_(state), services_(services) {
  const MainWindowModel& model = state_.mainWindow;
  // A normal window without a maximise button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setWindowTitle(Q(model.caption));
  setFixedSize(TwipsToPixels(MainWindowModel::kWidthTwips), TwipsToPixels(MainWindowModel::kHeightTwips));
  move(TwipsToPixels(model.leftTwips), TwipsToPixels(model.topTwips));

  BuildMenus(nullptr, model.menus);
  BuildToolBar();
  BuildStatusBar();
  auto* body = new QWidget(this);
  setCentralWidget(body);
}

void MainWindow::BuildMenus(QMenu* parent, const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    if (item.IsSeparator()) {
      if (parent != nullptr) parent->addSeparator();
      continue;
    }
    if (!item.items.empty() || (parent == nullptr && item.id != "Menu_C")) {
      QMenu* menu = parent != nullptr ? parent->addMenu(MenuCaption(item.caption))
                                      : menuBar()->addMenu(MenuCaption(item.caption));
      menu->setEnabled(item.enabled);
      BuildMenus(menu, item.items);
      continue;
    }
    QAction* action = parent != nullptr ? parent->addAction(MenuCaption(item.caption))
                                        : menuBar()->addAction(MenuCaption(item.caption));
    action->setEnabled(item.enabled);
    const std::string id = item.id;
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
  }
}

void MainWindow::BuildToolBar() {
  auto* strip = new QToolBar(this);
  strip->setMovable(false);
  strip->setFloatable(false);
  strip->setIconSize(QSize(16, 16));
  addToolBar(Qt::TopToolBarArea, strip);

  auto addButtons = [&](std::initializer_list<ToolButtonSpec> specs) {
    for (const auto& spec : specs) {
      QAction* action = strip->addAction(style()->standardIcon(spec.icon), QString::fromUtf8(spec.tip));
      action->setToolTip(QString::fromUtf8(spec.tip));
      const std::string command = spec.command;
      action->setEnabled(!command.empty());
      if (!command.empty()) connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    }
    strip->addSeparator();
  };
  // Toolbar1 (bet file), Toolbar2 (PAT software), Toolbar3 (saved odds, meetings).
  addButtons({{"", QStyle::SP_FileIcon, ""}, {"保存", QStyle::SP_DialogSaveButton, ""}, {"新規", QStyle::SP_FileDialogNewFolder, ""}});
  addButtons({{"PAT起動", QStyle::SP_MediaPlay, ""}, {"PAT閉じる", QStyle::SP_MediaStop, ""},
              {"投票支援ソフト", QStyle::SP_ComputerIcon, ""}});
  addButtons({{"保存オッズ開く", QStyle::SP_DialogOpenButton, ""}, {"PATオッズ保存", QStyle::SP_DriveHDIcon, ""},
              {"開催情報の更新", QStyle::SP_BrowserReload, kRefreshMeetingsCommand}});

  combo1_ = new QComboBox(strip);
  combo1_->setObjectName("Combo1");
  combo1_->setFixedWidth(TwipsToPixels(1095));
  strip->addWidget(combo1_);
  combo2_ = new QComboBox(strip);
  combo2_->setObjectName("Combo2");
  combo2_->setFixedWidth(TwipsToPixels(735));
  strip->addWidget(combo2_);
  RefreshSelectors();
  strip->addSeparator();
  connect(combo1_, &QComboBox::currentIndexChanged, this, [this](int i) { state_.mainWindow.combo1Index = i; });
  connect(combo2_, &QComboBox::currentIndexChanged, this, [this](int i) { state_.mainWindow.combo2Index = i; });

  // Toolbar4: report, help, close.
  addButtons({{"投票要項", QStyle::SP_FileDialogDetailedView, ""}, {"ヘルプ", QStyle::SP_DialogHelpButton, "Menu_H1(0)"},
              {"閉じる", QStyle::SP_DialogCloseButton, "Menu_C"}});
}

void MainWindow::RefreshSelectors() {
  const MainWindowModel& model = state_.mainWindow;
  const int meeting = model.combo1Index;
  const int race = model.combo2Index;
  const QSignalBlocker block1(combo1_);
  const QSignalBlocker block2(combo2_);
  combo1_->clear();
  for (const auto& text : model.combo1Items) combo1_->addItem(Q(text));
  combo1_->setCurrentIndex(meeting);
  combo2_->clear();
  for (const auto& text : model.combo2Items) combo2_->addItem(Q(text));
  combo2_->setCurrentIndex(race);
}

void MainWindow::BuildStatusBar() {
  statusBar()->setSizeGripEnabled(false);
  AddStatusPanels(statusBar(), state_.mainWindow.statusPanels);
}

void MainWindow::RunCommand(const std::string& id) {
  if (RunMainWindowCommand(state_, services_, id)) close();
}

void MainWindow::UpdateModelFromWindow() {
  MainWindowModel& model = state_.mainWindow;
  model.state = isMinimized()   ? WindowShowState::Minimized
                : isMaximized() ? WindowShowState::Maximized
                                : WindowShowState::Normal;
  const QPoint corner = frameGeometry().topLeft();
  model.topTwips = PixelsToTwips(corner.y());
  model.leftTwips = PixelsToTwips(corner.x());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!ended_) {
    ended_ = true;
    UpdateModelFromWindow();
    EndProcess(state_, services_);
  }
  event->accept();
  // The end of the process: other windows are dropped without their own close handling.
  QCoreApplication::exit(0);
}

}  // namespace tw
