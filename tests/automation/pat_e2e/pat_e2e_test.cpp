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
#include <string>
#include <thread>
#include <vector>

#include "automation/pat/pat_automation.h"
#include "platform/clock.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/shell.h"
#include "platform/x11/x11_window_service.h"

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
    return sys_days{year{2026} / 5 / 13} + 10h +
           duration_cast<system_clock::duration>(steady_clock::now() - start_);
  }
  void Pause(int milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
  void ProcessEvents() override {}

 private:
  std::chrono::steady_clock::time_point start_;
};

// Starts the stand-in in place of the PAT executable (no Wine needed here).
class StandInShell : public Shell {
 public:
  explicit StandInShell(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}
  ~StandInShell() override { Stop(); }
  bool OpenUrl(const std::string&) override { return false; }
  bool OpenInTextEditor(const std::string&) override { return false; }
  bool StartProgram(const std::string& program, const std::vector<std::string>&, WindowState) override {
    started.push_back(program);
    pid_ = fork();
    if (pid_ == 0) {
      std::vector<char*> argv;
      std::string standin = TW_PAT_STANDIN;
      argv.push_back(standin.data());
      for (std::string& a : arguments_) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(standin.c_str(), argv.data());
      _exit(127);
    }
    return pid_ > 0;
  }
  std::int64_t LastStartedProcess() const override { return pid_ > 0 ? pid_ : 0; }
  bool CanRunWindowsPrograms() override { return true; }

  // Whether the stand-in has ended by itself within the timeout.
  bool Ended(std::chrono::milliseconds timeout) {
    for (auto waited = 0ms; waited < timeout; waited += 50ms) {
      int status = 0;
      if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return true;
      }
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

  std::vector<std::string> started;

 private:
  std::vector<std::string> arguments_;
  pid_t pid_ = 0;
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
  // The recorded keys, "title<TAB>key" lines joined as "title:key ...".
  std::string Keys() const {
    std::ifstream in(keys_);
    std::string line, all;
    while (std::getline(in, line)) {
      const auto tab = line.find('\t');
      all += (all.empty() ? "" : " ") + line.substr(0, tab) + ":" + line.substr(tab + 1);
    }
    return all;
  }

  fs::path folder_, keys_;
  X11WindowService windows_;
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
    driver.Pat_Start(3);
    EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.messages.front().text;
    const std::string main = c.version->mainTitle;
    const std::string expected = Repeat(c.login, {"1", "2", "3", "4", "5", "6", "7", "8", "{TAB}", "4", "3", "2",
                                                  "1", "{TAB}", "{ENTER}"}) +
                                 " " + Repeat(main, {"{TAB}", "{ENTER}", "{TAB}", "{ENTER}"}) + " " +
                                 Repeat(c.version->guideTitle, {"{ENTER}"});
    EXPECT_EQ(Keys(), expected);
    EXPECT_TRUE(fs::exists(folder_ / "Uy-a.jra"));
    EXPECT_EQ(rebuilds, 1);  // the report is new
    EXPECT_EQ(windows_.FindWindow(kCommunicatingTitle), 0u);

    PatAutomationDriver closer(*c.version, Access(*c.version), {windows_, shell, clock_, dialogs_, gate_, {}});
    closer.Pat_Close();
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
  driver.Pat_Start(3);
  EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>{kNoLoginWindowMessage});
  EXPECT_EQ(driver.lastOutcome(), PatOutcome::NoLoginWindow);
  EXPECT_EQ(Keys(), "");
  XSync(display, False);
  XEvent event;
  EXPECT_FALSE(XCheckWindowEvent(display, stranger, KeyPressMask, &event));
  XDestroyWindow(display, stranger);
  XCloseDisplay(display);
}

TEST_F(PatEndToEnd, CloseIsRefusedWhileTheStandInCommunicates) {
  StandInShell shell(Args("95", {"--communicating", "--no-login"}));
  ASSERT_TRUE(shell.StartProgram("PAT95.exe", {}, WindowState::Normal));
  ASSERT_NE(windows_.WaitForWindow(kCommunicatingTitle, 10s), 0u);
  PatAutomationDriver closer(kPat95, Access(kPat95), {windows_, shell, clock_, dialogs_, gate_, {}});
  closer.Pat_Close();
  EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>{kCommunicatingMessage});
  EXPECT_FALSE(shell.Ended(500ms));
  EXPECT_EQ(Keys(), "");
}

}  // namespace
}  // namespace tw
