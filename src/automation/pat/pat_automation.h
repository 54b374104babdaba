#pragma once
// The drivers of the three PAT software versions (PAT50, PAT98, PAT95): one sequence, with what
// differs between the versions held as data in PatVersion.
//
// Safety: keys go only to windows of the PAT software that this program started (or of the
// processes that it started), as the display server names their owner; a window of another
// program with the same title is left alone, and the user is told. The subscriber number and PIN
// are typed only into the login window (or the main window for a version without one) after
// activating it and finding it the active window; every later keystroke goes only to a PAT window
// that is active at that moment (it is skipped otherwise). One request runs at a time: a second
// one is refused with a message (and, with the run's automation gate, while a browser login runs
// too). The program's windows stay live during every wait; the user may stop the request there
// (the clock's stop): nothing more is typed, not the rest of a number either, and the user is
// told.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "automation/pat_driver/pat_driver.h"
#include "platform/window_service.h"

namespace tw {

class AutomationGate;
class Clock;
class Dialogs;
class Shell;
class WindowService;

struct PatVersion {
  const char* name;            // "PAT50"
  const char* executable;      // in the PAT folder
  const char* notFound;        // shown after the PAT folder when the executable is missing
  const char* mainTitle;       // running test and close
  const char* loginTitle;      // empty: the version has none (the login goes to the main window)
  const char* guideTitle;      // the venue guide shown after the login
  int pauseBeforeRunningTest;  // ms
  int pauseAfterClosing;       // ms, after closing a running copy
  int startStep;               // ms, times WaitStart
  bool activateAtEnd;          // bring the PAT window to the front at the end
};

extern const PatVersion kPat50;
extern const PatVersion kPat98;
extern const PatVersion kPat95;

// The title of the window shown while the PAT software communicates.
inline constexpr const char* kCommunicatingTitle = "通信";

// Messages.
inline constexpr const char* kBadNumbersMessage = "ＰＡＴの番号が不正です";
inline constexpr const char* kCommunicatingMessage = "通信中ですPATを手動で終了してください";
inline constexpr const char* kNoLoginWindowMessage =
    "PATのログイン画面が見つからないため、加入者番号と暗証番号を入力しませんでした。";
inline constexpr const char* kLoginWindowLostMessage =
    "PATのログイン画面が前面から外れたため、加入者番号と暗証番号の入力を中止しました。";
inline constexpr const char* kBusyMessage = "PATの操作を実行中です。終わってからもう一度操作してください。";
inline constexpr const char* kPatStoppedMessage = "PATの操作を中止しました。";
// When the stop came while (or just before) the numbers were typed.
inline constexpr const char* kLoginStoppedMessage =
    "PATの操作を中止しました。加入者番号と暗証番号は最後まで入力していません。";
// What the progress window says while a request runs.
inline constexpr const char* kPatStartLabel = "PATを起動しています";
inline constexpr const char* kPatCloseLabel = "PATを終了しています";
// Shown when a window with a PAT title belongs to a program that this program did not start.
std::string ForeignWindowMessage(const std::string& title);

// Shared by every driver of one run: whether a request is running, and the PAT software that a
// driver of this run started last (only its windows, and those of its descendants, ever get keys).
struct PatRequestGate {
  bool busy = false;
  std::int64_t patProcess = 0;
  // The gate of every automation of the run (the browser logins too), when there is one: a request
  // holds it while it runs, which shows the progress window with its 中止 button.
  AutomationGate* automations = nullptr;
};

// What one request needs from the settings (copied when the driver is made).
struct PatAccess {
  std::string patDir;  // ends in a separator, or empty
  std::string patNum;
  std::string passWord;
  int waitStart = 0;
  int waitSend = 0;
};

struct PatDriverServices {
  WindowService& windows;
  Shell& shell;
  Clock& clock;
  Dialogs& dialogs;
  PatRequestGate& gate;
  // Rebuilds the meeting list (from the source the settings choose) after the voting report changed.
  std::function<void()> rebuildMeetings;
};

// How a request ended (for tests and callers that care; the user sees the messages).
enum class PatOutcome {
  Done,
  Busy,
  BadNumbers,
  NotFound,
  NeedsWine,
  StartFailed,
  NoLoginWindow,
  LoginInterrupted,
  Communicating,
  NotRunning,
  ForeignWindow,  // a window with a PAT title belongs to another program: nothing was typed
  Stopped,        // the user stopped the request: nothing was typed after that
};

class PatAutomationDriver : public PatDriver {
 public:
  PatAutomationDriver(const PatVersion& version, PatAccess access, PatDriverServices services);

  void StartPat(PatStart mode) override;
  void ClosePat() override;
  // Waits while the PAT software communicates (the 通信 window is shown), about six minutes at most.
  void Tusin();

  PatOutcome lastOutcome() const { return outcome_; }

 private:
  struct Busy;
  // Runs the request while holding the gates; a stopped request tells the user.
  void Run(const char* label, const std::function<PatOutcome()>& request);
  PatOutcome Start(PatStart mode);
  PatOutcome Close();
  bool WithinToFive(int fromHour) const;
  void FetchIfDue(int fromHour);
  void FetchInWindow(bool sevenOClock);
  void CloseVenueGuide();
  // Types keys (fixed notation) into the PAT window that is active, else into the window titled
  // `preferredTitle` after activating it (with preferredFirst, that window is tried first). False,
  // nothing typed, when no window of the PAT software is or becomes the active window.
  bool TypeIntoPat(const char* notation, const std::string& preferredTitle, bool preferredFirst = false);
  bool Login();
  void Message(const std::string& text);
  // The topmost window titled `title` of the PAT software that this run started; 0 when none.
  WindowHandle OurWindow(const std::string& title);
  // Whether a window titled `title` is on the desktop but none of them is ours.
  bool OnlyForeignWindows(const std::string& title);
  // Whether the user asked the request to stop.
  bool Stopped() const;

  const PatVersion& version_;
  PatAccess access_;
  PatDriverServices services_;
  PatOutcome outcome_ = PatOutcome::Done;
  // Fields of the request.
  std::string reportName_;
  std::string reportDate_;
  int weekDay_ = 0;
  bool aprToDec_ = false;
  bool earlyDay_ = false;
  bool fetchDue_ = false;
  bool numbersCut_ = false;  // the stop came while the numbers were being typed
};

// The first file of the folder named "Uy-?.jra" (any letter case), in name order; nullopt when none.
std::optional<std::filesystem::path> FindVotingReport(const std::filesystem::path& folder);

// What a driver reads from the settings, asked for when a driver is made (for each request), so
// that a change in the settings dialog counts from the next request on.
using PatAccessSource = std::function<PatAccess()>;

// Makers of the three drivers over the settings and the services.
PatDriverMakers PatAutomationMakers(PatAccessSource access, PatDriverServices services);

}  // namespace tw
