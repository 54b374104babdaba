// The program's windows stay live while a PAT driver works: the real Qt clock, the real X11
// window service and the stand-in PAT program on a real X server (Xvfb, started by the test's
// command). A window of this process, the probe, is asked to repaint every 10 ms on the thread
// that runs the driver; the waits of the start (for the program, for its login window, for the
// communication, for the venue guide) must leave it answering all along.
// GoogleTest comes before Xlib, whose macros it must not see.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "automation/gate/automation_gate.h"
#include "automation/pat/pat_automation.h"
#include "automation/pat_e2e/standin_shell.h"
#include "event_loop_probe.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_progress.h"
#include "platform/x11/x11_window_service.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The real clock, its time of day fixed on a Wednesday at 10:00 (UTC) so that the voting outline
// is due.
class MorningQtClock : public QtClock {
 public:
  std::chrono::system_clock::time_point Now() override {
    using namespace std::chrono;
    return sys_days{year{2026} / 5 / 13} + 10h + duration_cast<system_clock::duration>(steady_clock::now() - start_);
  }
  // The window service lets the windows run after every key it typed.
  void ProcessEvents() override {
    QtClock::ProcessEvents();
    ++turns;
    if (afterTurn) afterTurn();
  }

  int turns = 0;
  std::function<void()> afterTurn;  // the user's doings then

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class PatLive : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under Xvfb (the ctest entry does)";
    setenv("TZ", "UTC", 1);
    tzset();
    folder_ = fs::path(::testing::TempDir()) / ("pat_live_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    keys_ = folder_ / "keys.txt";
    probe_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&probe_));
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::vector<std::string> Args(const char* version) {
    return {"--version", version, "--keys", keys_.string(), "--folder", folder_.string()};
  }
  PatAccess Access(const PatVersion& version) {
    std::ofstream(folder_ / version.executable) << "stand-in";
    return PatAccess{folder_.string() + "/", "12345678", "4321", 1, 1};
  }
  std::string Keys() const { return RecordedKeys(keys_); }

  fs::path folder_, keys_;
  testing::EventLoopProbe probe_;
  MorningQtClock clock_;
  X11WindowService windows_{clock_};
  FakeDialogs dialogs_;
  PatRequestGate gate_;
};

std::string Repeat(const std::string& title, const std::vector<std::string>& keys) {
  std::string all;
  for (const std::string& k : keys) all += (all.empty() ? "" : " ") + title + ":" + k;
  return all;
}

TEST_F(PatLive, TheWindowAnswersDuringAWholeStart) {
  StandInShell shell(Args("98"));
  int rebuilds = 0;
  PatAutomationDriver driver(kPat98, Access(kPat98), {windows_, shell, clock_, dialogs_, gate_, [&] { ++rebuilds; }});
  probe_.Start();
  driver.StartPat(PatStart::VotingOutlineAt7);
  probe_.Stop();
  // The start did all its work...
  EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.messages.front().text;
  EXPECT_EQ(Keys(), Repeat(kPat98.loginTitle,
                           {"1", "2", "3", "4", "5", "6", "7", "8", "{TAB}", "4", "3", "2", "1", "{TAB}", "{ENTER}"}) +
                        " " + Repeat(kPat98.mainTitle, {"{TAB}", "{ENTER}", "{TAB}", "{ENTER}"}) + " " +
                        Repeat(kPat98.guideTitle, {"{ENTER}"}));
  EXPECT_EQ(rebuilds, 1);
  // ...over seconds of waiting, and the window answered all along.
  EXPECT_GT(probe_.Length(), 3s);
  EXPECT_TRUE(testing::AnsweredAllAlong(probe_));
}

// The user presses 中止 on the progress window while the subscriber number is being typed: the
// next character never goes, nor anything after it, and the user is told that the numbers were
// not typed to the end.
TEST_F(PatLive, StoppingWhileTheNumbersAreTypedEndsBeforeTheNextKey) {
  StandInShell shell(Args("98"));
  QtProgress window(&probe_);
  AutomationGate automations(clock_, &window);
  gate_.automations = &automations;
  PatAutomationDriver driver(kPat98, Access(kPat98), {windows_, shell, clock_, dialogs_, gate_, {}});
  bool pressed = false;
  clock_.afterTurn = [&] {
    // After the third digit: the window service has typed it and lets the windows run.
    if (pressed || clock_.turns != 3) return;
    pressed = true;
    ASSERT_NE(window.Window(), nullptr);
    ASSERT_TRUE(window.Window()->isVisible());
    ASSERT_NE(window.CancelButton(), nullptr);
    QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
  };
  probe_.Start();
  driver.StartPat(PatStart::VotingOutlineAt7);
  probe_.Stop();
  EXPECT_TRUE(pressed);
  EXPECT_EQ(driver.lastOutcome(), PatOutcome::Stopped);
  EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>{kLoginStoppedMessage});
  EXPECT_FALSE(automations.Running());
  EXPECT_EQ(window.Window(), nullptr);
  // What reached the stand-in (read once it has had time to note any key still on its way).
  const std::string typed = Repeat(kPat98.loginTitle, {"1", "2", "3"});
  for (int i = 0; i < 100 && Keys() != typed; ++i) QTest::qWait(20);
  QTest::qWait(500);
  EXPECT_EQ(Keys(), typed);
  EXPECT_TRUE(testing::AnsweredAllAlong(probe_));
}

}  // namespace
}  // namespace tw
