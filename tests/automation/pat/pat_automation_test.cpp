// The PAT drivers on a make-believe desktop: the fake window service plays the PAT software's
// windows, the fake clock the time of day (taken as UTC here).
#include "automation/pat/pat_automation.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "automation/gate/automation_gate.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_progress.h"
#include "platform/fake/fake_shell.h"
#include "platform/fake/fake_window_service.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// One PAT folder and desktop for one case.
struct World {
  explicit World(const PatVersion& v) : version(v) {
    setenv("TZ", "UTC", 1);
    tzset();
    static int serial = 0;
    folder = fs::path(::testing::TempDir()) /
             ("pat_" + std::to_string(::getpid()) + "_" + version.name + "_" + std::to_string(++serial));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / version.executable) << "stand-in";
    access.patDir = folder.string() + "/";
    access.patNum = "12345678";
    access.passWord = "4321";
    access.waitStart = 3;
    access.waitSend = 2;
    stranger = windows.AddWindow("端末 - bash");
    windows.windows.back().process = kStrangerProcess;
    windows.active = stranger;
    // The PAT software: its windows appear once it has been started, while someone else keeps
    // the focus.
    clock.onProcessEvents = [this] {
      if (!shell.startedPrograms.empty() && !started && showOnStart) {
        started = true;
        main = windows.AddWindow(version.mainTitle);
        windows.windows.back().process = mainProcess;
        if (*version.loginTitle) {
          loginSeen = login = windows.AddWindow(version.loginTitle);
          windows.windows.back().process = loginProcess;
        }
        if (showGuide) guide = windows.AddWindow(version.guideTitle);
        windows.active = stranger;
      }
      // The login window goes once the login is sent; the main window has the focus then.
      if (login != 0 && std::any_of(windows.typed.begin(), windows.typed.end(),
                                    [](const auto& t) { return t.stroke.key == "Return"; })) {
        windows.RemoveWindow(login);
        login = 0;
        windows.active = main;
      }
      if (communicating != 0 && --communicatingFor == 0) {
        windows.RemoveWindow(communicating);
        communicating = 0;
      }
      if (onEvents) onEvents();
    };
  }
  ~World() { fs::remove_all(folder); }

  PatAutomationDriver Driver() {
    return PatAutomationDriver(version, access, {windows, shell, clock, dialogs, gate, [this] { ++rebuilds; }});
  }

  void WriteReport(int year, int month, int day, int hour, int minute = 0) {
    const fs::path file = folder / "Uy-a.jra";
    std::ofstream(file) << "report";
    fs::last_write_time(file, std::chrono::file_clock::from_sys(FakeClock::At(year, month, day, hour, minute)));
  }

  // What was typed, with the title of the receiving window before each run of strokes.
  std::string Typed() const {
    std::vector<std::pair<std::string, std::string>> runs;
    for (const auto& t : windows.typed) {
      std::string title = t.window == login && login != 0 ? LoginTitle() : "?";
      for (const auto& w : windows.windows)
        if (w.handle == t.window) title = w.title;
      if (t.window == loginSeen) title = LoginTitle();
      runs.push_back({title, t.stroke.text.empty() ? "{" + std::string(t.stroke.alt ? "%" : "") + t.stroke.key + "}"
                                                   : t.stroke.text});
    }
    return Render(runs);
  }
  // Runs of keys per window title, the title written when it changes.
  static std::string Render(const std::vector<std::pair<std::string, std::string>>& runs) {
    std::string text, last;
    for (const auto& [title, keys] : runs) {
      if (title != last) text += "[" + title + "]";
      last = title;
      text += keys;
    }
    return text;
  }

  // The run's automation gate with its progress window, and a window service that keeps the
  // windows live between strokes (and stops typing once a stop was asked for), as in the program.
  void WithGate() {
    automations = std::make_unique<AutomationGate>(clock, &progress);
    gate.automations = automations.get();
    windows.clock = &clock;
  }
  // The user presses 中止 on the progress window.
  void PressStop() { EXPECT_TRUE(progress.Cancel()); }

  std::string LoginTitle() const { return *version.loginTitle ? version.loginTitle : version.mainTitle; }
  std::string Login() const { return "[" + LoginTitle() + "]12345678{Tab}4321{Tab}{Return}"; }
  bool SecretTyped() const {
    for (const auto& t : windows.typed)
      if (t.stroke.text.find("12345678") != std::string::npos || t.stroke.text.find("4321") != std::string::npos)
        return true;
    return false;
  }

  const PatVersion& version;
  fs::path folder;
  PatAccess access;
  FakeWindowService windows;
  FakeShell shell;
  FakeClock clock;
  FakeDialogs dialogs;
  PatRequestGate gate;
  FakeProgress progress;
  std::unique_ptr<AutomationGate> automations;
  std::function<void()> onEvents;
  int rebuilds = 0;
  static constexpr std::int64_t kStrangerProcess = 777;
  // The process that makes the PAT software's main window (the started one unless a test says so).
  std::int64_t mainProcess = FakeWindowService::kFakeProcess;
  std::int64_t loginProcess = FakeWindowService::kFakeProcess;
  bool started = false;
  bool showOnStart = true;
  bool showGuide = true;
  WindowHandle loginSeen = 0;
  WindowHandle stranger = 0, main = 0, login = 0, guide = 0, communicating = 0;
  int communicatingFor = 0;
};

