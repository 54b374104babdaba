// The Qt main window drawn from the core's model, on the offscreen platform.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/desktop/main_window.h"
#include "app/desktop/meetings_hook.h"
#include "core/startup.h"
#include "platform/fake/fake_platform.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() / ("tw_mainwindow_" + std::to_string(::getpid()));
    fs::remove_all(home_);
    state_.programFolder = home_;
    services_.ShowMainWindow = [this](AppState& s) { window_ = std::make_unique<MainWindow>(s, services_); };
    ASSERT_EQ(Main(state_, services_), StartResult::Running);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    window_.reset();
    fs::remove_all(home_);
  }
  QAction* Action(const QString& text) {
    for (QAction* a : window_->findChildren<QAction*>())
      if (a->text() == text) return a;
    return nullptr;
  }

  fs::path home_;
  FakePlatform platform_;
  AppState state_;
  AppServices services_{platform_.dialogs, platform_.clock, platform_.help, {}, {}, {}};
  std::unique_ptr<MainWindow> window_;
};

TEST_F(MainWindowTest, DrawsTheModel) {
  EXPECT_EQ(window_->windowTitle(), QString::fromUtf8("Tarnwick for PAT v50"));
  EXPECT_EQ(window_->minimumSize(), QSize(491, 331));
  EXPECT_EQ(window_->maximumSize(), QSize(491, 331));
  EXPECT_FALSE(window_->windowFlags() & Qt::WindowMaximizeButtonHint);
  auto* combo1 = window_->findChild<QComboBox*>("Combo1");
  auto* combo2 = window_->findChild<QComboBox*>("Combo2");
  ASSERT_TRUE(combo1 && combo2);
  EXPECT_EQ(combo1->count(), 1);
  EXPECT_EQ(combo1->itemText(0), QString::fromUtf8("開催馬場"));
  ASSERT_EQ(combo2->count(), 13);
  EXPECT_EQ(combo2->itemText(0), QString::fromUtf8("発走"));
  EXPECT_EQ(combo2->itemText(1), QString::fromUtf8("１ "));
  EXPECT_EQ(combo2->itemText(12), QString::fromUtf8("１２"));
  EXPECT_EQ(combo2->currentIndex(), 0);
  QStringList panels;
  for (QLabel* label : window_->statusBar()->findChildren<QLabel*>()) panels << label->text();
  ASSERT_EQ(panels.size(), 4);
  EXPECT_EQ(panels[1], QString::fromUtf8("ver 5.0.6"));
  EXPECT_EQ(panels[2], QString::fromUtf8("合計BET"));
  EXPECT_EQ(panels[3], QString::fromUtf8("合計金額"));
  ASSERT_NE(Action(QString::fromUtf8("PATオッズ削除")), nullptr);
  EXPECT_FALSE(Action(QString::fromUtf8("PATオッズ削除"))->isEnabled());
  ASSERT_NE(Action(QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ")), nullptr);
  EXPECT_TRUE(Action(QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ"))->isEnabled());
}

TEST_F(MainWindowTest, MenusRunCoreCommandsAndCloseRunsTheEnd) {
  Action(QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ"))->trigger();
  EXPECT_EQ(platform_.dialogs.MessageTexts(), (std::vector<std::string>{"ﾊﾞｰｼﾞｮﾝ 5.0.6"}));
  window_->show();
  window_->move(200, 100);
  QApplication::processEvents();
  EXPECT_FALSE(fs::exists(SettingsFilePath(home_)));
  Action(QString::fromUtf8("閉じる(&C)"))->trigger();
  EXPECT_TRUE(fs::exists(SettingsFilePath(home_)));
  EXPECT_EQ(platform_.help.calls, (std::vector<std::string>{"Close"}));
  Settings back;
  ASSERT_TRUE(ReadSettings(SettingsFilePath(home_), back));
  EXPECT_EQ(back.frmMainLeft, 3000);
  EXPECT_EQ(back.frmMainTop, 1500);
}

TEST_F(MainWindowTest, SelectorsFollowTheModel) {
  state_.mainWindow.combo1Items = {"開催馬場", "東京２日", "京都２日"};
  window_->RefreshSelectors();
  auto* combo1 = window_->findChild<QComboBox*>("Combo1");
  EXPECT_EQ(combo1->count(), 3);
  combo1->setCurrentIndex(2);
  EXPECT_EQ(state_.mainWindow.combo1Index, 2);
}

#ifdef TW_HAVE_MEETINGS
TEST_F(MainWindowTest, MeetingListFillsTheMeetingSelector) {
  const fs::path demo = fs::path(TW_SOURCE_DIR) / "data" / "demo";
  if (!fs::exists(demo)) GTEST_SKIP() << "no demo day";
  state_.OddsDir = demo.string() + "/";
  state_.PatDir = demo.string() + "/";
  auto hook = MakeLoadMeetingsHook([this] { return window_.get(); });
  ASSERT_TRUE(hook);
  hook(state_, 1);
  auto* combo1 = window_->findChild<QComboBox*>("Combo1");
  ASSERT_GT(combo1->count(), 1);
  EXPECT_EQ(combo1->itemText(0), QString::fromUtf8("開催馬場"));
  EXPECT_EQ(combo1->currentIndex(), 0);
  EXPECT_TRUE(combo1->itemText(1).endsWith(QString::fromUtf8("日")));
  EXPECT_EQ(static_cast<int>(state_.mainWindow.combo1Items.size()), combo1->count());
}
#endif

}  // namespace
}  // namespace tw

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
