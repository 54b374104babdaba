/*
 * Prepares a program folder for the demo-home command by handing the demo and home paths to
 * PrepareDemoHome, then prints the settings file that call reports. A demo folder that is not a
 * directory yet only draws a warning, because it may be created later. A failure reported by
 * PrepareDemoHome becomes one error line and kExitFailure. Success prints the path on standard
 * output and gives kExitOk.
 */
#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <ostream>

#include "app/cli/command.h"
#include "program/demo_home.h"

namespace tw::cli {
namespace {

struct Options {
  std::string demo;
  std::string home;
};

int Run(const Options& o, std::ostream& out, std::ostream& err) {
  const std::filesystem::path demo = o.demo;
  const std::filesystem::path home = o.home;
  std::error_code ec;
  // The error_code keeps an unreadable path from throwing. It simply counts as "not a folder yet".
  if (!std::filesystem::is_directory(demo, ec))
    err << ErrorLine("demo-home", "warning: " + demo.string() + " is not a folder yet") << "\n";
  DemoHomeResult result = PrepareDemoHome(demo, home);
  if (!result.ok) {
    err << ErrorLine("demo-home", result.error) << "\n";
    return kExitFailure;
  }
  out << result.settingsFile.string() << "\n";
  return kExitOk;
}

CommandRegistration registration(
    {"demo-home",
     "makes a program folder whose settings read the PAT files of the demo folder; prints its settings file",
     [](CLI::App& app) -> CommandAction {
       auto o = std::make_shared<Options>();
       app.add_option("--demo", o->demo,
                      "folder of the demo day's PAT files (may be made later; a warning when missing)")
           ->required()
           ->type_name("DIR");
       app.add_option("--home", o->home, "the program folder to prepare: Tarnwick.ini and its folders")
           ->required()
           ->type_name("DIR");
       return [o](std::ostream& out, std::ostream& err) { return Run(*o, out, err); };
     }});

}  // namespace
}  // namespace tw::cli