class PatAutomationTest : public ::testing::TestWithParam<const PatVersion*> {
 protected:
  const PatVersion& Version() const { return *GetParam(); }
};

// Sundays: 2026-05-10 (May), 2026-02-08 (February); Saturday 2026-05-09; Wednesday 2026-05-13.
struct TimeCase {
  const char* name;
  int month, day, hour, minute;
  int getYoko;
  bool report;   // a voting report written the day before
  bool fetches;  // types the fetch and waits for 通信
};

TEST_P(PatAutomationTest, FetchesTheOutlineOnlyAtTheRightTimes) {
  const std::vector<TimeCase> cases = {
      {"May Sunday 8:00, interactive", 5, 10, 8, 0, 0, true, true},
      {"May Sunday 6:59, interactive", 5, 10, 6, 59, 0, true, false},
      {"February Sunday 8:00, interactive", 2, 8, 8, 0, 0, true, false},
      {"February Sunday 9:00, interactive", 2, 8, 9, 0, 0, true, true},
      {"May Saturday 8:00, interactive", 5, 9, 8, 0, 0, true, false},
      {"May Saturday 9:30, interactive", 5, 9, 9, 30, 0, true, true},
      {"Wednesday 10:00, interactive", 5, 13, 10, 0, 0, true, false},
      {"May Sunday 17:01, interactive", 5, 10, 17, 1, 0, true, false},
      {"no report, Sunday 10:00, interactive", 5, 10, 10, 0, 0, false, false},
      {"no report, Wednesday 10:00, GetYoko 2", 5, 13, 10, 0, 2, false, true},
      {"GetYoko 2 at 8:00", 5, 10, 8, 0, 2, true, false},
      {"GetYoko 3 at 7:00", 5, 13, 7, 0, 3, true, true},
      {"GetYoko 3 at 6:59", 5, 13, 6, 59, 3, true, false},
      {"GetYoko 1, May Sunday 7:30", 5, 10, 7, 30, 1, true, true},
      {"GetYoko 1, February Sunday 8:30", 2, 8, 8, 30, 1, true, false},
      {"GetYoko 1 at 18:00", 5, 10, 18, 0, 1, true, false},
      {"GetYoko 1 at 16:59", 5, 13, 16, 59, 1, false, true},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    World w(Version());
    // The communication shows while the fetch runs: from the second {TAB}{ENTER} on, for 3 checks.
    int tabEnters = 0;
    w.windows.beforeStroke = [&](const KeyStroke& k) {
      if (k.key == "Tab" && w.started && ++tabEnters == 3 && w.communicating == 0) {
        w.communicating = w.windows.AddWindow(kCommunicatingTitle);
        w.communicatingFor = 3;
      }
    };
    if (c.report) w.WriteReport(2026, c.month, c.day - 1, 20);
    w.clock.Set(2026, c.month, c.day, c.hour, c.minute);
    w.Driver().StartPat(static_cast<PatStart>(c.getYoko));
    std::vector<std::pair<std::string, std::string>> expected = {{w.LoginTitle(), "12345678{Tab}4321{Tab}{Return}"}};
    if (c.fetches)
      expected.push_back({Version().mainTitle, "{Tab}{Return}{Tab}{Return}"});
    else if (c.getYoko == 0)
      expected.push_back({Version().mainTitle, "{Return}"});
    expected.push_back({Version().guideTitle, "{Return}"});
    EXPECT_EQ(w.Typed(), World::Render(expected));
    EXPECT_TRUE(w.dialogs.messages.empty());
    // Waiting for the communication: 2000 ms, then a check per second until it has gone.
    const auto& p = w.clock.pauses;
    const bool waited = std::search_n(p.begin(), p.end(), 1, 2000) != p.end();
    EXPECT_EQ(waited, c.fetches);
    if (c.fetches) EXPECT_EQ(w.communicating, 0u);
  }
}

