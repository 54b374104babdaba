#pragma once
// Test helpers for the programs a test runs itself: whole files read back, and a program run with
// an argument list (no shell).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace tw::testing {

inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a program with an argument list (no shell) and the environment env (NAME=value entries),
// its standard output into outFile and its standard error into errFile (or /dev/null when
// empty); the exit status, -1 when it did not end normally.
inline int RunProgram(const std::vector<std::string>& argv, char* const* env, const std::filesystem::path& outFile,
                      const std::filesystem::path& errFile) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.empty() ? "/dev/null" : errFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a program with an argument list (no shell) in this process's environment, its standard
// output into outFile; the exit status.
inline int RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& outFile) {
  return RunProgram(argv, environ, outFile, {});
}

}  // namespace tw::testing
