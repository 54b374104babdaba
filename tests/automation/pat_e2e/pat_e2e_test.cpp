// The PAT drivers with the real X11 window service against the stand-in PAT program on a real X
// server (Xvfb, started by the test's command). The clock is real except for the time of day,
// which is fixed to a Wednesday at 10:00 so that the voting outline is due.
// GoogleTest comes before Xlib, whose macros it must not see.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "automation/pat/pat_automation.h"
#include "automation/pat_e2e/standin_shell.h"
#include "platform/clock.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/x11/x11_window_service.h"
#include "sleeping_clock.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Real pauses; the day and hour stay those of a Wednesday at 10:00 (UTC).
class MorningClock : public Clock {
 public:
  MorningClock() : start_(std::chrono::steady_clock::now()) {}
  std::chrono::system_clock::time_point Now() override {
    using namespace std::chrono;
    return sys_days{year{2026} / 5 / 13} + 10h + duration_cast<system_clock::duration>(steady_clock::now() - start_);
  }
  void Pause(int milliseconds) override {
    if (onPause) onPause();
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds / speedUp));
  }
  void ProcessEvents() override {}

  // Runs before every pause: a test's stand-in for another program acting meanwhile.
  std::function<void()> onPause;
  // Pauses last this many times less (tests that wait out a window that never comes).
  int speedUp = 1;

 private:
  std::chrono::steady_clock::time_point start_;
};

// A window of another program (this test's process, over a connection of its own) that records
// the keys it receives. With `claimedProcess`, it also claims that process id in _NET_WM_PID.
class Stranger {
 public:
  Stranger() : display_(XOpenDisplay(nullptr)) {}
  ~Stranger() {
    if (display_ == nullptr) return;
    if (window_ != 0) XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }
  // Shows the window on top of every other one.
  void Show(const std::string& title, long claimedProcess = 0) {
    ASSERT_NE(display_, nullptr);
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 600, 400, 200, 100, 0, 0, 0xFFFFFF);
    XStoreName(display_, window_, title.c_str());
    if (claimedProcess != 0)
      XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&claimedProcess), 1);
    XSelectInput(display_, window_, KeyPressMask);
    XMapRaised(display_, window_);
    XSync(display_, False);
    for (int i = 0; i < 250; ++i) {
      XWindowAttributes a{};
      if (XGetWindowAttributes(display_, window_, &a) && a.map_state == IsViewable) return;
      std::this_thread::sleep_for(20ms);
    }
    FAIL() << "the stranger's window was never shown";
  }
  Window window() const { return window_; }
  // Whether any key reached the window.
  bool GotKeys() {
    XSync(display_, False);
    XEvent event;
    return XCheckWindowEvent(display_, window_, KeyPressMask, &event) != 0;
  }

 private:
  Display* display_;
  Window window_ = 0;
};

struct Case {
  const PatVersion* version;
  const char* flag;
  std::string login;  // title that receives the login
};

class PatEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under Xvfb (the ctest entry does)";
    setenv("TZ", "UTC", 1);
    tzset();
    folder_ = fs::path(::testing::TempDir()) / ("pat_e2e_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    keys_ = folder_ / "keys.txt";
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::vector<std::string> Args(const char* version, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--version", version, "--keys", keys_.string(), "--folder", folder_.string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  PatAccess Access(const PatVersion& version) {
    std::ofstream(folder_ / version.executable) << "stand-in";
    return PatAccess{folder_.string() + "/", "12345678", "4321", 1, 0};
  }
  std::string Keys() const { return RecordedKeys(keys_); }

  fs::path folder_, keys_;
  // The window service waits with a clock of its own: the driver's clock runs the test's doings
  // (onPause), which themselves wait for windows.
  testing::SleepingClock waits_;
  X11WindowService windows_{waits_};
  MorningClock clock_;
  FakeDialogs dialogs_;
  PatRequestGate gate_;
};

std::string Repeat(const std::string& title, const std::vector<std::string>& keys) {
  std::string all;
  for (const std::string& k : keys) all += (all.empty() ? "" : " ") + title + ":" + k;
  return all;
}