TEST_P(PatAutomationTest, StartsFromThePatFolderWithTheVersionsPauses) {
  World w(Version());
  w.clock.Set(2026, 5, 13, 10);
  w.Driver().StartPat(PatStart::Plain);
  ASSERT_EQ(w.shell.startedPrograms.size(), 1u);
  EXPECT_EQ(w.shell.startedPrograms[0].program, (w.folder / Version().executable).string());
  EXPECT_EQ(w.shell.startedPrograms[0].state, WindowState::Normal);
  // WaitStart x the start step comes right after the start; WaitSend x 500 after the secrets.
  const auto& p = w.clock.pauses;
  EXPECT_NE(std::find(p.begin(), p.end(), 3 * Version().startStep), p.end());
  EXPECT_NE(std::find(p.begin(), p.end(), 2 * 500), p.end());
  EXPECT_EQ(w.rebuilds, 0);
}

TEST_P(PatAutomationTest, ARunningCopyIsClosedFirst) {
  World w(Version());
  w.clock.Set(2026, 5, 13, 10);
  const WindowHandle old = w.windows.AddWindow(Version().mainTitle);
  w.gate.patProcess = FakeWindowService::kFakeProcess;  // started by an earlier request of this run
  w.onEvents = [&] {                                    // answering the question closes it
    if (!w.windows.typed.empty() && w.windows.typed.back().stroke.text == "y") w.windows.RemoveWindow(old);
  };
  w.Driver().StartPat(PatStart::Plain);
  const std::string typed = w.Typed();
  ASSERT_GE(w.windows.typed.size(), 2u);
  EXPECT_EQ(w.windows.typed[0].window, old);
  EXPECT_EQ(w.windows.typed[0].stroke, KeyStroke::Key("F4", false, false, true));
  EXPECT_EQ(w.windows.typed[1].window, old);
  EXPECT_EQ(w.windows.typed[1].stroke, KeyStroke::Text("y"));
  EXPECT_EQ(w.shell.startedPrograms.size(), 1u);
  EXPECT_NE(typed.find(w.Login()), std::string::npos) << typed;
}

TEST_P(PatAutomationTest, ANewReportRebuildsTheMeetingList) {
  for (bool arrives : {false, true}) {
    World w(Version());
    w.WriteReport(2026, 5, 9, 20);
    w.clock.Set(2026, 5, 10, 8);
    w.onEvents = [&] {
      if (arrives && w.communicating != 0) w.WriteReport(2026, 5, 10, 8, 1);
    };
    int tabs = 0;
    w.windows.beforeStroke = [&](const KeyStroke& k) {
      if (k.key == "Tab" && w.started && ++tabs == 3) {
        w.communicating = w.windows.AddWindow(kCommunicatingTitle);
        w.communicatingFor = 2;
      }
    };
    w.Driver().StartPat(PatStart::Plain);
    EXPECT_EQ(w.rebuilds, arrives ? 1 : 0);
  }
}

struct BadCase {
  const char* name;
  std::string patNum, passWord;
  bool removeExecutable = false;
  bool executableIsFolder = false;
  bool noWine = false;
  std::string message;
  bool noFolder = false;  // empty: the version's not-found text after the folder
};

