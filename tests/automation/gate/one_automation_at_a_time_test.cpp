// One automation at a time across the PAT software's driver and the browser logins, on fakes: a
// command asked for while the other kind runs (the windows process events during its waits) is
// refused with the running one's word, starts nothing, and the running one goes on to its end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "automation/gate/automation_gate.h"
#include "automation/pat/pat_automation.h"
#include "automation/web/web_commands.h"
#include "platform/fake/fake_browser.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_progress.h"
#include "platform/fake/fake_shell.h"
#include "platform/fake/fake_window_service.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// A run of the program with both kinds wired to one gate: the PAT software (PAT95) on a make-believe
// desktop and the A-PAT site in a make-believe browser.
struct Program {
  Program() {
    setenv("TZ", "UTC", 1);
    tzset();
    folder = fs::path(::testing::TempDir()) / ("gate_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / kPat95.executable) << "stand-in";
    clock.Set(2026, 5, 13, 10);
    patGate.automations = &automations;
    windows.clock = &clock;
    settings.PatNum() = "12345678";
    settings.APat() = "9999";
    settings.SiteHosts = {"ipat.test", "info.test", "apat.test"};
    // The A-PAT login page, and its menu once the login is sent.
    launcher.setUp = [](FakeBrowserState& b) {
      b.onEvent = [](FakeBrowserState& state, const std::string& e) {
        if (e == "navigate https://apat.test/member/Login.jsp") {
          state.title = "ログイン";
          state.url = "https://apat.test/member/Login.jsp";
          state.elements = {"KnyNo"};
        }
        if (e.rfind("keys ", 0) == 0 && e.find("{Return}") != std::string::npos) state.title = "A-PAT";
      };
    };
    // The PAT software: its windows come once it has been started; the login window goes with the
    // login's Enter.
    clock.onProcessEvents = [this] {
      if (!shell.startedPrograms.empty() && main == 0) {
        main = windows.AddWindow(kPat95.mainTitle);
        login = windows.AddWindow(kPat95.loginTitle);
        windows.AddWindow(kPat95.guideTitle);
      }
      if (login != 0 && std::any_of(windows.typed.begin(), windows.typed.end(),
                                    [](const auto& t) { return t.stroke.key == "Return"; })) {
        windows.RemoveWindow(login);
        login = 0;
        windows.active = main;
      }
      if (onEvents) onEvents();
    };
  }
  ~Program() { fs::remove_all(folder); }

  PatAutomationDriver Pat() {
    return PatAutomationDriver(kPat95, PatAccess{folder.string() + "/", "12345678", "4321", 1, 1},
                               {windows, shell, clock, dialogs, patGate, {}});
  }
  void Web(WebCommand command) { logins.Run(command); }

  fs::path folder;
  FakeClock clock;
  FakeProgress progress;
  AutomationGate automations{clock, &progress};
  FakeWindowService windows;
  FakeShell shell;
  FakeDialogs dialogs;
  PatRequestGate patGate;
  Settings settings;
  FakeBrowserLauncher launcher;
  WebLogins logins{settings, {launcher, clock, dialogs, {}, &automations}};
  WindowHandle main = 0, login = 0;
  std::function<void()> onEvents;
};

TEST(OneAutomationAtATime, ABrowserCommandWaitsForThePatStart) {
  Program r;
  bool asked = false;
  r.onEvents = [&] {
    if (asked || r.shell.startedPrograms.empty()) return;
    asked = true;
    r.Web(WebCommand::APatClub);  // A-PAT CLUB chosen while the PAT software starts
  };
  auto driver = r.Pat();
  driver.StartPat(PatStart::Plain);
  EXPECT_TRUE(asked);
  EXPECT_EQ(r.dialogs.MessageTexts(), std::vector<std::string>{kBusyMessage});
  EXPECT_TRUE(r.launcher.opened.empty());
  // The start went on: the login, then Enter in the main window and the guide.
  EXPECT_EQ(driver.lastOutcome(), PatOutcome::Done);
  ASSERT_GE(r.windows.typed.size(), 5u);
  EXPECT_EQ(r.windows.typed[0].stroke, KeyStroke::Text("12345678"));
  // Afterwards the browser command runs.
  r.dialogs.messages.clear();
  r.onEvents = nullptr;
  r.Web(WebCommand::APatClub);
  EXPECT_TRUE(r.dialogs.messages.empty());
  ASSERT_EQ(r.launcher.opened.size(), 1u);
  EXPECT_TRUE(r.launcher.Last().released);
}

TEST(OneAutomationAtATime, APatRequestWaitsForTheBrowserCommand) {
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "PAT閉じる" : "PAT起動");
    Program r;
    bool asked = false;
    PatOutcome refused = PatOutcome::Done;
    r.onEvents = [&] {
      if (asked || r.launcher.opened.empty()) return;
      asked = true;
      auto driver = r.Pat();
      close ? driver.ClosePat() : driver.StartPat(PatStart::Plain);
      refused = driver.lastOutcome();
    };
    r.Web(WebCommand::APatClub);
    EXPECT_TRUE(asked);
    EXPECT_EQ(refused, PatOutcome::Busy);
    EXPECT_EQ(r.dialogs.MessageTexts(), std::vector<std::string>{kWebBusyMessage});
    EXPECT_TRUE(r.shell.startedPrograms.empty());
    EXPECT_TRUE(r.windows.typed.empty());
    EXPECT_FALSE(r.patGate.busy);
    // The login went on to its end.
    ASSERT_EQ(r.launcher.opened.size(), 1u);
    EXPECT_TRUE(r.launcher.Last().released);
    EXPECT_EQ(r.launcher.Last().EventsStartingWith("value "), std::vector<std::string>{"value KnyNo=12345678"});
  }
}

// Pressing 中止 stops the automation that runs, whichever kind; the next one is not stopped by it.
TEST(OneAutomationAtATime, AStopReachesOnlyTheRunningAutomation) {
  Program r;
  r.onEvents = [&] {
    if (!r.launcher.opened.empty() && !r.clock.StopRequested()) EXPECT_TRUE(r.progress.Cancel());
  };
  r.Web(WebCommand::APatClub);
  EXPECT_EQ(r.dialogs.MessageTexts(), std::vector<std::string>{kWebStoppedMessage});
  EXPECT_FALSE(r.progress.Cancel());  // nothing runs: nothing to stop
  r.onEvents = nullptr;
  r.dialogs.messages.clear();
  auto driver = r.Pat();
  driver.StartPat(PatStart::Plain);
  EXPECT_EQ(driver.lastOutcome(), PatOutcome::Done);
  EXPECT_TRUE(r.dialogs.messages.empty());
}

}  // namespace
}  // namespace tw
