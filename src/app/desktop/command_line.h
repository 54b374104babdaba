#pragma once
// The desktop program's own command line, read before anything needs the display: --help and
// --version answer without one, a wrong command line is refused with one line, and a start
// without an X display says so instead of ending in Qt's abort.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tw {

// Exit statuses of the command line.
inline constexpr int kExitUsage = 2;      // an unknown option, a missing or wrong value
inline constexpr int kExitNoDisplay = 1;  // the windows have nowhere to be shown

struct DesktopOptions {
  std::filesystem::path screenshots;  // --screenshots DIR: draw every window into DIR and end
  std::filesystem::path season;       // --season DIR: with --screenshots, the season over DIR's archives
  std::string platform;               // Qt's own -platform NAME, when given
};

struct DesktopCommandLine {
  DesktopOptions options;
  // Set when the program ends here: 0 after --help or --version, kExitUsage after a usage error.
  std::optional<int> exitCode;
};

// Reads the arguments (arguments[0] is the program). --help/-h prints the usage and --version the
// version on out; a usage error prints one line "tarnwick: ..." on err. Qt's own options (-platform,
// -display, -style, ...) are accepted and left for Qt. Needs no display.
DesktopCommandLine ParseDesktopCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                                           std::ostream& err);

// The platform Qt will draw on: the -platform option, else $QT_QPA_PLATFORM, else "xcb" (this
// program's desktop is X11); only the name, without the arguments after ':'.
std::string QtPlatformName(const DesktopOptions& options, const char* qpaEnvironment);

// Why the windows cannot be shown: one line to print, empty when they can. Only the X11 platform
// needs a display: none named by $DISPLAY, or one that does not answer.
std::string DisplayProblem(const std::string& platform, const char* displayEnvironment);

}  // namespace tw
