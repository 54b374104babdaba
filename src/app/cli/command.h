#pragma once
// The command table of tarnwick-cli. A command file registers itself with a static
// CommandRegistration, so adding a command never touches main.cpp.
#include <iosfwd>
#include <string>
#include <vector>

namespace tw::cli {

using CommandFunction = int (*)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

struct Command {
  std::string name;
  std::string usage;    // one line: arguments
  std::string summary;  // one line: what it does
  CommandFunction run = nullptr;
};

std::vector<Command>& Commands();

struct CommandRegistration {
  explicit CommandRegistration(Command command);
};

}  // namespace tw::cli
