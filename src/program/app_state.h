#pragma once
// The process-wide state of one run, owned by the application core and passed where needed.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "automation/pat_driver/pat_driver.h"
#include "base/settings/settings.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/help_viewer.h"
#include "platform/progress.h"
#include "platform/shell.h"
#include "program/instance_lock.h"
#include "program/main_window_state.h"

namespace tw {

struct AppState {
  std::filesystem::path programFolder;  // holds Tarnwick.ini, Txt/ and the instance lock
  // The bundled demo day (installed or in the source tree); empty when there is none. A first start
  // without a settings file offers to set the program folder up on it.
  std::filesystem::path demoFolder;
  std::optional<InstanceLock> instanceLock;  // held for the whole run
  Settings settings;
  // False when Tarnwick.ini exists but could not be read at start: the file is then never written
  // over, so the user's folders and numbers in it are not replaced with blank settings.
  bool settingsWritable = true;
  // Copies of the folders in settings (each ends in a separator when not empty).
  std::string PatDir;
  std::string OddsDir;
  std::string SaveDir;
  std::string AppTitle;
  std::string VersionText;
  MainWindowState mainWindow;

  std::filesystem::path SettingsFile() const { return SettingsFilePath(programFolder); }
  std::filesystem::path TxtFolder() const { return programFolder / "Txt"; }
};

// Writes the settings file (at the end and on the settings dialog's OK), unless it could not be
// read at start; then it is left as it is and the refusal is returned.
SettingsWriteResult SaveSettings(const AppState& state);

// The platform services and the hooks of later subsystems that start-up and end use.
struct AppServices {
  Dialogs& dialogs;
  Clock& clock;
  HelpViewer& help;
  PatDriverMakers patDrivers;
  // Builds the meeting list (0: from the voting reports, 1: from the odds files).
  std::function<void(AppState& state, int ksInfo)> LoadMeetings;
  // Shows the main window drawn from state.mainWindow.
  std::function<void(AppState& state)> ShowMainWindow;
};

// The program folder: $TARNWICK_HOME when set and not empty, otherwise ~/.local/share/tarnwick.
std::filesystem::path ProgramFolder();
std::filesystem::path ProgramFolderFrom(const char* tarnwickHome, const char* home);

// "Tarnwick for PAT" + " v50" (0), "98/95" (1), "95" (2), nothing for any other value.
std::string AppTitleFor(int patType);

}  // namespace tw
