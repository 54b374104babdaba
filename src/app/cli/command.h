#pragma once
// The command table of tarnwick-cli and the program's argument handling. A command file registers
// itself with a static CommandRegistration, so adding a command never touches main.cpp. Options are
// declared with CLI11: each command gets its own CLI::App (its --help lists every option), unknown
// options and missing or bad values are usage errors.
//
// Exit statuses: 0 success; 1 the command failed, with one line "tarnwick-cli COMMAND: ..." on
// stderr; 2 usage error (unknown command or option, missing or invalid value).
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace tw::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// A usage error found by a command after parsing (values that depend on each other): status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Any other exception leaving a command's action is its failure: status 1, its text as the line.

// What a command does once its options are parsed; gives the exit status.
using CommandAction = std::function<int(std::ostream& out, std::ostream& err)>;

struct Command {
  std::string name;
  std::string summary;  // one line: what it does
  // Declares the command's options (with their help texts) on its own CLI::App and returns the
  // action, which reads the values the options were bound to.
  std::function<CommandAction(CLI::App&)> define;
};

std::vector<Command>& Commands();

struct CommandRegistration {
  explicit CommandRegistration(Command command);
};

// The whole program, args being the words after the program name. Help (--help, -h, "help") and
// --version print on out; every message of a failure or usage error is one line on err.
int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// "tarnwick-cli COMMAND: message" with the message made safe for a terminal: line breaks and other
// controls are shown escaped, so the line stays one line.
std::string ErrorLine(const std::string& command, const std::string& message);

}  // namespace tw::cli
