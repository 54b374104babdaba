// tarnwick: the desktop program.
//   tarnwick                     starts on the program folder ($TARNWICK_HOME or ~/.local/share/tarnwick);
//                                with no settings file there it offers to open the bundled demo day
//   tarnwick --version           prints the version
//   tarnwick --screenshots DIR [--season ARCHIVES]
//                                starts, opens each window, writes one PNG per window into DIR, ends;
//                                with --season, also the season window over a folder of saved archives
#include <QApplication>
#include <QFont>
#include <QIcon>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/desktop/desktop_session.h"
#include "app/desktop/screenshots.h"
#include "core/shared_files.h"
#include "core/startup.h"
#include "core/version.h"
#include "platform/lzh/lzh_archiver.h"
#include "platform/qt/qt_beeper.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_help_viewer.h"
#include "platform/qt/qt_progress.h"
#include "platform/qt/qt_shell.h"
#include "automation/pat/pat_automation.h"
#include "automation/web/web_commands.h"
#include "platform/webdriver/webdriver_launcher.h"
#include "platform/x11/x11_window_service.h"

namespace {

// The desktop entry, the AppStream component and the icon share this name.
constexpr const char* kDesktopId = "org.tarnwick.Tarnwick";

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path screenshots;
  std::filesystem::path season;  // with --screenshots: a folder of saved archives for the season window
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::cout << "tarnwick " << tw::VersionText() << "\n";
      return 0;
    }
    if (std::strcmp(argv[i], "--screenshots") == 0 && i + 1 < argc) screenshots = argv[++i];
    if (std::strcmp(argv[i], "--season") == 0 && i + 1 < argc) season = argv[++i];
  }

  QApplication app(argc, argv);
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
  tw::QtHelpViewer help(tw::FindSharedFolder(self, "help", TW_HELP_DIR), shell);
  tw::QtProgress progress;
  tw::QtBeeper beeper;
  tw::LzhArchiver archiver;
  tw::X11WindowService windows;  // the display of $DISPLAY, opened when first asked

  tw::AppServices services{dialogs, clock, help, {}, {}, {}};
  // The PAT software, driven through the windows of the X display; one request at a time. A new
  // voting report rebuilds the meeting list from the source the settings choose.
  tw::PatRequestGate patGate;
  services.patDrivers = tw::PatAutomationMakers(state, {windows, shell, clock, dialogs, patGate, [&] {
                                                          if (services.LoadMeetings)
                                                            services.LoadMeetings(state, state.settings.KsInfo);
                                                        }});
  tw::MainWindowServices more{beeper, progress, archiver, shell};
  more.windows = &windows;
  tw::DesktopSession session(services, more);
  // The iPAT and A-PAT logins in a Chromium window driven through ChromeDriver.
  tw::WebDriverLauncher browsers;
  tw::WebLogins webLogins(state.settings, {browsers, clock, dialogs, [&session] {
                                             if (tw::MainWindow* window = session.Window()) {
                                               window->raise();
                                               window->activateWindow();
                                             }
                                           }});
  for (auto& command : webLogins.Commands()) more.extraCommands.push_back(std::move(command));
  session.onWindowMade = [&](tw::MainWindow& window) {
    dialogs.SetParent(&window);
    progress.SetMainWindow(&window);
  };

  if (tw::Main(state, services) == tw::StartResult::AlreadyRunning) return 0;
  if (session.Window() == nullptr) return 1;
  if (!screenshots.empty()) return tw::WriteScreenshots(session, state, screenshots, season) ? 0 : 1;
  // A close that arrived while start-up still ran (the progress window lets events through) asked
  // to leave a loop that was not running yet: the end has already been run, so do not start one.
  if (session.Window()->Ended()) return 0;
  return QApplication::exec();
}