TEST_F(PatEndToEnd, AMorningStartLogsInFetchesWaitsClosesTheGuideAndCloses) {
  const std::vector<Case> cases = {{&kPat95, "95", "JRA PAT for Win 95"},
                                   {&kPat98, "98", "JRA PAT for Win 98/95"},
                                   {&kPat50, "50", "JRA PAT for Windows"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    fs::remove(keys_);
    fs::remove(folder_ / "Uy-a.jra");
    StandInShell shell(Args(c.flag));
    int rebuilds = 0;
    PatAutomationDriver driver(*c.version, Access(*c.version),
                               {windows_, shell, clock_, dialogs_, gate_, [&] { ++rebuilds; }});
    driver.StartPat(PatStart::VotingOutlineAt7);
    EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.messages.front().text;
    const std::string main = c.version->mainTitle;
    const std::string expected =
        Repeat(c.login, {"1", "2", "3", "4", "5", "6", "7", "8", "{TAB}", "4", "3", "2", "1", "{TAB}", "{ENTER}"}) +
        " " + Repeat(main, {"{TAB}", "{ENTER}", "{TAB}", "{ENTER}"}) + " " + Repeat(c.version->guideTitle, {"{ENTER}"});
    EXPECT_EQ(Keys(), expected);
    EXPECT_TRUE(fs::exists(folder_ / "Uy-a.jra"));
    EXPECT_EQ(rebuilds, 1);  // the report is new
    EXPECT_EQ(windows_.FindWindow(kCommunicatingTitle), 0u);

    PatAutomationDriver closer(*c.version, Access(*c.version), {windows_, shell, clock_, dialogs_, gate_, {}});
    closer.ClosePat();
    EXPECT_TRUE(shell.Ended(5000ms)) << Keys();
    EXPECT_EQ(Keys(), expected + " " + Repeat(main, {"%{F4}", "y"}));
  }
}

// A window of another program has the focus and the login window never comes: nothing is typed
// anywhere, and the user is told why.
TEST_F(PatEndToEnd, WithoutTheLoginWindowNoKeyIsTypedAnywhere) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const Window stranger = XCreateSimpleWindow(display, DefaultRootWindow(display), 600, 400, 200, 100, 0, 0, 0xFFFFFF);
  XStoreName(display, stranger, "Someone else");
  XSelectInput(display, stranger, KeyPressMask);
  XMapWindow(display, stranger);
  XSync(display, False);
  for (int i = 0; i < 100 && !windows_.Activate(stranger, 100ms); ++i) {
  }
  ASSERT_TRUE(windows_.IsActive(stranger));

  StandInShell shell(Args("95", {"--no-login"}));
  PatAutomationDriver driver(kPat95, Access(kPat95), {windows_, shell, clock_, dialogs_, gate_, {}});
  driver.StartPat(PatStart::VotingOutlineAt7);
  EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>{kNoLoginWindowMessage});
  EXPECT_EQ(driver.lastOutcome(), PatOutcome::NoLoginWindow);
  EXPECT_EQ(Keys(), "");
  XSync(display, False);
  XEvent event;
  EXPECT_FALSE(XCheckWindowEvent(display, stranger, KeyPressMask, &event));
  XDestroyWindow(display, stranger);
  XCloseDisplay(display);
}

// PAT98 and PAT95 log in through a window of their own: a window of another program that takes
// its title never gets the numbers, nor any key.
TEST_F(PatEndToEnd, AStrangerWithTheLoginTitleGetsNoKey) {
  for (const Case& c : {Case{&kPat98, "98", kPat98.loginTitle}, Case{&kPat95, "95", kPat95.loginTitle}}) {
    SCOPED_TRACE(c.flag);
    dialogs_.messages.clear();
    Stranger stranger;
    stranger.Show(c.login);
    StandInShell shell(Args(c.flag, {"--no-login"}));
    clock_.speedUp = 20;  // the login window of the started program never comes
    PatAutomationDriver driver(*c.version, Access(*c.version), {windows_, shell, clock_, dialogs_, gate_, {}});
    driver.StartPat(PatStart::VotingOutlineAt7);
    EXPECT_EQ(driver.lastOutcome(), PatOutcome::NoLoginWindow);
    EXPECT_EQ(dialogs_.MessageTexts(),
              std::vector<std::string>{std::string(kNoLoginWindowMessage) + "\n" + ForeignWindowMessage(c.login)});
    EXPECT_FALSE(stranger.GotKeys());
    EXPECT_EQ(Keys(), "");
  }
}

