/*
 * Runs the program's start and end. Main takes the single-instance lock, creates Txt/, may prepare
 * a demo day, reads the settings, then fills and shows the main window. EndProcess stores the
 * window position, writes the settings and closes help and the PAT software. Main must run first:
 * OfferDemoDay needs the lock that Main keeps in state.instanceLock, and the settingsWritable flag
 * that Main sets decides whether EndProcess reports a failed write. Each step after the settings
 * read runs inside Try, so one failing step does not stop the ones after it.
 */
#include "program/startup.h"

#include <algorithm>

#include "base/version.h"
#include "program/demo_home.h"
#include "program/folders.h"

namespace tw {
namespace {

// Steps after the settings are read never stop start-up: a failing step is skipped.
template <typename Step>
void Try(Step&& step) {
  // Any exception, of any type, is swallowed here.
  try {
    step();
  } catch (...) {
  }
}

// Negative twips become 0 and anything above 32767 becomes 32767, e.g. -120 gives 0 and 40000
// gives 32767, so the cast to 16 bits never wraps.
std::int16_t StoredPosition(int twips) { return static_cast<std::int16_t>(std::clamp(twips, 0, 32767)); }

}  // namespace

StartResult Main(AppState& state, AppServices& services) {
  services.clock.ProcessEvents();

  // The lock is taken before anything is read or written, so a refused start leaves the folder
  // untouched.
  auto attempt = InstanceLock::Acquire(state.programFolder);
  if (attempt.outcome == InstanceLock::Outcome::HeldByAnother) {
    services.dialogs.ShowMessage(kAlreadyRunningMessage, "", MessageIcon::None, MessageButtons::Ok);
    return StartResult::AlreadyRunning;
  }
  if (attempt.outcome == InstanceLock::Outcome::Unavailable) {
    services.dialogs.ShowMessage(kLockUnavailableMessage + attempt.error, "", MessageIcon::Error, MessageButtons::Ok);
    return StartResult::LockUnavailable;
  }
  // The lock is held in state for the whole run, and OfferDemoDay checks for it.
  state.instanceLock = std::move(attempt.lock);

  std::string txt = state.TxtFolder().string();
  EnsureTrailingSeparator(txt);
  if (!FolderExists(txt)) CreateFolderPath(txt);

  // This runs before ReadSettings, so settings written by a prepared demo day are the ones read.
  OfferDemoDay(state, services);

  const SettingsReadResult read = ReadSettings(state.SettingsFile(), state.settings);
  if (read.status == SettingsReadStatus::Unreadable) {
    // Clearing this flag keeps EndProcess from reporting a second time that the file could not be
    // saved.
    state.settingsWritable = false;
    services.dialogs.ShowMessage(SettingsUnreadableMessage(read.error), "", MessageIcon::Warning, MessageButtons::Ok);
  }
  state.VersionText = VersionText();
  state.PatDir = state.settings.PatDir();
  state.OddsDir = state.settings.OddsDir();
  state.SaveDir = state.settings.SaveDir();
  state.AppTitle = AppTitleFor(state.settings.PatType);

  MainWindowState& window = state.mainWindow;
  // Each window step has its own Try, so a failure in one still lets the later ones run.
  Try([&] { window.statusPanels = BuildStatusPanels(StatusDateText(services.clock.Now()), state.VersionText); });
  Try([&] {
    window.combo2Items = Combo2Items();
    window.combo2Index = 0;
  });
  Try([&] {
    window.caption = state.AppTitle;
    window.topTwips = state.settings.frmMainTop;
    window.leftTwips = state.settings.frmMainLeft;
    window.visible = true;
    if (services.ShowMainWindow) services.ShowMainWindow(state);
  });
  Try([&] {
    if (services.LoadMeetings) services.LoadMeetings(state, state.settings.KsInfo);
  });
  Try([&] {
    // Only Kido 1 starts the PAT software, and nothing happens when no driver is created for
    // PatType.
    if (state.settings.Kido != 1) return;
    if (auto driver = CreatePatDriver(services.patDrivers, state.settings.PatType))
      driver->StartPat(PatStart::AtProgramStart);
  });
  return StartResult::Running;
}

bool OfferDemoDay(AppState& state, AppServices& services) {
  // Preparing writes the program folder, so it needs the folder's lock.
  if (!state.instanceLock) return false;
  std::error_code ec;
  // With an error code these checks report failure as false instead of throwing, so a folder that
  // cannot be checked means no offer.
  if (state.demoFolder.empty() || !std::filesystem::is_directory(state.demoFolder, ec)) return false;
  // A settings file that exists (even one that cannot be read) means this is not a first start.
  if (std::filesystem::exists(std::filesystem::symlink_status(state.SettingsFile(), ec))) return false;
  if (services.dialogs.ShowMessage(kOpenDemoDayQuestion, "", MessageIcon::Question, MessageButtons::YesNo) !=
      MessageResult::Yes)
    return false;
  const DemoHomeResult prepared = PrepareDemoHomeLocked(state.demoFolder, state.programFolder);
  if (!prepared.ok) {
    services.dialogs.ShowMessage(kDemoDayFailedMessage + prepared.error, "", MessageIcon::Warning, MessageButtons::Ok);
    return false;
  }
  return true;
}

void StoreMainWindowPosition(AppState& state) {
  if (state.mainWindow.state != WindowShowState::Normal) return;
  state.settings.frmMainTop = StoredPosition(state.mainWindow.topTwips);
  state.settings.frmMainLeft = StoredPosition(state.mainWindow.leftTwips);
}

SettingsWriteResult EndProcess(AppState& state, AppServices& services) {
  // The position goes into the settings first, so SaveSettings writes it.
  StoreMainWindowPosition(state);
  SettingsWriteResult written = SaveSettings(state);
  // A file that was not read at start was already reported then and is left alone now.
  if (!written.ok && state.settingsWritable)
    services.dialogs.ShowMessage("設定ファイルを保存できませんでした。\n" + written.error, "", MessageIcon::Warning,
                                 MessageButtons::Ok);
  // Help and the PAT software are closed after the write, even when the write failed.
  services.help.Close();
  if (state.settings.PatEnd == 1)
    if (auto driver = CreatePatDriver(services.patDrivers, state.settings.PatType)) driver->ClosePat();
  return written;
}

}  // namespace tw
