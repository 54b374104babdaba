#pragma once
// Opening web addresses and documents with the desktop, and starting programs (no shell is
// involved: the program and its arguments are passed as they are).
#include "platform/shell.h"

namespace tw {

class QtShell : public Shell {
 public:
  bool OpenUrl(const std::string& url) override;
  bool OpenInTextEditor(const std::string& path) override;
  std::int64_t LastStartedProcess() const override { return lastProcess_; }
  bool StartProgram(const std::string& program, const std::vector<std::string>& arguments, WindowState state) override;
  bool CanRunWindowsPrograms() override;

  // The command that StartProgram runs: a ".exe" goes through "wine" when Wine is on PATH.
  // Empty when the program cannot be run here (a ".exe" without Wine).
  static std::vector<std::string> CommandFor(const std::string& program, const std::vector<std::string>& arguments,
                                             bool wineAvailable);

 private:
  std::int64_t lastProcess_ = 0;
};

}  // namespace tw