// A program that watches for the PAT software to start, then shows a window with its title on
// top and claims its process id (_NET_WM_PID): the numbers still go only to the PAT software.
TEST_F(PatEndToEnd, AStrangerThatClaimsThePatProcessGetsNoKey) {
  StandInShell shell(Args("50"));
  Stranger stranger;
  bool strangerOnTop = false;  // when it showed: the window a search by title finds first
  clock_.onPause = [&] {
    if (stranger.window() != 0 || shell.LastStartedProcess() == 0) return;
    ASSERT_NE(windows_.WaitForWindow(kPat50.mainTitle, 10s), 0u);
    stranger.Show(kPat50.mainTitle, static_cast<long>(shell.LastStartedProcess()));
    strangerOnTop = windows_.FindWindow(kPat50.mainTitle) == stranger.window();
  };
  PatAutomationDriver driver(kPat50, Access(kPat50), {windows_, shell, clock_, dialogs_, gate_, {}});
  driver.StartPat(PatStart::VotingOutlineAt7);
  ASSERT_NE(stranger.window(), 0u);
  EXPECT_TRUE(strangerOnTop);
  EXPECT_FALSE(stranger.GotKeys());
  EXPECT_EQ(
      Keys().rfind(Repeat(kPat50.mainTitle, {"1", "2", "3", "4", "5", "6", "7", "8", "{TAB}", "4", "3", "2", "1"}), 0),
      0u)
      << Keys();
  EXPECT_EQ(driver.lastOutcome(), PatOutcome::Done);
}

// Closing a running copy sends Alt+F4 and "y": never to a window of another program. It is left
// alone and named, and no copy is started beside it.
TEST_F(PatEndToEnd, AStrangerWithTheMainTitleIsNeitherClosedNorStartedBeside) {
  Stranger stranger;
  stranger.Show(kPat50.mainTitle);
  StandInShell shell(Args("50"));
  PatAutomationDriver closer(kPat50, Access(kPat50), {windows_, shell, clock_, dialogs_, gate_, {}});
  closer.ClosePat();
  EXPECT_EQ(closer.lastOutcome(), PatOutcome::ForeignWindow);
  PatAutomationDriver starter(kPat50, Access(kPat50), {windows_, shell, clock_, dialogs_, gate_, {}});
  starter.StartPat(PatStart::VotingOutlineAt7);
  EXPECT_EQ(starter.lastOutcome(), PatOutcome::ForeignWindow);
  EXPECT_TRUE(shell.started.empty());
  EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>(2, ForeignWindowMessage(kPat50.mainTitle)));
  EXPECT_FALSE(stranger.GotKeys());
  EXPECT_NE(windows_.FindWindow(kPat50.mainTitle), 0u);
}

TEST_F(PatEndToEnd, CloseIsRefusedWhileTheStandInCommunicates) {
  StandInShell shell(Args("95", {"--communicating", "--no-login"}));
  ASSERT_TRUE(shell.StartProgram("PAT95.exe", {}, WindowState::Normal));
  ASSERT_NE(windows_.WaitForWindow(kCommunicatingTitle, 10s), 0u);
  PatAutomationDriver closer(kPat95, Access(kPat95), {windows_, shell, clock_, dialogs_, gate_, {}});
  closer.ClosePat();
  EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>{kCommunicatingMessage});
  EXPECT_FALSE(shell.Ended(500ms));
  EXPECT_EQ(Keys(), "");
}

}  // namespace
}  // namespace tw
