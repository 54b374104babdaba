/*
 * Parses the desktop program's command line with QCommandLineParser and returns either an exit
 * code (help, version or a usage error) or the chosen options. Qt's own options are declared
 * hidden so the parser accepts them, while Qt still reads them from argv. QtPlatformName picks the
 * Qt platform from the option, then from the environment value, then falls back to xcb, and
 * DisplayProblem reports, for xcb alone, whether an X display can be opened.
 */
#include "app/desktop/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <ostream>

#include "base/version.h"
#include "platform/qt/qt_text.h"

// Last: Xlib's macros (None, Bool, Status) must not meet the Qt headers.
#include <X11/Xlib.h>

namespace tw {
namespace {

constexpr const char* kProgram = "tarnwick";

// Qt's own options of a widget program on X11 (QGuiApplication, QApplication, the xcb platform):
// accepted here and left in argv for Qt, which reads them when the application is made.
struct QtOption {
  const char* name;
  bool takesValue;
};
// Every Qt option must be declared, or parse would reject it as unknown; takesValue says whether
// the next word is its value, as in "-platform offscreen".
constexpr QtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},        {"qwindowtitle", true},  {"session", true},
    {"display", true},         {"geometry", true},           {"style", true},         {"stylesheet", true},
    {"reverse", false},        {"widgetcount", false},       {"nograb", false},       {"dograb", false},
    {"sync", false},
};

// Prints, for example, "tarnwick: unexpected argument 'x' (see 'tarnwick --help')".
void UsageError(std::ostream& err, const std::string& what) {
  err << kProgram << ": " << what << " (see '" << kProgram << " --help')\n";
}

}  // namespace

DesktopCommandLine ParseDesktopCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                                           std::ostream& err) {
  QCommandLineParser parser;
  // Single-dash words are options as Qt writes its own (-platform offscreen); -h still asks for help.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(
      "Odds analysis and betting support for JRA horse races: the desktop program.\n"
      "Starts on the program folder ($TARNWICK_HOME, or ~/.local/share/tarnwick).");
  const QCommandLineOption help(QStringList{"h", "help"}, "Print this help and exit.");
  const QCommandLineOption version("version", "Print the version and exit.");
  const QCommandLineOption screenshots("screenshots",
                                       "Start on the program folder's day, draw every window into DIR as one PNG "
                                       "file per window, and exit.",
                                       "DIR");
  const QCommandLineOption season("season",
                                  "With --screenshots: also draw the season window over the saved archives "
                                  "in ARCHIVES.",
                                  "ARCHIVES");
  parser.addOptions({help, version, screenshots, season});
  for (const QtOption& qt : kQtOptions) {
    QCommandLineOption option(qt.name, "Qt's own option.");
    if (qt.takesValue) option.setValueName("VALUE");
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }

  DesktopCommandLine line;
  QStringList args;
  for (const std::string& argument : arguments) args << Q(argument);
  // The parser treats the first word as the executable, so an empty list is given the program
  // name.
  if (args.isEmpty()) args << kProgram;
  // Unknown options and options missing their value end here, before help or version is looked at.
  if (!parser.parse(args)) {
    UsageError(err, S(parser.errorText()));
    line.exitCode = kExitUsage;
    return line;
  }
  if (parser.isSet(help)) {
    // The help text's "<executable_name>" placeholder is replaced with the program name before
    // printing.
    out << S(parser.helpText().replace("<executable_name>", kProgram));
    line.exitCode = 0;
    return line;
  }
  if (parser.isSet(version)) {
    out << kProgram << " " << VersionText() << "\n";
    line.exitCode = 0;
    return line;
  }
  // Help and version are answered before this check, so "--help extra" still prints the help.
  if (!parser.positionalArguments().isEmpty()) {
    UsageError(err, "unexpected argument '" + S(parser.positionalArguments().first()) + "'");
    line.exitCode = kExitUsage;
    return line;
  }
  // An empty value such as "--screenshots=" is refused, and the message uses the option's first
  // name, as in "--season needs a folder".
  for (const QCommandLineOption* folder : {&screenshots, &season}) {
    if (parser.isSet(*folder) && parser.value(*folder).isEmpty()) {
      UsageError(err, "--" + S(folder->names().first()) + " needs a folder");
      line.exitCode = kExitUsage;
      return line;
    }
  }
  if (parser.isSet(season) && !parser.isSet(screenshots)) {
    UsageError(err, "--season is only for --screenshots");
    line.exitCode = kExitUsage;
    return line;
  }
  // Options that are not set read as empty strings.
  line.options.screenshots = S(parser.value(screenshots));
  line.options.season = S(parser.value(season));
  line.options.platform = S(parser.value("platform"));
  return line;
}

std::string QtPlatformName(const DesktopOptions& options, const char* qpaEnvironment) {
  // The option wins over the environment value, and an empty option falls through to the
  // environment.
  std::string platform = !options.platform.empty()   ? options.platform
                         : qpaEnvironment != nullptr ? std::string(qpaEnvironment)
                                                     : std::string();
  // Only the platform name before the first ':' or ';' is kept: "xcb:foo" becomes "xcb",
  // "offscreen;x" becomes "offscreen", and an empty name becomes "xcb".
  platform = platform.substr(0, platform.find_first_of(":;"));
  return platform.empty() ? "xcb" : platform;
}

std::string DisplayProblem(const std::string& platform, const char* displayEnvironment) {
  // Only xcb needs an X display; any other platform, offscreen for example, reports no problem.
  if (platform != "xcb") return {};
  const std::string display = displayEnvironment != nullptr ? displayEnvironment : "";
  if (display.empty())
    return std::string(kProgram) + ": no X display: DISPLAY is not set (tarnwick runs on an X11 desktop)";
  // A connection is opened only to prove the display is reachable and is closed at once; an empty
  // return means the display opened.
  Display* connection = XOpenDisplay(display.c_str());
  if (connection == nullptr)
    return std::string(kProgram) + ": cannot open the X display '" + display + "' (tarnwick runs on an X11 desktop)";
  XCloseDisplay(connection);
  return {};
}

}  // namespace tw
