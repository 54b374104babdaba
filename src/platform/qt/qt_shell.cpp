/*
 * Hands addresses and files to the desktop and starts other programs detached. CommandFor builds
 * the command line, putting wine in front of a ".exe" when Wine is available. StartProgram runs
 * that command in the program's own folder and records the started process id, which is left at 0
 * when starting fails.
 */
#include "platform/qt/qt_shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/qt/qt_text.h"

namespace tw {
namespace {

// Case-insensitive, so "SETUP.EXE" counts too.
bool EndsWithExe(const std::string& program) {
  if (program.size() < 4) return false;
  std::string tail = program.substr(program.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".exe";
}

}  // namespace

bool QtShell::OpenUrl(const std::string& url) {
  const QUrl target(Q(url), QUrl::StrictMode);
  // Strict parsing plus a required scheme: "example.org" with no scheme is refused rather than
  // guessed at.
  if (!target.isValid() || target.scheme().isEmpty()) return false;
  return QDesktopServices::openUrl(target);
}

bool QtShell::OpenInTextEditor(const std::string& path) {
  // Needs xdg-open on PATH and a file that exists; otherwise false, with nothing started.
  const QString opener = QStandardPaths::findExecutable("xdg-open");
  if (opener.isEmpty() || !QFileInfo::exists(Q(path))) return false;
  return QProcess::startDetached(opener, {Q(path)});
}

std::vector<std::string> QtShell::CommandFor(const std::string& program, const std::vector<std::string>& arguments,
                                             bool wineAvailable) {
  std::vector<std::string> command;
  // For example, ("/a/b.exe", {"-x"}, true) gives {"wine", "/a/b.exe", "-x"}; with false it gives
  // an empty command.
  if (EndsWithExe(program)) {
    if (!wineAvailable) return {};
    command.push_back("wine");
  }
  command.push_back(program);
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

bool QtShell::CanRunWindowsPrograms() { return !QStandardPaths::findExecutable("wine").isEmpty(); }

bool QtShell::StartProgram(const std::string& program, const std::vector<std::string>& arguments, WindowState) {
  const std::vector<std::string> command = CommandFor(program, arguments, CanRunWindowsPrograms());
  if (command.empty()) return false;
  QStringList args;
  // Everything after command[0] becomes an argument, so with wine the program path is wine's first
  // argument.
  for (std::size_t i = 1; i < command.size(); ++i) args << Q(command[i]);
  // Programs written for Windows expect to start in their own folder.
  const QString workingFolder = QFileInfo(Q(program)).absolutePath();
  qint64 process = 0;
  // Cleared first, so a failed start leaves no earlier process id behind.
  lastProcess_ = 0;
  if (!QProcess::startDetached(Q(command[0]), args, workingFolder, &process)) return false;
  lastProcess_ = process;
  return true;
}

}  // namespace tw
