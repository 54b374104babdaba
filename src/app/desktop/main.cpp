// tarnwick: the desktop program.
#include <QApplication>
#include <QFont>

#include <filesystem>
#include <memory>

#include "app/desktop/main_window.h"
#include "app/desktop/meetings_hook.h"
#include "core/startup.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_help_viewer.h"
#include "platform/qt/qt_shell.h"

namespace {

// Help pages beside the program when installed that way, else the source tree's.
std::filesystem::path HelpFolder(const char* argv0) {
  std::error_code ec;
  const auto beside = std::filesystem::absolute(argv0, ec).parent_path() / "help";
  if (std::filesystem::exists(beside / "index.html", ec)) return beside;
  return TW_HELP_DIR;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("tarnwick");
  // The Windows gothic the program was laid out with maps to the IPA gothic.
  QFont::insertSubstitution(QString::fromUtf8("ＭＳ ゴシック"), "IPAGothic");
  QFont::insertSubstitution(QString::fromUtf8("ＭＳ Ｐゴシック"), "IPAPGothic");
  QFont font(QString::fromUtf8("ＭＳ Ｐゴシック"), 9);
  QApplication::setFont(font);

  tw::AppState state;
  state.programFolder = tw::ProgramFolder();

  tw::QtDialogs dialogs(nullptr, [&state] { return state.AppTitle; });
  tw::QtClock clock;
  tw::QtShell shell;
  tw::QtHelpViewer help(HelpFolder(argv[0]), shell);
  std::unique_ptr<tw::MainWindow> window;

  tw::AppServices services{dialogs, clock, help, {}, {}, {}};
  services.ShowMainWindow = [&](tw::AppState& s) {
    window = std::make_unique<tw::MainWindow>(s, services);
    dialogs.SetParent(window.get());
    window->show();
  };

  services.LoadMeetings = tw::MakeLoadMeetingsHook([&window] { return window.get(); });

  if (tw::Main(state, services) == tw::StartResult::AlreadyRunning) return 0;
  if (!window) return 1;
  return QApplication::exec();
}