TEST_P(PatAutomationTest, BadSettingsGiveAMessageAndTypeNothing) {
  const std::string badNumbers = kBadNumbersMessage;
  const std::vector<BadCase> cases = {
      {"PIN of 5", "12345678", "43210", false, false, false, badNumbers},
      {"number of 7", "1234567", "4321", false, false, false, badNumbers},
      {"number of 9", "123456789", "4321", false, false, false, badNumbers},
      {"empty", "", "", false, false, false, badNumbers},
      {"PIN with letters", "12345678", "43a1", false, false, false, badNumbers},
      {"PIN with key notation", "12345678", "{F4}", false, false, false, badNumbers},
      {"full-width digits", "１２３４５６７８", "4321", false, false, false, badNumbers},
      {"executable missing", "12345678", "4321", true, false, false, ""},
      {"executable is a folder", "12345678", "4321", true, true, false, ""},
      {"no Wine", "12345678", "4321", false, false, true, "wine"},
      {"PAT folder missing", "12345678", "4321", false, false, false, "", true},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    World w(Version());
    w.access.patNum = c.patNum;
    w.access.passWord = c.passWord;
    if (c.removeExecutable) fs::remove(w.folder / Version().executable);
    if (c.executableIsFolder) fs::create_directory(w.folder / Version().executable);
    w.shell.wineInstalled = !c.noWine;
    if (c.noFolder) w.access.patDir = (w.folder / "nowhere").string() + "/";
    w.Driver().StartPat(PatStart::Plain);
    ASSERT_EQ(w.dialogs.messages.size(), 1u);
    const std::string text = w.dialogs.messages[0].text;
    if (c.message == "wine")
      EXPECT_NE(text.find("Wine が必要です"), std::string::npos) << text;
    else if (c.message.empty())
      EXPECT_EQ(text, w.access.patDir + Version().notFound);
    else
      EXPECT_EQ(text, c.message);
    EXPECT_TRUE(w.shell.startedPrograms.empty());
    EXPECT_TRUE(w.windows.typed.empty());
  }
}

// No secret is typed unless the PAT login window was found, activated and is the active window.
TEST_P(PatAutomationTest, TheSecretsGoOnlyIntoTheActiveLoginWindow) {
  enum Trouble { NeverShown, RefusesFocus, ForeignWindowWithTheTitleIsNotUsedWhenFocusStolen, FocusStolenMidway };
  for (Trouble trouble :
       {NeverShown, RefusesFocus, ForeignWindowWithTheTitleIsNotUsedWhenFocusStolen, FocusStolenMidway}) {
    SCOPED_TRACE(trouble);
    World w(Version());
    w.clock.Set(2026, 5, 10, 8);
    if (trouble == NeverShown) w.showOnStart = false;
    if (trouble == RefusesFocus) {
      w.showOnStart = false;
      w.clock.onProcessEvents = [&] {
        if (!w.shell.startedPrograms.empty() && !w.started) {
          w.started = true;
          w.login = w.windows.AddWindow(w.LoginTitle(), /*refusesFocus=*/true);
        }
      };
    }
    if (trouble == ForeignWindowWithTheTitleIsNotUsedWhenFocusStolen) {
      // Activation seems to work, but another window holds the focus when the keys would go.
      w.windows.beforeStroke = [&](const KeyStroke&) { w.windows.active = w.stranger; };
    }
    int strokes = 0;  // lives as long as the driver that the counting hook runs in
    if (trouble == FocusStolenMidway) {
      w.windows.beforeStroke = [&](const KeyStroke&) {
        if (++strokes == 2) w.windows.active = w.stranger;  // after the number, before the Tab
      };
    }
    w.Driver().StartPat(PatStart::Plain);
    EXPECT_FALSE(w.SecretTyped() && trouble != FocusStolenMidway);
    for (const auto& t : w.windows.typed) EXPECT_NE(t.window, w.stranger);
    ASSERT_EQ(w.dialogs.messages.size(), 1u);
    const std::string expected =
        trouble == NeverShown || trouble == RefusesFocus ? kNoLoginWindowMessage : kLoginWindowLostMessage;
    EXPECT_EQ(w.dialogs.messages[0].text, expected);
    if (trouble == FocusStolenMidway) {
      EXPECT_EQ(w.Typed(), "[" + w.LoginTitle() + "]12345678");  // the PIN never went
    } else if (trouble != ForeignWindowWithTheTitleIsNotUsedWhenFocusStolen) {
      EXPECT_TRUE(w.windows.typed.empty());
    }
    if (trouble == NeverShown) {
      // 31 looks, a second apart, then it gave up (and asked once whether another program shows
      // that title, to say so).
      const long looks = std::count(w.windows.searches.begin(), w.windows.searches.end(), w.LoginTitle());
      // PAT50 has no login window: its main window is looked for, once more by the running test.
      EXPECT_EQ(looks, *Version().loginTitle ? 32 : 33);
    }
  }
}

