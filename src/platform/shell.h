#pragma once
// Starting outside programs and opening documents and web addresses.
#include <cstdint>
#include <string>
#include <vector>

namespace tw {

enum class WindowState { Normal, Minimized, Maximized, Hidden };

class Shell {
 public:
  virtual ~Shell() = default;
  // The desktop's "open" action on a web address or mailto: link. False when nothing could open it.
  virtual bool OpenUrl(const std::string& url) = 0;
  // Opens a text file in the desktop's text editor. False when there is none.
  virtual bool OpenInTextEditor(const std::string& path) = 0;
  // Starts a program (a ".exe" through Wine when Wine is installed). False when it could not start.
  virtual bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                            WindowState state) = 0;
  // The process id of the program StartProgram started last (through Wine, the Wine process that
  // runs it); 0 when none was started or the id is not known.
  virtual std::int64_t LastStartedProcess() const = 0;
  // Whether a program written for Windows (a name ending in ".exe") can be started here: Wine is
  // installed.
  virtual bool CanRunWindowsPrograms() = 0;
};

}  // namespace tw
