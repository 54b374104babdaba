/*
 * Holds the command table and runs the whole program. Each command file's static
 * CommandRegistration appends to the vector Commands() returns. RunProgram copies that table
 * sorted by name, adds one CLI11 subcommand per entry, and calls its define to bind options and
 * keep its action. Empty input, "help", a leading unknown option and an unknown command word are
 * settled before CLI11 parses. CLI11's help and version exits give status 0 and its parse errors
 * give status 2, after which the single parsed command's action runs. A UsageError it throws
 * becomes status 2 and any other std::exception status 1, each reported through ErrorLine.
 */
#include "app/cli/command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <ostream>

#include "base/text/terminal_text.h"
#include "base/version.h"

namespace tw::cli {

std::vector<Command>& Commands() {
  // The vector is a function-local static, so it is built on first use, even when a registration
  // in another file runs during static initialization.
  static std::vector<Command> commands;
  return commands;
}

CommandRegistration::CommandRegistration(Command command) { Commands().push_back(std::move(command)); }

std::string ErrorLine(const std::string& command, const std::string& message) {
  // For example, ErrorLine("plan", "bad file") gives "tarnwick-cli plan: bad file", and an empty
  // command gives "tarnwick-cli: bad file".
  return "tarnwick-cli" + (command.empty() ? std::string() : " " + command) + ": " + EscapeForTerminal(message);
}

namespace {

// app points at a subcommand owned by the CLI::App local to RunProgram, so an Entry is valid only
// during that call.
struct Entry {
  std::string name;
  CLI::App* app = nullptr;
  CommandAction action;
};

// The deepest command named on the line ("archive extract" counts as "archive"), for messages.
const Entry* Parsed(const std::vector<Entry>& entries) {
  // Only top-level subcommands are listed, so this returns the first one, in name order, that
  // CLI11 marked as parsed.
  for (const Entry& e : entries)
    if (e.app->parsed()) return &e;
  return nullptr;
}

}  // namespace

int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app(
      "Headless commands of Tarnwick, for scripting and batch work. Every command prints its "
      "result on standard output (mostly JSON).\n\nExit statuses: 0 success, 1 the command failed "
      "(one line on standard error), 2 usage error.\nRun 'tarnwick-cli COMMAND --help' for the "
      "options of a command.",
      "tarnwick-cli");
  app.set_version_flag("--version", VersionText(), "Print the program version and exit");
  app.require_subcommand(1);

  // The table is copied so sorting leaves the shared one unchanged, and help lists the commands
  // alphabetically.
  std::vector<Command> commands = Commands();
  std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  std::vector<Entry> entries;
  for (const Command& c : commands) {
    CLI::App* sub = app.add_subcommand(c.name, c.summary);
    // define runs once per program run and returns the action that reads the values it bound.
    entries.push_back({c.name, sub, c.define(*sub)});
  }
  auto find = [&](const std::string& name) -> const Entry* {
    for (const Entry& e : entries)
      if (e.name == name) return &e;
    return nullptr;
  };

  if (args.empty()) {
    err << app.help();
    return kExitUsage;
  }
  if (args[0] == "help") {
    if (args.size() == 1) {
      out << app.help();
      return kExitOk;
    }
    // For "help X" with an unknown X, control falls through and the check below reports X as an
    // unknown command.
    if (const Entry* e = find(args[1])) {
      out << e->app->help("tarnwick-cli");
      return kExitOk;
    }
  }
  // A lone "-" has size 1 and is not refused here, so it goes on to CLI11.
  if (args[0].size() > 1 && args[0][0] == '-' && args[0] != "-h" && args[0] != "--help" && args[0] != "--version") {
    err << ErrorLine("", "unknown option '" + args[0] + "'; run 'tarnwick-cli --help'") << "\n";
    return kExitUsage;
  }
  const std::string& word = args[0] == "help" ? args[1] : args[0];
  if ((word.empty() || word[0] != '-') && !find(word)) {
    err << ErrorLine("", "unknown command '" + word + "'; run 'tarnwick-cli --help' for the commands") << "\n";
    return kExitUsage;
  }

  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app.help();  // the help of the command named, when one was
    return kExitOk;
  } catch (const CLI::CallForAllHelp&) {
    out << app.help("", CLI::AppFormatMode::All);
    return kExitOk;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << "\n";
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    // When parsing reached a subcommand, the message and the help hint name it.
    const Entry* entry = Parsed(entries);
    const std::string name = entry ? entry->name : "";
    err << ErrorLine(name,
                     std::string(e.what()) + " (see 'tarnwick-cli" + (name.empty() ? "" : " " + name) + " --help')")
        << "\n";
    return kExitUsage;
  }

  const Entry* entry = Parsed(entries);
  if (!entry) {  // require_subcommand makes this unreachable; kept as a usage error all the same
    err << ErrorLine("", "a command is required") << "\n";
    return kExitUsage;
  }
  try {
    // Exceptions are caught here rather than in each command, so every command gets the same
    // statuses.
    return entry->action(out, err);
  } catch (const UsageError& e) {
    err << ErrorLine(entry->name, std::string(e.what()) + " (see 'tarnwick-cli " + entry->name + " --help')") << "\n";
    return kExitUsage;
  } catch (const std::exception& e) {
    err << ErrorLine(entry->name, e.what()) << "\n";
    return kExitFailure;
  }
}

}  // namespace tw::cli