// The numbers go only into a window of the program just started: a window of another program
// that carries the login title never gets them (nor any other key), whatever the version.
TEST_P(PatAutomationTest, TheNumbersGoOnlyIntoTheStartedProgramsWindow) {
  World w(Version());
  w.clock.Set(2026, 5, 10, 8);
  (*Version().loginTitle ? w.loginProcess : w.mainProcess) = World::kStrangerProcess;
  auto driver = w.Driver();
  driver.StartPat(PatStart::Plain);
  EXPECT_FALSE(w.SecretTyped());
  EXPECT_TRUE(w.windows.typed.empty());
  EXPECT_EQ(driver.lastOutcome(), PatOutcome::NoLoginWindow);
  EXPECT_EQ(w.dialogs.MessageTexts(),
            std::vector<std::string>{std::string(kNoLoginWindowMessage) + "\n" + ForeignWindowMessage(w.LoginTitle())});
}

// Before starting, a running copy is closed only when this run started it: a window of another
// program with the main title gets no key (not even Alt+F4), is named to the user, and nothing
// is started beside it.
TEST_P(PatAutomationTest, AForeignWindowWithTheMainTitleIsLeftAlone) {
  for (const bool startFirst : {false, true}) {
    SCOPED_TRACE(startFirst ? "start" : "close");
    World w(Version());
    w.clock.Set(2026, 5, 13, 10);
    w.windows.AddWindow(Version().mainTitle);
    w.windows.windows.back().process = World::kStrangerProcess;
    w.gate.patProcess = FakeWindowService::kFakeProcess;  // ours ran once, and has ended
    auto driver = w.Driver();
    if (startFirst)
      driver.StartPat(PatStart::Plain);
    else
      driver.ClosePat();
    EXPECT_TRUE(w.windows.typed.empty());
    EXPECT_TRUE(w.windows.activations.empty());
    EXPECT_TRUE(w.shell.startedPrograms.empty());
    EXPECT_EQ(driver.lastOutcome(), PatOutcome::ForeignWindow);
    EXPECT_EQ(w.dialogs.MessageTexts(), std::vector<std::string>{ForeignWindowMessage(Version().mainTitle)});
  }
}

TEST_P(PatAutomationTest, LaterKeysAreSkippedWhenNoPatWindowCanBeActive) {
  World w(Version());
  w.clock.Set(2026, 5, 13, 10);
  // After the login someone else takes the focus for good: no PAT window takes it back.
  w.windows.beforeStroke = [&](const KeyStroke& k) {
    if (k.key == "Tab" && !w.windows.typed.empty() && w.windows.typed.back().stroke.text == "4321") {
      for (auto& win : w.windows.windows)
        if (win.handle != w.stranger) win.refusesFocus = true;
      w.windows.active = w.stranger;
    }
  };
  w.Driver().StartPat(PatStart::Plain);
  EXPECT_EQ(w.Typed(), "[" + w.LoginTitle() + "]12345678{Tab}4321");
  for (const auto& t : w.windows.typed) EXPECT_NE(t.window, w.stranger);
}

TEST_P(PatAutomationTest, CloseIsRefusedWhileCommunicating) {
  World w(Version());
  w.windows.AddWindow(Version().mainTitle);
  w.windows.AddWindow(kCommunicatingTitle);
  w.Driver().ClosePat();
  EXPECT_EQ(w.dialogs.MessageTexts(), std::vector<std::string>{kCommunicatingMessage});
  EXPECT_TRUE(w.windows.typed.empty());
}

TEST_P(PatAutomationTest, ARunningCopyThatCommunicatesIsLeftAloneAndNothingIsStarted) {
  World w(Version());
  w.clock.Set(2026, 5, 13, 10);
  w.windows.AddWindow(Version().mainTitle);
  w.windows.AddWindow(kCommunicatingTitle);
  auto driver = w.Driver();
  driver.StartPat(PatStart::Plain);
  EXPECT_EQ(w.dialogs.MessageTexts(), std::vector<std::string>{kCommunicatingMessage});
  EXPECT_TRUE(w.shell.startedPrograms.empty());
  EXPECT_TRUE(w.windows.typed.empty());
  EXPECT_EQ(driver.lastOutcome(), PatOutcome::Communicating);
}

