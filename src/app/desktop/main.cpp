// tarnwick: the desktop program.
//   tarnwick                     starts on the program folder ($TARNWICK_HOME or ~/.local/share/tarnwick);
//                                with no settings file there it offers to open the bundled demo day
//   tarnwick --help | --version  prints the usage or the version (no display needed)
//   tarnwick --screenshots DIR [--season ARCHIVES]
//                                starts, opens each window, writes one PNG per window into DIR, ends;
//                                with --season, also the season window over a folder of saved archives
#include <QApplication>
#include <QFont>
#include <QIcon>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/desktop/command_line.h"
#include "app/desktop/desktop_session.h"
#include "app/desktop/qt_translations.h"
#include "app/desktop/screenshots.h"
#include "automation/gate/automation_gate.h"
#include "automation/pat/pat_automation.h"
#include "automation/web/web_commands.h"
#include "platform/lzh/lzh_archiver.h"
#include "platform/qt/qt_beeper.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_help_viewer.h"
#include "platform/qt/qt_progress.h"
#include "platform/qt/qt_shell.h"
#include "platform/webdriver/webdriver_launcher.h"
#include "platform/x11/x11_window_service.h"
#include "program/launcher/launcher.h"
#include "program/pat_access.h"
#include "program/shared_files.h"
#include "program/startup.h"

namespace {

// The desktop entry, the AppStream component and the icon share this name.
constexpr const char* kDesktopId = "org.tarnwick.Tarnwick";

}  // namespace

int main(int argc, char** argv) {
  // The command line first: --help and --version need no display, and neither does a refusal.
  const tw::DesktopCommandLine line = tw::ParseDesktopCommandLine({argv, argv + argc}, std::cout, std::cerr);
  if (line.exitCode) return *line.exitCode;
  const std::string noDisplay =
      tw::DisplayProblem(tw::QtPlatformName(line.options, std::getenv("QT_QPA_PLATFORM")), std::getenv("DISPLAY"));
  if (!noDisplay.empty()) {
    std::cerr << noDisplay << "\n";
    return tw::kExitNoDisplay;
  }
  const std::filesystem::path& screenshots = line.options.screenshots;
  const std::filesystem::path& season = line.options.season;

  QApplication app(argc, argv);
  tw::InstallQtTranslations(app);  // Qt's buttons and dialogs in Japanese
  QApplication::setApplicationName("tarnwick");
  QApplication::setDesktopFileName(kDesktopId);
  QApplication::setWindowIcon(QIcon::fromTheme(kDesktopId));
  // The Windows gothic the program was laid out with maps to the IPA gothic.
  QFont::insertSubstitution(QString::fromUtf8("ＭＳ ゴシック"), "IPAGothic");
  QFont::insertSubstitution(QString::fromUtf8("ＭＳ Ｐゴシック"), "IPAPGothic");
  QApplication::setFont(QFont(QString::fromUtf8("ＭＳ Ｐゴシック"), 9));

  tw::AppState state;
  state.programFolder = tw::ProgramFolder();
  // Installed: PREFIX/share/tarnwick/{help,demo} beside PREFIX/bin; run from the build folder: the source tree.
  const std::filesystem::path self = tw::RunningProgramFile();
  // Drawing screenshots asks nothing: it draws whatever day the program folder has.
  if (screenshots.empty()) state.demoFolder = tw::FindSharedFolder(self, "demo", TW_DEMO_DIR);

  tw::QtDialogs dialogs(nullptr, [&state] { return state.AppTitle; });
  tw::QtClock clock;
  tw::QtShell shell;
  // The help window; its links to the web go to the browser, as the help menu's links do.
  tw::QtHelpViewer help(tw::FindSharedFolder(self, "help", TW_HELP_DIR), dialogs,
                        [&](const std::string& address) { tw::OpenAddress(address, shell, dialogs); });
  tw::QtProgress progress;
  tw::QtBeeper beeper;
  tw::LzhArchiver archiver;
  // The display of $DISPLAY, opened when first asked; its waits keep the windows live.
  tw::X11WindowService windows(clock);
  // One automation at a time (the PAT software, the browser logins), shown in a progress window of
  // its own (a meeting list rebuilt at the end of a PAT start uses the other one) with a 中止 button.
  tw::QtProgress automationProgress;
  tw::AutomationGate automations(clock, &automationProgress);

  tw::AppServices services{dialogs, clock, help, {}, {}, {}};
  // The PAT software, driven through the windows of the X display; one request at a time. A new
  // voting report rebuilds the meeting list from the source the settings choose.
  tw::PatRequestGate patGate;
  patGate.automations = &automations;
  services.patDrivers =
      tw::PatAutomationMakers(tw::PatAccessOf(state), {windows, shell, clock, dialogs, patGate, [&] {
                                                         if (services.LoadMeetings)
                                                           services.LoadMeetings(state, state.settings.KsInfo);
                                                       }});
  tw::MainWindowServices more{beeper, progress, archiver, shell};
  more.windows = &windows;
  more.automations = &automations;
  tw::DesktopSession session(services, more);
  // The iPAT and A-PAT logins in a Chromium window driven through ChromeDriver. Made at the start
  // and destroyed at the end, the launcher removes each time the temporary profiles of browsers that
  // have ended (the windows left to the user may outlive the program).
  tw::WebDriverLauncher browsers({}, clock);
  tw::WebLogins webLogins(state.settings, {browsers, clock, dialogs,
                                           [&session] {
                                             if (tw::MainWindow* window = session.Window()) {
                                               window->raise();
                                               window->activateWindow();
                                             }
                                           },
                                           &automations});
  for (const auto& [command, web] : tw::kWebMenuCommands)
    more.extraCommands.emplace_back(command, [&webLogins, web = web] { webLogins.Run(web); });
  session.onWindowMade = [&](tw::MainWindow& window) {
    dialogs.SetParent(&window);
    progress.SetMainWindow(&window);
    automationProgress.SetMainWindow(&window);
  };

  switch (tw::Main(state, services)) {
    case tw::StartResult::AlreadyRunning:
      return 0;
    case tw::StartResult::LockUnavailable:
      return 1;
    case tw::StartResult::Running:
      break;
  }
  if (session.Window() == nullptr) return 1;
  if (!screenshots.empty()) return tw::WriteScreenshots(session, state, screenshots, season) ? 0 : 1;
  // A close that arrived while start-up still ran (the progress window lets events through) asked
  // to leave a loop that was not running yet: the end has already been run, so do not start one.
  if (session.Window()->Ended()) return 0;
  // Bets left unsaved by a crash or a power cut are offered back; from now on the list is kept.
  session.MainModel()->StartKeepingBets();
  return QApplication::exec();
}
