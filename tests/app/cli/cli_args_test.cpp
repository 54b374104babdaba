// tarnwick-cli run as a program: exit statuses and messages of the argument handling, and inputs that
// name nothing real. 0 success, 1 the command failed (one line on stderr), 2 usage error.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tw {
namespace {

namespace fs = std::filesystem;

// The demo data folder; cases wrap it in single quotes because RunCli hands the command to a
// shell.
const std::string kDemo = (fs::path(TW_SOURCE_DIR) / "data" / "demo").string();

// One run of tarnwick-cli: the exit status (-1 when the shell did not exit normally) and the whole
// of stdout and stderr.
struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the built tarnwick-cli through std::system, with arguments pasted unquoted into the shell
// command, so callers quote paths themselves. stdout and stderr go to files in a fresh folder,
// which are read back before the folder is removed.
CliRun RunCli(const std::string& arguments) {
  // mkdtemp replaces the XXXXXX in place, so the template must be a writable array, not a string
  // literal.
  char pattern[] = "/tmp/tw-cli-args-XXXXXX";
  const fs::path scratch = ::mkdtemp(pattern);
  const std::string command = std::string(TW_BINARY_DIR) + "/src/app/tarnwick-cli " + arguments + " >'" +
                              (scratch / "out").string() + "' 2>'" + (scratch / "err").string() + "'";
  const int raw = std::system(command.c_str());
  CliRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadAll(scratch / "out");
  run.err = ReadAll(scratch / "err");
  fs::remove_all(scratch);
  return run;
}

// Counts '\n' characters, so a message without a final newline counts as zero lines and fails the
// one-line check.
std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// One bad invocation: its expected exit status and a substring that its stderr line must contain.
struct Case {
  std::string arguments;
  int status;
  std::string errorPart;  // in the one line on stderr
};

TEST(CliArgs, FailuresAndUsageErrorsGiveOneLineAndTheirStatus) {
  const std::string demo = "'" + kDemo + "'";
  const std::vector<Case> cases = {
      // Unknown options, missing and bad values: usage errors.
      {"batch --archives /tmp --model hon --report quinella --cvs x.csv", 2, "tarnwick-cli batch: "},
      {"race --odds-dir " + demo + " --key 571 --pattype 1", 2, "--pattype"},
      {"meetings --pat-dir " + demo + " --foo", 2, "--foo"},
      {"plan --budget 100 --method 0", 2, "--bets"},
      {"race --odds-dir " + demo + " --key 571 --pat-type 3", 2, "--pat-type"},
      {"race --odds-dir " + demo + " --key 571 --pat-type", 2, "--pat-type"},
      {"race --odds-dir " + demo, 2, "--key"},
      {"meetings --ks-info 1", 2, "--odds-dir is required"},
      {"archive", 2, "tarnwick-cli archive: "},
      {"archive list", 2, "FILE"},
      {"archive extract a.lzh", 2, "DIR"},
      {"demo-home --demo x", 2, "--home"},
      {"version --foo", 2, "--foo"},
      {"frobnicate", 2, "unknown command 'frobnicate'"},
      {"--foo", 2, "--foo"},
      // Inputs that name nothing real: failures of the command.
      {"race --odds-dir " + demo + " --key 57D", 1, "tarnwick-cli race: no race 57D"},
      {"race --odds-dir /nonexistent --key 571", 1, "tarnwick-cli race: no folder at /nonexistent"},
      {"race --saved --save-dir /nonexistent --key x", 1, "no folder at /nonexistent"},
      {"meetings --pat-dir /nonexistent", 1, "tarnwick-cli meetings: no folder at /nonexistent"},
      {"meetings --ks-info 1 --odds-dir /nonexistent", 1, "no folder at /nonexistent"},
      {"report --pat-dir /nonexistent", 1, "tarnwick-cli report: no folder at /nonexistent"},
      {"batch --pat-dir /nonexistent --odds-dir " + demo + " --model hon --report trio", 1,
       "tarnwick-cli batch: no folder at /nonexistent"},
      {"batch --pat-dir " + demo + " --odds-dir /nonexistent --model hon --report trio", 1,
       "tarnwick-cli batch: no folder at /nonexistent"},
      {"plan --budget 100 --method 0 --bets /nonexistent.json", 1, "tarnwick-cli plan: /nonexistent.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CliRun run = RunCli(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    // Every case must write exactly one line to stderr that starts with the program name, and
    // nothing to stdout.
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << run.err;
    // rfind from position 0 only tests for a prefix: it returns 0 exactly when err starts with
    // tarnwick-cli.
    EXPECT_EQ(run.err.rfind("tarnwick-cli", 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(CliArgs, HelpDescribesEveryOption) {
  struct HelpCase {
    std::string command;
    std::vector<std::string> parts;
  };
  // Each command's --help must exit 0 and mention every listed option and value text on stdout.
  const std::vector<HelpCase> cases = {
      {"race",
       {"--key", "--odds-dir", "--saved", "--save-dir", "--pat-type", "0 JRA PAT for Windows v50",
        "1 JRA PAT for Win 98/95", "2 JRA PAT for Win 95"}},
      {"batch",
       {"--pat-dir", "--odds-dir", "--ks-info", "--archive", "--archives", "--model", "hon", "ana", "--report",
        "quinella", "exacta", "trio", "--pat-type", "JRA PAT for Win 95", "--csv", "--vorn"}},
      {"meetings", {"--ks-info", "--pat-dir", "--odds-dir", "voting reports", "win-odds"}},
      {"report", {"--pat-dir"}},
      {"value", {"--key", "--odds-dir", "--saved", "--save-dir", "--pat-type", "0 JRA PAT for Windows v50"}},
      {"archive save", {"--odds-dir", "--save-dir"}},
      {"archive extract", {"FILE", "DIR"}},
      {"demo-home", {"--demo", "--home"}},
  };
  for (const HelpCase& c : cases) {
    SCOPED_TRACE(c.command);
    const CliRun run = RunCli(c.command + " --help");
    EXPECT_EQ(run.status, 0);
    for (const std::string& part : c.parts) EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
  }
  // The top-level help must name every command.
  CliRun top = RunCli("-h");
  EXPECT_EQ(top.status, 0);
  for (const char* command :
       {"archive", "batch", "betfile", "demo-home", "meetings", "plan", "race", "report", "value", "version"})
    EXPECT_NE(top.out.find(command), std::string::npos) << command;
  CliRun version = RunCli("--version");
  EXPECT_EQ(version.status, 0);
  // --version and the version command must print the same text.
  EXPECT_EQ(version.out, RunCli("version").out);
  // No arguments at all is a usage error.
  EXPECT_EQ(RunCli("").status, 2);
}

}  // namespace
}  // namespace tw
