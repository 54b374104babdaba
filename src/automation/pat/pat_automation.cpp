#include "automation/pat/pat_automation.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <system_error>
#include <vector>

#include "automation/gate/automation_gate.h"
#include "automation/keys/key_notation.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/window_service.h"

namespace tw {

namespace fs = std::filesystem;
using SysClock = std::chrono::system_clock;

const PatVersion kPat50{"PAT50", "PAT.exe", "PAT.exe が見つかりません", "JRA PAT for Windows", "", "開催場案内", 0, 200,
                        2000,    false};
const PatVersion kPat98{"PAT98",
                        "PAT98.exe",
                        "PAT98.exe が見つかりません",
                        "JRA PAT for Win98/95",
                        "JRA PAT for Win 98/95",
                        "開催場案内\u3000",
                        200,
                        1000,
                        1000,
                        true};
const PatVersion kPat95{"PAT95",
                        "PAT95.exe",
                        "PAT95.exe が見つかりません",
                        "JRA PAT for Win95",
                        "JRA PAT for Win 95",
                        "開催場案内",
                        0,
                        1000,
                        1000,
                        true};

namespace {

// Tries at the login window (1000 ms apart), at the venue guide (200 ms apart) and at the
// communication window (1000 ms apart).
constexpr int kLoginTries = 31;
constexpr int kGuideTries = 101;
constexpr int kCommunicatingTries = 361;
// How long activating a window may wait for it to take the focus.
constexpr std::chrono::milliseconds kActivateTimeout{3000};

std::tm LocalTm(SysClock::time_point t) {
  const std::time_t seconds = SysClock::to_time_t(t);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  return local;
}

// Midnight of the local day of t.
SysClock::time_point DayStart(SysClock::time_point t) {
  std::tm local = LocalTm(t);
  local.tm_hour = local.tm_min = local.tm_sec = 0;
  local.tm_isdst = -1;
  return SysClock::from_time_t(std::mktime(&local));
}

std::string YyyyMmDd(SysClock::time_point t) {
  const std::tm local = LocalTm(t);
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return text;
}

std::optional<SysClock::time_point> ModifiedAt(const fs::path& file) {
  std::error_code error;
  const fs::file_time_type written = fs::last_write_time(file, error);
  if (error) return std::nullopt;
  return std::chrono::time_point_cast<SysClock::duration>(std::chrono::file_clock::to_sys(written));
}

bool AllDigits(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

bool EndsWithExe(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == ".exe";
}

KeySequence Keys(const char* notation) {
  // The driver's own sequences are fixed texts; a parse error would be a mistake here and sends nothing.
  KeyParse parse = ParseKeyNotation(notation);
  return parse.ok() ? std::move(parse.keys) : KeySequence{};
}

}  // namespace

std::string ForeignWindowMessage(const std::string& title) {
  return "「" + title +
         "」という名前のウィンドウがありますが、このプログラムが起動したPATのものではないため、"
         "キーを送りませんでした。そのウィンドウを閉じてから、もう一度操作してください。";
}

std::optional<fs::path> FindVotingReport(const fs::path& folder) {
  std::error_code error;
  std::vector<fs::path> found;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() != 8) continue;
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.compare(0, 3, "uy-") != 0 || lower.compare(4, 4, ".jra") != 0) continue;
    std::error_code kindError;
    if (!it->is_regular_file(kindError)) continue;
    found.push_back(it->path());
  }
  if (found.empty()) return std::nullopt;
  return *std::min_element(found.begin(), found.end(),
                           [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
}

// Holds the gates for one request: the PAT requests' own and, when there is one, the run's gate
// of every automation (which shows the progress window).
struct PatAutomationDriver::Busy {
  Busy(PatRequestGate& g, const char* label) : gate(g), acquired(!g.busy) {
    if (!acquired) return;
    if (gate.automations != nullptr) {
      run.emplace(*gate.automations, label, kBusyMessage);
      if (!run->Acquired()) {
        refusal = gate.automations->BusyMessage();
        run.reset();
        acquired = false;
        return;
      }
    }
    gate.busy = true;
  }
  ~Busy() {
    if (acquired) gate.busy = false;
  }
  PatRequestGate& gate;
  bool acquired;
  std::string refusal = kBusyMessage;  // what a refused request is told
  std::optional<AutomationRun> run;
};

PatAutomationDriver::PatAutomationDriver(const PatVersion& version, PatAccess access, PatDriverServices services)
    : version_(version), access_(std::move(access)), services_(std::move(services)) {}

void PatAutomationDriver::Message(const std::string& text) {
  services_.dialogs.ShowMessage(text, "", MessageIcon::Warning, MessageButtons::Ok);
}

void PatAutomationDriver::StartPat(PatStart mode) {
  Run(kPatStartLabel, [&] { return Start(mode); });
}

void PatAutomationDriver::ClosePat() {
  Run(kPatCloseLabel, [&] { return Close(); });
}

void PatAutomationDriver::Run(const char* label, const std::function<PatOutcome()>& request) {
  Busy busy(services_.gate, label);
  if (!busy.acquired) {
    Message(busy.refusal);
    outcome_ = PatOutcome::Busy;
    return;
  }
  numbersCut_ = false;
  outcome_ = request();
  // Told while the request still holds the gates: nothing else starts before the user has read it.
  if (outcome_ == PatOutcome::Stopped) Message(numbersCut_ ? kLoginStoppedMessage : kPatStoppedMessage);
}

bool PatAutomationDriver::Stopped() const { return services_.clock.StopRequested(); }

PatOutcome PatAutomationDriver::Start(PatStart mode) {
  Clock& clock = services_.clock;
  // Both numbers are digits (anything else would be typed as keys of their own).
  if (access_.patNum.size() != 8 || access_.passWord.size() != 4 || !AllDigits(access_.patNum) ||
      !AllDigits(access_.passWord)) {
    Message(kBadNumbersMessage);
    return PatOutcome::BadNumbers;
  }
  const fs::path folder = access_.patDir.empty() ? fs::path(".") : fs::path(access_.patDir);
  const fs::path executable = folder / version_.executable;
  std::error_code error;
  if (!fs::is_regular_file(executable, error)) {
    Message(access_.patDir + version_.notFound);
    return PatOutcome::NotFound;
  }
  if (EndsWithExe(version_.executable) && !services_.shell.CanRunWindowsPrograms()) {
    Message(access_.patDir + version_.notFound +
            "\nWindows用のプログラムを動かすには Wine が必要です。Wine をインストールしてください。");
    return PatOutcome::NeedsWine;
  }

  const SysClock::time_point now = clock.Now();
  const std::tm today = LocalTm(now);
  weekDay_ = today.tm_wday + 1;
  aprToDec_ = today.tm_mon + 1 >= 4;
  earlyDay_ = aprToDec_ && weekDay_ == 1;

  const std::optional<fs::path> report = FindVotingReport(folder);
  reportName_.clear();
  reportDate_.clear();
  fetchDue_ = false;
  if (report) {
    reportName_ = report->filename().string();
    if (const auto written = ModifiedAt(*report)) {
      reportDate_ = YyyyMmDd(*written);
      const auto due = DayStart(now) + std::chrono::hours(aprToDec_ ? 7 : 9);
      if (*written < due) fetchDue_ = true;
    }
  }

  if (version_.pauseBeforeRunningTest > 0) clock.Pause(version_.pauseBeforeRunningTest);
  if (Stopped()) return PatOutcome::Stopped;
  if (services_.windows.FindWindow(version_.mainTitle) != 0) {
    const PatOutcome closed = Close();
    if (closed == PatOutcome::Communicating || closed == PatOutcome::ForeignWindow || closed == PatOutcome::Stopped)
      return closed;
    clock.Pause(version_.pauseAfterClosing);
  }
  if (Stopped()) return PatOutcome::Stopped;

  services_.gate.patProcess = 0;
  if (!services_.shell.StartProgram(executable.string(), {}, WindowState::Normal)) {
    Message(executable.string() + " を起動できませんでした");
    return PatOutcome::StartFailed;
  }
  services_.gate.patProcess = services_.shell.LastStartedProcess();

  clock.Pause(access_.waitStart * version_.startStep);
  if (!Login()) return outcome_;
  clock.Pause(access_.waitSend * 500);
  // From here on a failing step is skipped: no secret is typed any more. A stop ends the request
  // before its next key (TypeIntoPat and every wait ask first).
  TypeIntoPat("{TAB}{ENTER}", *version_.loginTitle ? version_.loginTitle : version_.mainTitle);
  clock.Pause(100);
  if (Stopped()) return PatOutcome::Stopped;

  switch (mode) {
    case PatStart::AtProgramStart:
      FetchInWindow(earlyDay_);
      break;
    case PatStart::VotingOutlineAt9:
      FetchInWindow(false);
      break;
    case PatStart::VotingOutlineAt7:
      FetchInWindow(true);
      break;
    case PatStart::Plain:
      if (weekDay_ == 7 || weekDay_ == 1)
        FetchIfDue(earlyDay_ ? 7 : 9);
      else
        TypeIntoPat("{ENTER}", version_.mainTitle);
      break;
  }

  if (Stopped()) return PatOutcome::Stopped;
  CloseVenueGuide();
  if (Stopped()) return PatOutcome::Stopped;

  if (version_.activateAtEnd) {
    if (const WindowHandle main = OurWindow(version_.mainTitle)) services_.windows.Activate(main, kActivateTimeout);
  }

  if (const std::optional<fs::path> after = FindVotingReport(folder)) {
    const auto written = ModifiedAt(*after);
    if (written && YyyyMmDd(*written) != reportDate_ && services_.rebuildMeetings) services_.rebuildMeetings();
  }
  return PatOutcome::Done;
}

bool PatAutomationDriver::Login() {
  Clock& clock = services_.clock;
  WindowService& windows = services_.windows;
  // The login window of the version, or its main window when it has none.
  const std::string title = *version_.loginTitle ? version_.loginTitle : version_.mainTitle;
  // Only a window of the program just started takes the numbers, never another program's window
  // that carries the same title.
  WindowHandle login = 0;
  for (int attempt = 0; attempt < kLoginTries && !Stopped(); ++attempt) {
    login = OurWindow(title);
    if (login != 0) break;
    clock.Pause(1000);
  }
  const bool active = login != 0 && !Stopped() && windows.Activate(login, kActivateTimeout) && windows.IsActive(login);
  // A stop asked for while waiting for the window (or for its focus) ends the request here,
  // before any of the numbers.
  if (Stopped()) {
    outcome_ = PatOutcome::Stopped;
    return false;
  }
  if (!active) {
    std::string text = kNoLoginWindowMessage;
    if (login == 0 && OnlyForeignWindows(title)) text += "\n" + ForeignWindowMessage(title);
    Message(text);
    outcome_ = PatOutcome::NoLoginWindow;
    return false;
  }
  // SendKeys checks before every character that the login window is still the active one.
  const KeySequence secret = {KeyStroke::Text(access_.patNum), KeyStroke::Key("Tab"),
                              KeyStroke::Text(access_.passWord)};
  if (!windows.SendKeys(login, secret)) {
    // The service stops before the next character once a stop is asked for.
    if (Stopped()) {
      outcome_ = PatOutcome::Stopped;
      numbersCut_ = true;
      return false;
    }
    Message(kLoginWindowLostMessage);
    outcome_ = PatOutcome::LoginInterrupted;
    return false;
  }
  return true;
}

bool PatAutomationDriver::TypeIntoPat(const char* notation, const std::string& preferredTitle, bool preferredFirst) {
  if (Stopped()) return false;
  WindowService& windows = services_.windows;
  const auto intoPreferred = [&]() -> std::optional<bool> {
    const WindowHandle preferred = preferredTitle.empty() ? 0 : OurWindow(preferredTitle);
    if (preferred == 0) return std::nullopt;
    if (!windows.IsActive(preferred) && !windows.Activate(preferred, kActivateTimeout)) return std::nullopt;
    if (!windows.IsActive(preferred)) return std::nullopt;
    return windows.SendKeys(preferred, Keys(notation));
  };
  if (preferredFirst) {
    if (const auto sent = intoPreferred()) return *sent;
  }
  // A PAT window that is active now takes the keys (the software's own prompts come and go).
  for (const char* title : {version_.loginTitle, version_.mainTitle, version_.guideTitle}) {
    if (*title == '\0') continue;
    const WindowHandle window = OurWindow(title);
    if (window != 0 && windows.IsActive(window)) return windows.SendKeys(window, Keys(notation));
  }
  // Otherwise the preferred one is brought to the front first.
  if (const auto sent = intoPreferred()) return *sent;
  return false;
}

bool PatAutomationDriver::WithinToFive(int fromHour) const {
  const SysClock::time_point now = services_.clock.Now();
  const SysClock::time_point day = DayStart(now);
  return day + std::chrono::hours(fromHour) <= now && now <= day + std::chrono::hours(17);
}

void PatAutomationDriver::FetchIfDue(int fromHour) {
  if (WithinToFive(fromHour) && fetchDue_) {
    TypeIntoPat("{TAB}{ENTER}{TAB}{ENTER}", version_.mainTitle);
    Tusin();
  } else {
    TypeIntoPat("{ENTER}", version_.mainTitle);
  }
}

void PatAutomationDriver::FetchInWindow(bool sevenOClock) {
  if (!WithinToFive(sevenOClock ? 7 : 9)) return;
  TypeIntoPat("{TAB}{ENTER}", version_.mainTitle);
  services_.clock.ProcessEvents();
  TypeIntoPat("{TAB}{ENTER}", version_.mainTitle);
  Tusin();
}

void PatAutomationDriver::Tusin() {
  services_.clock.Pause(2000);
  for (int attempt = 0; attempt < kCommunicatingTries && !Stopped(); ++attempt) {
    if (OurWindow(kCommunicatingTitle) == 0) return;
    services_.clock.Pause(1000);
  }
}

void PatAutomationDriver::CloseVenueGuide() {
  Clock& clock = services_.clock;
  clock.Pause(500);
  WindowHandle guide = 0;
  for (int attempt = 0; attempt < kGuideTries && !Stopped(); ++attempt) {
    guide = OurWindow(version_.guideTitle);
    if (guide != 0) break;
    clock.Pause(200);
  }
  if (guide == 0) return;
  clock.Pause(100);
  TypeIntoPat("{ENTER}", version_.guideTitle, /*preferredFirst=*/true);
}

WindowHandle PatAutomationDriver::OurWindow(const std::string& title) {
  const std::int64_t process = services_.gate.patProcess;
  if (process <= 0) return 0;
  for (const WindowHandle window : services_.windows.FindWindows(title))
    if (services_.windows.BelongsToProcess(window, process)) return window;
  return 0;
}

bool PatAutomationDriver::OnlyForeignWindows(const std::string& title) {
  return services_.windows.FindWindow(title) != 0 && OurWindow(title) == 0;
}

PatOutcome PatAutomationDriver::Close() {
  WindowService& windows = services_.windows;
  // Any 通信 window keeps the software running: closing is left to the user (no key is sent).
  if (windows.FindWindow(kCommunicatingTitle) != 0) {
    Message(kCommunicatingMessage);
    return PatOutcome::Communicating;
  }
  if (OnlyForeignWindows(version_.mainTitle)) {
    Message(ForeignWindowMessage(version_.mainTitle));
    return PatOutcome::ForeignWindow;
  }
  const WindowHandle main = OurWindow(version_.mainTitle);
  if (main == 0) return PatOutcome::NotRunning;
  const bool active = !Stopped() && windows.Activate(main, kActivateTimeout) && windows.IsActive(main);
  if (Stopped()) return PatOutcome::Stopped;
  if (!active) return PatOutcome::NotRunning;
  windows.SendKeys(main, Keys("%{F4}"));
  services_.clock.Pause(100);
  if (Stopped()) return PatOutcome::Stopped;
  TypeIntoPat("y", version_.mainTitle);
  return Stopped() ? PatOutcome::Stopped : PatOutcome::Done;
}

PatDriverMakers PatAutomationMakers(PatAccessSource access, PatDriverServices services) {
  const auto maker = [access, services](const PatVersion& version) {
    return [access, services, &version]() -> std::unique_ptr<PatDriver> {
      return std::make_unique<PatAutomationDriver>(version, access(), services);
    };
  };
  PatDriverMakers makers;
  makers.pat50 = maker(kPat50);
  makers.pat98 = maker(kPat98);
  makers.pat95 = maker(kPat95);
  return makers;
}

}  // namespace tw