TEST_P(PatAutomationTest, CloseTypesAltF4AndYesIntoTheMainWindow) {
  World w(Version());
  w.windows.AddWindow(Version().mainTitle);
  w.gate.patProcess = FakeWindowService::kFakeProcess;
  auto driver = w.Driver();
  driver.ClosePat();
  EXPECT_EQ(w.Typed(), "[" + std::string(Version().mainTitle) + "]{%F4}y");
  EXPECT_EQ(w.clock.pauses, std::vector<int>{100});
  // Not running: nothing happens.
  World idle(Version());
  idle.Driver().ClosePat();
  EXPECT_TRUE(idle.windows.typed.empty());
  EXPECT_TRUE(idle.dialogs.messages.empty());
  EXPECT_EQ(idle.Driver().lastOutcome(), PatOutcome::Done);
}

TEST_P(PatAutomationTest, OneRequestAtATime) {
  World w(Version());
  w.clock.Set(2026, 5, 13, 10);
  w.windows.AddWindow(Version().mainTitle);
  w.gate.patProcess = FakeWindowService::kFakeProcess;
  bool asked = false;
  w.onEvents = [&] {
    if (asked) return;
    asked = true;
    auto second = w.Driver();
    second.ClosePat();  // e.g. the tool bar pressed while the start runs
    EXPECT_EQ(second.lastOutcome(), PatOutcome::Busy);
  };
  auto first = w.Driver();
  first.StartPat(PatStart::Plain);
  EXPECT_NE(std::find(w.dialogs.MessageTexts().begin(), w.dialogs.MessageTexts().end(), kBusyMessage),
            w.dialogs.MessageTexts().end());
  EXPECT_FALSE(w.gate.busy);
}

