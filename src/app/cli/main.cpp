// tarnwick-cli: the program's headless commands, for scripting and batch work.
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tw::cli::RunProgram(args, std::cout, std::cerr);
}
