#pragma once
// Outside things started on request: the voting-support program of the user's PAT version, the
// companion spreadsheet tool, the help pages and the web links of the help menu.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace tw {

struct AppState;
struct Settings;
class Clock;
class Dialogs;
class HelpViewer;
class Shell;
class WindowService;

// One row of the launcher table: the program and the window title that shows it is running.
struct SupportProgram {
  std::filesystem::path executable;
  std::string windowTitle;
};

// Rows 0-2: the voting-support programs of PAT types 0, 1 and 2; row 3: the one of PAT type 3
// (reachable only through the settings file); row 4: the companion spreadsheet tool "Quillet".
// Rows 0, 1, 3, 4 lie in the program folder, row 2 in the PAT folder (which ends in a separator
// or is empty: then the current folder). nullopt for any other index.
std::optional<SupportProgram> SupportProgramFor(int index, const std::filesystem::path& programFolder,
                                                const std::string& patDir);

enum class LaunchOutcome {
  NoSuchRow,     // an index outside the table: nothing happens
  Activated,     // its window was there and was brought to the front
  AlreadyShown,  // its window was there but would not take the focus
  Started,       // the program was started
  StartFailed,   // the desktop could not start it
  NotFound,      // the program is not there: message
  NeedsWine,     // a Windows program and Wine is not installed: message
};

struct LauncherServices {
  WindowService& windows;
  Shell& shell;
  Dialogs& dialogs;
  Clock& clock;
};

// How long activating a running copy may wait for it to take the focus.
inline constexpr std::chrono::milliseconds kActivateTimeout{1500};

// LaunchSupportProgram(index): when the program's file is there, a window with its exact title is
// looked for; a running copy is brought to the front, otherwise the program is started from its
// folder, minimised. A program whose name ends in ".exe" needs Wine. A missing program, or a
// Windows program without Wine, is reported with its full path and " が見つかりません".
LaunchOutcome LaunchSupportProgram(int index, const AppState& state, LauncherServices& services);

// The messages of LaunchSupportProgram.
std::string ProgramNotFoundMessage(const std::filesystem::path& executable);
std::string WineNeededMessage(const std::filesystem::path& executable);

// ShowHelp(0): the help pages' contents; ShowHelp(1): the keyword index. Other values do nothing.
void ShowHelp(int which, HelpViewer& help);

// OpenWebLink(index): 0 the JRA site, 3 the home page, 4 a new mail to the support address, each
// from the settings, opened by OpenAddress. True when the desktop opened it.
bool OpenWebLink(int index, const Settings& settings, Shell& shell, Dialogs& dialogs);

// Hands an address to the desktop's browser or mail program. Only an openable address
// (IsOpenableAddress) is handed over, any other is refused with AddressRefusedMessage; when the
// desktop cannot open it, AddressNotOpenedMessage says so. True when it was opened.
bool OpenAddress(const std::string& address, Shell& shell, Dialogs& dialogs);

// The setting behind a link index; nullptr for an index that names no link.
const std::string* WebLinkFor(int index, const Settings& settings);

// Whether an address may be handed to the desktop: scheme http or https with a host, or mailto,
// and no blank or control character anywhere.
bool IsOpenableAddress(const std::string& address);

// The message that refuses an address, which it shows as ShownAddress does.
std::string AddressRefusedMessage(const std::string& address);
// An address as a message shows it: without any user name or password it carries, with control
// characters escaped ("\x0A").
std::string ShownAddress(const std::string& address);
// The message when the desktop could not open an openable address (no browser or mail program).
std::string AddressNotOpenedMessage(const std::string& address);

}  // namespace tw
