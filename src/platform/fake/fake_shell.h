#pragma once
// Records what the program asked the desktop to open or start.
#include <deque>
#include <string>
#include <vector>

#include "platform/shell.h"

namespace tw {

struct StartProgramCall {
  std::string program;
  std::vector<std::string> arguments;
  WindowState state = WindowState::Normal;
};

class FakeShell : public Shell {
 public:
  std::vector<std::string> openedUrls;
  std::vector<std::string> editedFiles;
  std::vector<StartProgramCall> startedPrograms;

  // Answers, front first; true when nothing is queued.
  std::deque<bool> openUrlAnswers;
  std::deque<bool> textEditorAnswers;
  std::deque<bool> startProgramAnswers;
  // What CanRunWindowsPrograms answers (whether Wine is installed).
  bool wineInstalled = true;

  bool OpenUrl(const std::string& url) override;
  bool OpenInTextEditor(const std::string& path) override;
  bool StartProgram(const std::string& program, const std::vector<std::string>& arguments, WindowState state) override;
  bool CanRunWindowsPrograms() override { return wineInstalled; }
  // The process id a successful start reports (the fake window service's windows belong to it
  // unless a test says otherwise).
  std::int64_t startedProcess = kFakeProcess;
  std::int64_t LastStartedProcess() const override { return lastProcess_; }
  static constexpr std::int64_t kFakeProcess = 4242;

 private:
  std::int64_t lastProcess_ = 0;
};

}  // namespace tw
