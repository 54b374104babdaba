#pragma once
// The shell of the PAT end-to-end tests: it starts the stand-in PAT program (tools/pat_standin)
// in place of the PAT executable, so no Wine is needed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/shell.h"

namespace tw {

class StandInShell : public Shell {
 public:
  explicit StandInShell(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}
  ~StandInShell() override { Stop(); }
  bool OpenUrl(const std::string&) override { return false; }
  bool OpenInTextEditor(const std::string&) override { return false; }
  bool StartProgram(const std::string& program, const std::vector<std::string>&, WindowState) override {
    started.push_back(program);
    pid_ = fork();
    if (pid_ == 0) {
      std::vector<char*> argv;
      std::string standin = TW_PAT_STANDIN;
      argv.push_back(standin.data());
      for (std::string& a : arguments_) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(standin.c_str(), argv.data());
      _exit(127);
    }
    return pid_ > 0;
  }
  std::int64_t LastStartedProcess() const override { return pid_ > 0 ? pid_ : 0; }
  bool CanRunWindowsPrograms() override { return true; }

  // Whether the stand-in has ended by itself within the timeout.
  bool Ended(std::chrono::milliseconds timeout) {
    constexpr std::chrono::milliseconds kStep{50};
    for (std::chrono::milliseconds waited{0}; waited < timeout; waited += kStep) {
      int status = 0;
      if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return true;
      }
      std::this_thread::sleep_for(kStep);
    }
    return false;
  }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

  std::vector<std::string> started;

 private:
  std::vector<std::string> arguments_;
  pid_t pid_ = 0;
};

// The keys the stand-in recorded ("title<TAB>key" lines), joined as "title:key title:key ...".
inline std::string RecordedKeys(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line, all;
  while (std::getline(in, line)) {
    const auto tab = line.find('\t');
    all += (all.empty() ? "" : " ") + line.substr(0, tab) + ":" + line.substr(tab + 1);
  }
  return all;
}

}  // namespace tw
