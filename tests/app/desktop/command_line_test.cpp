// The desktop program's command line: read without a display, a wrong one refused with one line
// and status 2, and no display reported in one line instead of Qt's abort. The program itself is
// run without a display; its help and its man page name the same options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <set>
#include <sstream>

#include "app/desktop/command_line.h"
#include "base/version.h"
#include "run_program.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Counts newline characters, so a last line without a trailing newline is not counted: "x\n" gives
// 1 and "x" gives 0.
std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

struct ParseCase {
  std::vector<std::string> arguments;
  // std::nullopt for command lines the parser accepts without ending the program; otherwise the
  // status it must end with.
  std::optional<int> exitCode;
  std::string outPart;  // in what is printed on standard output
  std::string errPart;  // in the one line on standard error
};

// Each case checks the status, a part of standard output and, when errPart is set, exactly one
// line on standard error.
TEST(DesktopCommandLine, AnswersOrRefusesWithTheRightStatus) {
  const std::vector<ParseCase> cases = {
      {{"tarnwick"}, std::nullopt, "", ""},
      {{"tarnwick", "--help"}, 0, "--screenshots <DIR>", ""},
      {{"tarnwick", "-h"}, 0, "--season <ARCHIVES>", ""},
      {{"tarnwick", "--version"}, 0, "tarnwick " + VersionText() + "\n", ""},
      {{"tarnwick", "--screenshots", "/tmp/x", "--help"}, 0, "Usage: tarnwick", ""},
      {{"tarnwick", "--foo"}, kExitUsage, "", "tarnwick: Unknown option 'foo'."},
      {{"tarnwick", "-x"}, kExitUsage, "", "'x'"},
      {{"tarnwick", "--screenshots"}, kExitUsage, "", "Missing value after '--screenshots'."},
      {{"tarnwick", "--screenshots", "/tmp/x", "--season"}, kExitUsage, "", "Missing value after '--season'."},
      {{"tarnwick", "--screenshots", ""}, kExitUsage, "", "--screenshots needs a folder"},
      {{"tarnwick", "--season", "/tmp/s"}, kExitUsage, "", "--season is only for --screenshots"},
      {{"tarnwick", "stray"}, kExitUsage, "", "unexpected argument 'stray'"},
      // Qt's own options are Qt's: accepted, and left for Qt to read.
      {{"tarnwick", "-platform", "offscreen", "-reverse", "-style", "fusion"}, std::nullopt, "", ""},
      {{"tarnwick", "-platform"}, kExitUsage, "", "Missing value after '-platform'."},
  };
  // Every case parses into fresh streams, so one case's output can never satisfy another case's
  // check.
  for (const ParseCase& c : cases) {
    // Failures are labelled by the first argument after the program name, or "(none)" for the bare
    // program.
    SCOPED_TRACE(c.arguments.size() > 1 ? c.arguments[1] : "(none)");
    std::ostringstream out, err;
    const DesktopCommandLine line = ParseDesktopCommandLine(c.arguments, out, err);
    EXPECT_EQ(line.exitCode, c.exitCode);
    // An empty outPart matches any output, because find of an empty string returns 0; those cases
    // check nothing on standard output.
    EXPECT_NE(out.str().find(c.outPart), std::string::npos) << out.str();
    // An empty errPart requires standard error to stay completely empty, not just free of one
    // particular message.
    if (c.errPart.empty()) {
      EXPECT_EQ(err.str(), "");
    } else {
      EXPECT_EQ(Lines(err.str()), 1u) << err.str();
      EXPECT_NE(err.str().find(c.errPart), std::string::npos) << err.str();
    }
    // Applies to every status-0 case, even one that was given an errPart: answering help or
    // version writes nothing to standard error.
    if (c.exitCode == 0) EXPECT_EQ(err.str(), "");
  }
}

TEST(DesktopCommandLine, KeepsTheFoldersAndThePlatform) {
  std::ostringstream out, err;
  const DesktopCommandLine line = ParseDesktopCommandLine(
      {"tarnwick", "--screenshots", "/tmp/shots", "--season", "/tmp/season", "-platform", "offscreen:fontengine=x"},
      out, err);
  // An empty optional means the parse let the program go on.
  EXPECT_FALSE(line.exitCode);
  EXPECT_EQ(line.options.screenshots, fs::path("/tmp/shots"));
  EXPECT_EQ(line.options.season, fs::path("/tmp/season"));
  // The platform option wins over the "xcb" fallback, and everything from the colon on is dropped:
  // "offscreen:fontengine=x" gives "offscreen".
  EXPECT_EQ(QtPlatformName(line.options, "xcb"), "offscreen");
}

// Traces the choice: an empty option with QT_QPA_PLATFORM unset (nullptr) or empty falls back to
// "xcb"; "xcb:foo=1" is cut at the colon; a non-empty option "minimal" beats the environment's
// "xcb".
TEST(DesktopCommandLine, OnlyTheX11PlatformNeedsADisplay) {
  const struct {
    const char* option;
    const char* environment;
    std::string platform;
  } platforms[] = {{"", nullptr, "xcb"},
                   {"", "", "xcb"},
                   {"", "offscreen", "offscreen"},
                   {"", "xcb:foo=1", "xcb"},
                   {"minimal", "xcb", "minimal"}};
  for (const auto& p : platforms) {
    DesktopOptions options;
    options.platform = p.option;
    EXPECT_EQ(QtPlatformName(options, p.environment), p.platform)
        << p.option << "/" << (p.environment ? p.environment : "unset");
  }
  // An empty result means no problem; only "xcb" looks at DISPLAY.
  EXPECT_EQ(DisplayProblem("offscreen", nullptr), "");
  EXPECT_NE(DisplayProblem("xcb", nullptr).find("DISPLAY is not set"), std::string::npos);
  EXPECT_NE(DisplayProblem("xcb", "").find("DISPLAY is not set"), std::string::npos);
  // A display that nobody serves.
  EXPECT_NE(DisplayProblem("xcb", ":4711").find("cannot open the X display ':4711'"), std::string::npos);
}

