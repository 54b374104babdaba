/*
 * Registers the version command, which takes no options and prints VersionText() and a line break
 * on standard output, always with status 0.
 */
#include <CLI/CLI.hpp>
#include <ostream>

#include "app/cli/command.h"
#include "base/version.h"

namespace tw::cli {
namespace {

CommandRegistration registration({"version", "prints the program version", [](CLI::App&) -> CommandAction {
                                    return [](std::ostream& out, std::ostream&) {
                                      out << VersionText() << "\n";
                                      return kExitOk;
                                    };
                                  }});

}  // namespace
}  // namespace tw::cli