// The user stops a start at each of its waits: nothing is typed after that (not the rest of the
// numbers either), the start ends there, and the user is told once, with a word on the numbers
// when they were being typed. The progress window was shown all along and is closed.
TEST_P(PatAutomationTest, AStopEndsTheStartBeforeItsNextKey) {
  struct Case {
    const char* name;
    std::function<bool(World&)> when;                        // asked at every turn of the windows' events
    std::vector<std::pair<std::string, std::string>> typed;  // what went before the stop
    const char* message;
    int communicateFor = 3;  // looks at 通信 before it has gone
    bool guide = true;       // the venue guide is shown
    bool login = true;       // the program shows its login window
  };
  const std::string loginTitle = *Version().loginTitle ? Version().loginTitle : Version().mainTitle;
  const std::pair<std::string, std::string> login{loginTitle, "12345678{Tab}4321{Tab}{Return}"};
  const std::pair<std::string, std::string> fetch{Version().mainTitle, "{Tab}{Return}{Tab}{Return}"};
  const auto looks = [](World& w, const std::string& title) {
    return std::count(w.windows.searches.begin(), w.windows.searches.end(), title);
  };
  const auto sent = [](World& w, const char* key) {
    return std::any_of(w.windows.typed.begin(), w.windows.typed.end(),
                       [&](const auto& t) { return t.stroke.key == key; });
  };
  const std::vector<Case> cases = {
      {"while the program starts", [](World& w) { return !w.shell.startedPrograms.empty(); }, {}, kPatStoppedMessage},
      {"while the login window is awaited",
       [&](World& w) { return looks(w, w.LoginTitle()) >= 3; },
       {},
       kPatStoppedMessage,
       3,
       true,
       false},
      {"after the subscriber number",
       [](World& w) { return w.windows.typed.size() == 1; },
       {{loginTitle, "12345678"}},
       kLoginStoppedMessage},
      {"after the Tab behind it",
       [](World& w) { return w.windows.typed.size() == 2; },
       {{loginTitle, "12345678{Tab}"}},
       kLoginStoppedMessage},
      {"after the login", [&](World& w) { return sent(w, "Return"); }, {login}, kPatStoppedMessage},
      {"while the outline is fetched",
       [](World& w) { return w.communicating != 0 && w.windows.typed.size() == 9; },
       {login, fetch},
       kPatStoppedMessage,
       1000},
      {"while the guide is awaited",
       [&](World& w) { return looks(w, w.version.guideTitle) >= 3; },
       {login, fetch},
       kPatStoppedMessage,
       3,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w(Version());
    w.WithGate();
    w.showGuide = c.guide;
    w.showOnStart = c.login;
    w.clock.Set(2026, 5, 13, 10);  // a Wednesday: GetYoko 3 fetches the outline
    // The communication shows once the fetch is sent (its second Tab), for as long as the case says.
    int tabs = 0;
    w.windows.beforeStroke = [&](const KeyStroke& k) {
      if (k.key == "Tab" && w.started && ++tabs == 4 && w.communicating == 0) {
        w.communicating = w.windows.AddWindow(kCommunicatingTitle);
        w.communicatingFor = c.communicateFor;
      }
    };
    bool pressed = false;
    std::size_t typedWhenPressed = 0;
    w.onEvents = [&] {
      if (pressed || !c.when(w)) return;
      pressed = true;
      typedWhenPressed = w.windows.typed.size();
      w.PressStop();
    };
    auto driver = w.Driver();
    driver.StartPat(PatStart::VotingOutlineAt7);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(driver.lastOutcome(), PatOutcome::Stopped);
    EXPECT_EQ(w.windows.typed.size(), typedWhenPressed);
    EXPECT_EQ(w.Typed(), World::Render(c.typed));
    EXPECT_EQ(w.dialogs.MessageTexts(), std::vector<std::string>{c.message});
    // No wait went on after the stop: each title was looked for a few times at most.
    EXPECT_LT(looks(w, w.LoginTitle()), 10);
    EXPECT_LT(looks(w, kCommunicatingTitle), 10);
    EXPECT_LT(looks(w, Version().guideTitle), 10);
    EXPECT_EQ(w.rebuilds, 0);
    EXPECT_EQ(w.progress.labels, std::vector<std::string>{kPatStartLabel});
    EXPECT_FALSE(w.progress.isOpen);
    EXPECT_FALSE(w.automations->Running());
    EXPECT_FALSE(w.clock.StopRequested());  // the next request starts afresh
    EXPECT_FALSE(w.gate.busy);
  }
}

// Closing the running copy: a stop between Alt+F4 and the answer leaves the answer untyped.
TEST_P(PatAutomationTest, AStopEndsTheCloseBeforeItsAnswer) {
  World w(Version());
  w.WithGate();
  w.windows.AddWindow(Version().mainTitle);
  w.gate.patProcess = FakeWindowService::kFakeProcess;
  w.onEvents = [&] {
    if (w.windows.typed.size() == 1 && !w.clock.StopRequested()) w.PressStop();
  };
  auto driver = w.Driver();
  driver.ClosePat();
  EXPECT_EQ(w.Typed(), "[" + std::string(Version().mainTitle) + "]{%F4}");
  EXPECT_EQ(driver.lastOutcome(), PatOutcome::Stopped);
  EXPECT_EQ(w.dialogs.MessageTexts(), std::vector<std::string>{kPatStoppedMessage});
  EXPECT_EQ(w.progress.labels, std::vector<std::string>{kPatCloseLabel});
}

// Without a stop the gate changes nothing: the whole start, in its window, with its progress.
TEST_P(PatAutomationTest, AStartHoldsTheGateAndShowsItsProgress) {
  World w(Version());
  w.WithGate();
  w.clock.Set(2026, 5, 13, 10);
  bool heldMeanwhile = false;
  w.onEvents = [&] { heldMeanwhile = heldMeanwhile || (w.automations->Running() && w.progress.isOpen); };
  auto driver = w.Driver();
  driver.StartPat(PatStart::Plain);
  EXPECT_TRUE(heldMeanwhile);
  EXPECT_EQ(driver.lastOutcome(), PatOutcome::Done);
  EXPECT_TRUE(w.dialogs.messages.empty());
  EXPECT_EQ(w.Typed(), World::Render({{w.LoginTitle(), "12345678{Tab}4321{Tab}{Return}"},
                                      {Version().mainTitle, "{Return}"},
                                      {Version().guideTitle, "{Return}"}}));
  EXPECT_EQ(w.progress.calls, (std::vector<std::string>{"Open", std::string("Label:") + kPatStartLabel, "Maximum:0",
                                                        "OfferCancel", "Close"}));
  EXPECT_FALSE(w.automations->Running());
}

INSTANTIATE_TEST_SUITE_P(Versions, PatAutomationTest, ::testing::Values(&kPat50, &kPat98, &kPat95),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
}  // namespace tw
