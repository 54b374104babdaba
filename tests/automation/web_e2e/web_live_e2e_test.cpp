// The program's windows stay live while a browser login runs: the real Qt clock and the real
// WebDriver browser service (ChromeDriver and a headless Chromium) against the stand-in site on
// 127.0.0.1. A window of this process, the probe, is asked to repaint every 10 ms on the thread
// that runs the login; starting the browser, the pauses between the steps and every request to
// the driver must leave it answering all along.
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "automation/gate/automation_gate.h"
#include "automation/web/web_commands.h"
#include "automation/web_e2e/standin_site.h"
#include "event_loop_probe.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_progress.h"
#include "platform/webdriver/webdriver_launcher.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class WebLive : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(::testing::TempDir()) / ("web_live_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    site_ = std::make_unique<StandIn>(folder_, "normal");
    ASSERT_NE(site_->port(), 0) << "the stand-in site did not start";
    settings_.InetId() = "inetZQ42x";
    settings_.PatNum() = "80412967";
    settings_.PassWord() = "7319";
    settings_.PArs() = "5521";
    settings_.WaitIE() = 0;
    settings_.SiteSchemes = {"http", "http", "http"};
    settings_.SiteHosts = {site_->Host(), site_->Host(), site_->Host()};
    options_.headless = true;
    options_.profileRoot = folder_;
    options_.pollTimeout = 500ms;
    probe_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&probe_));
  }
  void TearDown() override {
    EndBrowsersOn(folder_);
    logins_.reset();
    launcher_.reset();
    site_.reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  void Run(WebCommand command, AutomationGate* automations = nullptr) {
    launcher_ = std::make_unique<WebDriverLauncher>(options_, clock_);
    logins_ =
        std::make_unique<WebLogins>(settings_, WebLoginServices{*launcher_, clock_, dialogs_, [] {}, automations});
    logins_->Run(command);
  }

  fs::path folder_;
  Settings settings_;
  QtClock clock_;
  FakeDialogs dialogs_;
  WebDriverOptions options_;
  testing::EventLoopProbe probe_;
  std::unique_ptr<StandIn> site_;
  std::unique_ptr<WebDriverLauncher> launcher_;
  std::unique_ptr<WebLogins> logins_;
};

// The inquiry login: the browser's start, three page loads, all the numbers.
TEST_F(WebLive, TheWindowAnswersDuringAWholeLogin) {
  probe_.Start();
  Run(WebCommand::IpatBalance);
  probe_.Stop();
  EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.MessageTexts().front();
  EXPECT_TRUE(site_->WaitForPost("/inquiry/item?n=4"));
  EXPECT_GT(probe_.Length(), 3s);
  EXPECT_TRUE(testing::AnsweredAllAlong(probe_));
}

// The user presses 中止 once the browser has asked for the login page: no number is set or typed,
// nothing is sent to the site, and the user is told that the command stopped.
TEST_F(WebLive, StoppingWhileThePageComesSendsNothing) {
  QtProgress window(&probe_);
  AutomationGate automations(clock_, &window);
  bool pressed = false;
  probe_.onTick = [&] {
    if (pressed || site_->Requests().empty() || window.CancelButton() == nullptr) return;
    pressed = true;
    QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
  };
  probe_.Start();
  Run(WebCommand::IpatBalance, &automations);
  probe_.Stop();
  EXPECT_TRUE(pressed);
  EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>{kWebStoppedMessage});
  EXPECT_FALSE(automations.Running());
  EXPECT_FALSE(logins_->Ipat().IpatLoggedIn());
  // Nothing reaches the site afterwards either.
  QTest::qWait(1500);
  EXPECT_TRUE(site_->Posts().empty()) << site_->RecordText();
  EXPECT_EQ(site_->RecordText().find("inetZQ42x"), std::string::npos);
  EXPECT_TRUE(testing::AnsweredAllAlong(probe_));
}

}  // namespace
}  // namespace tw
