#include "app/cli/command.h"

namespace tw::cli {

std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}

CommandRegistration::CommandRegistration(Command command) { Commands().push_back(std::move(command)); }

}  // namespace tw::cli