// The built program, run in an environment without a display.
class DesktopProgram : public ::testing::Test {
 protected:
  // mkdtemp fills in the six X's of the writable array in place, so each test gets its own folder,
  // which TearDown removes with everything in it.
  void SetUp() override {
    char pattern[] = "/tmp/tw-desktop-args-XXXXXX";
    scratch_ = ::mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(scratch_); }

  // status stays -1 until RunProgram returns.
  struct Run {
    int status = -1;
    std::string out, err;
  };
  // extra: NAME=value entries added to this process's environment without DISPLAY,
  // QT_QPA_PLATFORM and TARNWICK_HOME (which points into the scratch folder).
  Run Start(const std::vector<std::string>& arguments, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      // rfind(prefix, 0) == 0 is a starts-with test, so only entries whose names are exactly these
      // three are dropped.
      if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
          entry.rfind("TARNWICK_HOME=", 0) == 0)
        continue;
      env.push_back(entry);
    }
    env.push_back("TARNWICK_HOME=" + (scratch_ / "home").string());
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char*> envp;
    // envp points into env's strings through data(), so env must not grow or be destroyed before
    // RunProgram returns; the trailing nullptr ends the array as environ does.
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    // argv[0] is the built program under TW_BINARY_DIR, followed by the test's own arguments.
    std::vector<std::string> argv = {std::string(TW_BINARY_DIR) + "/src/app/tarnwick"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    Run run;
    // Both streams go to files in the scratch folder and are read back once the program has ended.
    run.status = testing::RunProgram(argv, envp.data(), scratch_ / "out", scratch_ / "err");
    run.out = testing::ReadAll(scratch_ / "out");
    run.err = testing::ReadAll(scratch_ / "err");
    return run;
  }

  fs::path scratch_;
};

TEST_F(DesktopProgram, HelpAndVersionNeedNoDisplay) {
  // Runs once with QT_QPA_PLATFORM unset and once set to xcb; DISPLAY is removed in both runs, so
  // help and version must not need a display.
  for (const std::vector<std::string>& platform : {std::vector<std::string>{}, {"QT_QPA_PLATFORM=xcb"}}) {
    SCOPED_TRACE(platform.empty() ? "QT_QPA_PLATFORM unset" : platform[0]);
    const Run help = Start({"--help"}, platform);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--screenshots <DIR>"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    const Run version = Start({"--version"}, platform);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tarnwick " + VersionText() + "\n");
    EXPECT_EQ(version.err, "");
  }
}

// The second case shows that a usage error is reported with kExitUsage before any display check,
// even on xcb without DISPLAY.
TEST_F(DesktopProgram, AWrongCommandLineOrNoDisplayEndsWithOneLine) {
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    int status;
    std::string errPart;
  } cases[] = {
      {{"--foo"}, {}, kExitUsage, "Unknown option 'foo'"},
      {{"--screenshots"}, {"QT_QPA_PLATFORM=xcb"}, kExitUsage, "Missing value after '--screenshots'"},
      {{}, {}, kExitNoDisplay, "DISPLAY is not set"},
      {{}, {"QT_QPA_PLATFORM=xcb"}, kExitNoDisplay, "DISPLAY is not set"},
      {{}, {"DISPLAY=:4711"}, kExitNoDisplay, "cannot open the X display ':4711'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errPart);
    const Run run = Start(c.arguments, c.environment);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    // Every message starts with the program name: rfind("tarnwick: ", 0) == 0 is a prefix test.
    EXPECT_EQ(run.err.rfind("tarnwick: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
  }
  // TARNWICK_HOME points at scratch/home, so its absence shows that none of these early exits
  // created the program folder.
  EXPECT_FALSE(fs::exists(scratch_ / "home")) << "nothing is made in the program folder";
}

// The long options of a text: "--name" words, in order of first appearance, without duplicates.
std::set<std::string> LongOptions(const std::string& text) {
  std::set<std::string> options;
  // Matches "--name" and the escaped form "\-\-name"; group 1 is the name, starting with a
  // lowercase letter, so "\-\-screenshots <DIR>" yields "screenshots".
  static const std::regex option(R"((?:--|\\-\\-)([a-z][a-z-]*))");
  // The set drops repeats, so an option named twice counts once.
  for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it) options.insert((*it)[1]);
  return options;
}

TEST_F(DesktopProgram, TheManPageNamesEveryOptionOfTheHelp) {
  const Run help = Start({"--help"});
  ASSERT_EQ(help.status, 0);
  const std::string page = testing::ReadAll(fs::path(TW_SOURCE_DIR) / "packaging" / "man" / "tarnwick.1");
  // Takes the OPTIONS section up to the PROGRAM FOLDER heading; if that heading is missing, npos
  // minus the start is huge and substr runs to the end of the page.
  const std::string options =
      page.substr(page.find(".SH OPTIONS"), page.find(".SH \"PROGRAM FOLDER\"") - page.find(".SH OPTIONS"));
  EXPECT_EQ(LongOptions(options), LongOptions(help.out));
  // The synopsis, everything before DESCRIPTION, must name exactly the same set of long options as
  // the help.
  EXPECT_EQ(LongOptions(page.substr(0, page.find(".SH DESCRIPTION"))), LongOptions(help.out)) << "the synopsis";
}

}  // namespace
}  // namespace tw
