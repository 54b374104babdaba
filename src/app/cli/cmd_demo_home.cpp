#include <filesystem>
#include <ostream>

#include "app/cli/args.h"
#include "app/cli/command.h"
#include "core/demo_home.h"

namespace tw::cli {
namespace {

int Run(const std::vector<std::string>& rawArgs, std::ostream& out, std::ostream& err) {
  Args args(rawArgs);
  const std::filesystem::path demo = args.Require("--demo");
  const std::filesystem::path home = args.Require("--home");
  std::error_code ec;
  if (!std::filesystem::is_directory(demo, ec))
    err << "demo-home: warning: " << demo.string() << " is not a folder yet\n";
  DemoHomeResult result = PrepareDemoHome(demo, home);
  if (!result.ok) {
    err << "demo-home: " << result.error << "\n";
    return 1;
  }
  out << result.settingsFile.string() << "\n";
  return 0;
}

CommandRegistration registration({"demo-home", "--demo DIR --home DIR",
                                  "makes a program folder whose settings read the PAT files of the demo folder", &Run});

}  // namespace
}  // namespace tw::cli
