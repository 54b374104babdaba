#include <ostream>

#include "app/cli/command.h"
#include "core/version.h"

namespace tw::cli {
namespace {

int Run(const std::vector<std::string>&, std::ostream& out, std::ostream&) {
  out << VersionText() << "\n";
  return 0;
}

CommandRegistration registration({"version", "", "prints the program version", &Run});

}  // namespace
}  // namespace tw::cli
