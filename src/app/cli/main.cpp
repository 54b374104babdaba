// tarnwick-cli: the program's headless commands, for scripting and batch work.
#include <algorithm>
#include <iostream>

#include "app/cli/args.h"
#include "app/cli/command.h"

namespace {

void PrintHelp(std::ostream& out) {
  auto commands = tw::cli::Commands();
  std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  out << "usage: tarnwick-cli COMMAND [options]\n\ncommands:\n";
  for (const auto& c : commands) {
    out << "  " << c.name << (c.usage.empty() ? "" : " ") << c.usage << "\n      " << c.summary << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintHelp(std::cout);
    return args.empty() ? 2 : 0;
  }
  for (const auto& c : tw::cli::Commands()) {
    if (c.name != args[0]) continue;
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
      std::cout << "usage: tarnwick-cli " << c.name << " " << c.usage << "\n" << c.summary << "\n";
      return 0;
    }
    try {
      return c.run(rest, std::cout, std::cerr);
    } catch (const tw::cli::UsageError& e) {
      std::cerr << "tarnwick-cli " << c.name << ": " << e.what() << "\nusage: tarnwick-cli " << c.name << " "
                << c.usage << "\n";
      return 2;
    } catch (const std::exception& e) {
      std::cerr << "tarnwick-cli " << c.name << ": " << e.what() << "\n";
      return 1;
    }
  }
  std::cerr << "tarnwick-cli: unknown command '" << args[0] << "'\n";
  PrintHelp(std::cerr);
  return 2;
}
